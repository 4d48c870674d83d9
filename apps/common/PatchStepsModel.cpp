/*
 * Shows a patch plan as a flat table without copying it. A row number maps onto the plan's
 * conflicts, changes and applied lists, in that order. Each cell's text, tooltip and conflict
 * styling are worked out only when the view asks. The model holds a reference to the plan, so the
 * plan must stay alive and unchanged while a view uses it; rowCount reads the list sizes on every
 * call.
 */
#include "apps/common/PatchStepsModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

PatchStepsModel::PatchStepsModel(const Patch::Plan &plan, QString alreadyText, QObject *parent)
    : QAbstractTableModel(parent)
    , m_plan(plan)
    , m_alreadyText(std::move(alreadyText))
{
}

int PatchStepsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no child rows.
    return parent.isValid() ? 0 : int(m_plan.conflicts.size() + m_plan.changes.size() + m_plan.applied.size());
}

int PatchStepsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// With 2 conflicts and 5 changes, row 4 gives changes[2] and row 8 gives applied[1]. There is no
// bounds check here, so callers must pass a row below rowCount().
std::pair<const Patch::Step *, PatchStepsModel::Kind> PatchStepsModel::stepAt(int row) const
{
    if (row < m_plan.conflicts.size())
        return {&m_plan.conflicts[row], Kind::Conflict};
    row -= int(m_plan.conflicts.size());
    if (row < m_plan.changes.size())
        return {&m_plan.changes[row], Kind::Change};
    row -= int(m_plan.changes.size());
    return {&m_plan.applied[row], Kind::Already};
}

QString PatchStepsModel::text(const Patch::Step &step, Kind kind, int column) const
{
    switch (column) {
    case StatusColumn:
        if (kind == Kind::Conflict)
            return QStringLiteral("Conflict");
        return kind == Kind::Change ? QStringLiteral("Change") : m_alreadyText;
    case RecordColumn:
        // A negative record means no single record was found, and it shows as a dash.
        return step.record >= 0 ? QString::number(step.record) : QStringLiteral("—");
    case CodeColumn:
        return step.code;
    case FieldColumn:
        return step.field ? step.field->name : step.reason; // a record found nowhere, or ambiguously: why
    case FromColumn:
        return step.from;
    case ToColumn:
        return step.to;
    case NowColumn:
        return step.current;
    default:
        return {};
    }
}

QVariant PatchStepsModel::data(const QModelIndex &index, int role) const
{
    // Rows past the end are rejected here, before stepAt is called.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const auto [step, kind] = stepAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return text(*step, kind, index.column());
    case Qt::ToolTipRole:
        // A field conflict's tooltip quotes the current, before and after values. A conflict
        // without a field quotes the patch's code and the reason instead.
        if (kind == Kind::Conflict && step->field)
            return QStringLiteral("%1 holds %2: neither the value before (%3) nor the value after (%4). It is left as "
                                  "it is.")
                .arg(step->field->label, step->current, step->from, step->to);
        if (kind == Kind::Conflict)
            return QStringLiteral("The patch's %1: %2. Nothing of it is applied.").arg(step->code, step->reason);
        if (index.column() == FieldColumn && step->field)
            return step->field->label;
        return {};
    case Qt::BackgroundRole:
        // The status text says it too; the colour helps find the rows.
        return kind == Kind::Conflict ? QVariant(QBrush(QColor(255, 214, 214))) : QVariant();
    case Qt::ForegroundRole:
        return kind == Kind::Conflict ? QVariant(QBrush(Qt::black)) : QVariant();
    case Qt::FontRole:
        if (kind == Kind::Conflict && index.column() == StatusColumn) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant PatchStepsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles go to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles{QStringLiteral("Status"), QStringLiteral("Record"), QStringLiteral("Code"),
                                    QStringLiteral("Field"),  QStringLiteral("From"),   QStringLiteral("To"),
                                    QStringLiteral("Now")};
    // value() returns an empty string for a section outside the seven titles.
    return titles.value(section);
}
