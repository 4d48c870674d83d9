/*
 * Holds the record grid's texts in a fixed 168-by-5 array and serves them through Qt's table model
 * interface. The constructor fills the row number and label columns once. fillRecord replaces the
 * position, loaded and working columns together, and setText changes one cell. The working
 * column's background is worked out in data() from rowChanged, so a change to the loaded or
 * working column also announces a background change.
 */
#include "document/RecordGridModel.h"

#include "record/NumberText.h"
#include "record/RecordLayout.h"

RecordGridModel::RecordGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row) {
        m_cells[row - 1][RowNumber] = QString::number(row);
        m_cells[row - 1][Label] = Record::rowLabel(row);
    }
}

QString RecordGridModel::text(int row, int column) const
{
    // Rows are grid rows counted from 1; a row or column out of range gives an empty string.
    if (row < Record::kFirstRow || row > Record::kLastRow || column < 0 || column >= kColumns)
        return {};
    return m_cells[row - 1][column];
}

void RecordGridModel::setText(int row, int column, const QString &text)
{
    if (row < Record::kFirstRow || row > Record::kLastRow || column < 0 || column >= kColumns)
        return;
    QString &cell = m_cells[row - 1][column];
    // An unchanged text emits nothing.
    if (cell == text)
        return;
    cell = text;
    const QModelIndex changed = index(row - 1, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    // Editing either the loaded or the working text can change whether the working cell is marked.
    if (column == Loaded || column == Value) {
        const QModelIndex marked = index(row - 1, Value);
        emit dataChanged(marked, marked, {Qt::BackgroundRole});
    }
}

void RecordGridModel::fillRecord(const QByteArray &bytes, qint64 recordPosition)
{
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row) {
        // bytes is read for every row from 1 to kLastRow, so it must hold at least that many
        // bytes.
        const QString value = QString::number(quint8(bytes.at(row - 1)));
        m_cells[row - 1][Loaded] = value;
        m_cells[row - 1][Value] = value;
        // The position is recordPosition + row, so with recordPosition 1000, row 1 shows 1001.
        m_cells[row - 1][Position] = QString::number(recordPosition + row);
    }
    // One notification covers columns 0 to 2 of every row, for both display and background.
    emit dataChanged(index(0, Position), index(Record::kLastRow - 1, Value), {Qt::DisplayRole, Qt::BackgroundRole});
}

bool RecordGridModel::rowChanged(int row) const
{
    // Texts that make no byte compare as equal to each other, so the row is not marked; a non-byte
    // text against a byte counts as changed.
    return Number::ByteValue(text(row, Value)) != Number::ByteValue(text(row, Loaded));
}

int RecordGridModel::rowCount(const QModelIndex &parent) const
{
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
        return m_cells[index.row()][index.column()];
    // index.row() + 1 turns the model row into the grid row that rowChanged expects.
    if (role == Qt::BackgroundRole && index.column() == Value && rowChanged(index.row() + 1))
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
    // No cell is editable through the view; changes come through setText.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
