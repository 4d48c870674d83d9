/*
 * Holds the decoded values of the chosen records for a table with one row per field and one column
 * per record. refresh fetches each record's row values through the ValuesOf callback. It then
 * marks each field whose decoded text differs between any record and the first. data serves the
 * shown text, a highlight brush and kDiffersRole from that cache. The headers give each record's
 * code and each field's label.
 */
#include "apps/compare/CompareModel.h"

#include <QColor>

namespace {

QString shown(const FieldTable::Field &field, const FieldTable::RowValues &rows)
{
    const QString value = FieldTable::decode(field, rows);
    const QString unit = FieldTable::unitText(field, rows);
    // A null unit leaves the value alone; otherwise two spaces and the trimmed unit follow the
    // value.
    return unit.isNull() ? value : value + QStringLiteral("  ") + unit.trimmed();
}

} // namespace

CompareModel::CompareModel(QList<int> records, ValuesOf values, QObject *parent)
    : QAbstractTableModel(parent)
    , m_records(std::move(records))
    , m_valuesOf(std::move(values))
    , m_differsBrush(QColor(255, 236, 179))
{
    // Fills the cache, so the model has rows before any view asks for them.
    refresh();
}

void CompareModel::refresh()
{
    // A reset rather than dataChanged, since the whole cache and the difference marks are rebuilt.
    beginResetModel();
    m_rows.clear();
    for (int record : std::as_const(m_records))
        m_rows.append(m_valuesOf(record));
    const QList<FieldTable::Field> &fields = FieldTable::fields();
    m_differs.fill(false, fields.size());
    // Comparing each record with the first is enough: if none differs from it, all are equal. The
    // inner loop stops at the first difference. With one record or none, no field differs.
    for (qsizetype f = 0; f < fields.size(); ++f)
        for (qsizetype c = 1; c < m_rows.size() && !m_differs[f]; ++c)
            m_differs[f] = FieldTable::decode(fields[f], m_rows[c]) != FieldTable::decode(fields[f], m_rows[0]);
    endResetModel();
}

int CompareModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FieldTable::fields().size());
}

int CompareModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QString CompareModel::code(int column) const
{
    QString code = FieldTable::codeText(m_rows.value(column));
    // Trailing spaces and NUL characters are trimmed. An empty code falls back to "#" and the
    // record number, so record 12 shows as "#12".
    while (!code.isEmpty() && (code.back() == u' ' || code.back() == QChar(0)))
        code.chop(1);
    return code.isEmpty() ? QStringLiteral("#%1").arg(m_records.value(column)) : code;
}

QVariant CompareModel::data(const QModelIndex &index, int role) const
{
    // Indexes outside the cached rows and columns get no data.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const FieldTable::Field &field = FieldTable::fields()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return shown(field, m_rows[index.column()]);
    case Qt::BackgroundRole:
        return m_differs[index.row()] ? QVariant(m_differsBrush) : QVariant();
    case kDiffersRole:
        return m_differs[index.row()];
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant CompareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return code(section);
    // value() gives a default field for an out-of-range section, so its label is empty.
    return FieldTable::fields().value(section).label;
}
