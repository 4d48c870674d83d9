/*
 * Paints a faint bar behind a numeric cell, as wide as the value's place between the lowest and
 * highest value of its column over every record, then lets the base delegate draw the text over
 * it. Each column's range is computed on first use and cached in m_ranges. The whole cache is
 * dropped when the model reports a data change or a reset, so the next paint scans again.
 */
#include "apps/fleet-table/DataBarDelegate.h"

#include "document/FleetQuery.h"
#include "apps/fleet-table/FleetTableModel.h"

#include <QPainter>

DataBarDelegate::DataBarDelegate(FleetTableModel *model, Commit commit, Commit all, QObject *parent)
    : FleetCellDelegate(std::move(commit), std::move(all), parent)
    , m_model(model)
{
    // Any changed value may move its column's low or high, so every cached range is dropped rather
    // than patched.
    const auto forget = [this] { m_ranges.clear(); };
    connect(model, &QAbstractItemModel::dataChanged, this, forget);
    connect(model, &QAbstractItemModel::modelReset, this, forget);
}

void DataBarDelegate::setShown(bool shown)
{
    m_shown = shown;
}

DataBarDelegate::Range DataBarDelegate::range(int column) const
{
    if (const auto known = m_ranges.constFind(column); known != m_ranges.cend())
        return *known;
    // Over the whole fleet, so a filter does not stretch the bars.
    const FieldTable::Field *field = FleetTableModel::fieldOf(column);
    Range range{0, 0};
    bool first = true;
    // recordCount rather than rowCount: filtered-out records still count toward the range.
    for (int record = 0; record < m_model->recordCount(); ++record) {
        const std::optional<double> value = FleetQuery::number(*field, m_model->values(record));
        if (!value)
            continue;
        // The first number sets both ends. A column with no numbers at all keeps {0, 0}.
        range.low = first ? *value : std::min(range.low, *value);
        range.high = first ? *value : std::max(range.high, *value);
        first = false;
    }
    return *m_ranges.insert(column, range);
}

std::optional<double> DataBarDelegate::share(const QModelIndex &index) const
{
    const FieldTable::Field *field = FleetTableModel::fieldOf(index.column());
    // Fieldless, Code and Flag columns never get a bar.
    if (!field || field->kind == FieldTable::Kind::Code || field->kind == FieldTable::Kind::Flag)
        return std::nullopt;
    const std::optional<double> value = FleetQuery::number(*field, m_model->values(m_model->recordAt(index.row())));
    if (!value)
        return std::nullopt;
    const Range r = range(index.column());
    // A column of one value draws full bars, rather than none.
    if (r.high <= r.low)
        return 1.0;
    // Example: with low 100 and high 300, a value of 250 gives (250 − 100) / 200 = 0.75 of the
    // cell.
    return std::clamp((*value - r.low) / (r.high - r.low), 0.0, 1.0);
}

void DataBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_shown) {
        if (const std::optional<double> part = share(index)) {
            QRect bar = option.rect.adjusted(1, 2, -1, -2);
            // The smallest value, at share 0, still draws a one-pixel sliver.
            bar.setWidth(std::max(1, int(bar.width() * *part)));
            QColor colour = option.palette.color(QPalette::Highlight);
            // An alpha of 45 out of 255 keeps the text drawn over the bar readable.
            colour.setAlpha(45);
            painter->fillRect(bar, colour);
        }
    }
    // The base delegate paints after the bar, so the text lies on top of it.
    FleetCellDelegate::paint(painter, option, index);
}
