#pragma once
// View ▸ Data Bars: numeric cells of the fleet table draw a faint bar
// behind their text, as long as the value's place within its column's
// range over the whole fleet, like a spreadsheet's data bars.
#include "apps/fleet-table/FleetTableView.h"

#include <QHash>

#include <optional>

class FleetTableModel;

class DataBarDelegate : public FleetCellDelegate
{
    Q_OBJECT
public:
    DataBarDelegate(FleetTableModel *model, Commit commit, Commit all, QObject *parent = nullptr);

    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // The bar's share of the cell (0..1), or nothing for a cell without one.
    std::optional<double> share(const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    struct Range {
        double low = 0;
        double high = 0;
    };
    Range range(int column) const;

    FleetTableModel *m_model;
    bool m_shown = false;
    mutable QHash<int, Range> m_ranges; // by column; cleared when a record changes
};
