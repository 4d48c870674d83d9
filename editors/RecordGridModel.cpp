/*
 * Serves the shown record's rows to a table view and repaints it from the record's signals. The
 * view's model row r is grid row r + 1: data() adds one before calling text(), and rowsChanged()
 * subtracts one from the grid rows it is given. A reset repaints every row, while an edit repaints
 * only the span of its rows.
 */
#include "editors/RecordGridModel.h"

#include "editors/ShownRecord.h"
#include "record/CodePage.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <algorithm>

RecordGridModel::RecordGridModel(const ShownRecord &record, QObject *parent)
    : QAbstractTableModel(parent)
    , m_record(record)
{
    connect(&record, &ShownRecord::rowsChanged, this, &RecordGridModel::rowsChanged);
    connect(&record, &ShownRecord::reset, this, [this] {
        // The last grid row is model row kLastRow - 1. The RowNumber column is left out because
        // its text never depends on the record.
        emit dataChanged(index(0, Position), index(Record::kLastRow - 1, Label), {Qt::DisplayRole, Qt::BackgroundRole});
    });
}

void RecordGridModel::rowsChanged(const QList<int> &rows)
{
    if (rows.isEmpty())
        return;
    // One notification for the span: the working value, its mark and, for
    // the code rows, the character beside it.
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    // The span runs from the lowest to the highest row given, so rows between them repaint too.
    // For example, rows {12, 5} repaint model rows 4..11 in the Value, Label and in-between
    // columns.
    emit dataChanged(index(*first - 1, Value), index(*last - 1, Label), {Qt::DisplayRole, Qt::BackgroundRole});
}

QString RecordGridModel::text(int row, int column) const
{
    // Row 0 and rows past kLastRow give empty text.
    if (row < Record::kFirstRow || row > Record::kLastRow)
        return {};
    const bool open = m_record.isOpen();
    switch (column) {
    case Position:
        // The record's offset in the file plus the row number: offset 1000 and row 3 show 1003.
        return open ? QString::number(m_record.document().offset(m_record.id()) + row) : QString();
    case Loaded:
        // Index row - 1 because the first loaded byte is row 1. The byte is shown unsigned,
        // 0..255.
        return open ? QString::number(quint8(m_record.document().loadedBytes(m_record.id()).at(row - 1))) : QString();
    case Value:
        return m_record.row(row);
    case Label:
        // From kCodeRow on, the label column shows the working value as a code-page character.
        // Text that is not a number converts to 0, and the quint8 cast keeps only the low byte.
        if (open && row >= Record::kCodeRow)
            return QString(CodePage::charFromByte(quint8(m_record.row(row).toUInt())));
        return Record::rowLabel(row);
    case RowNumber:
        return QString::number(row);
    }
    return {};
}

int RecordGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : Record::kKnownLength;
}

int RecordGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant RecordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row() + 1, index.column());
    // Only the working-value column of a row the document marks as changed gets the brush, and
    // only while the record is open.
    if (role == Qt::BackgroundRole && index.column() == Value && m_record.isOpen()
        && m_record.document().rowChanged(m_record.id(), index.row() + 1))
        return m_changedBackground;
    if (role == Qt::TextAlignmentRole && index.column() != Label)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RecordGridModel::headerData(int, Qt::Orientation, int role) const
{
    // The fixed header row stays empty.
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}

Qt::ItemFlags RecordGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
