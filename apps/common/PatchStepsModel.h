#pragma once
// Every step of a patch's plan as a table row, made when the view asks for
// it, so a patch of every record of a large fleet shows at once: the
// conflicts first, then the changes, then the fields that hold their new
// value already. A record the patch finds nowhere, or ambiguously, is one
// conflict row that says why in its field column.
#include "patch/PatchPlan.h"

#include <QAbstractTableModel>

class PatchStepsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { StatusColumn, RecordColumn, CodeColumn, FieldColumn, FromColumn, ToColumn, NowColumn, ColumnCount };

    // alreadyText names the fields that need nothing: "Already applied", "Already out".
    PatchStepsModel(const Patch::Plan &plan, QString alreadyText, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    enum class Kind { Conflict, Change, Already };
    // The step a row shows, and what kind it is.
    std::pair<const Patch::Step *, Kind> stepAt(int row) const;
    QString text(const Patch::Step &step, Kind kind, int column) const;

    const Patch::Plan &m_plan;
    QString m_alreadyText;
};
