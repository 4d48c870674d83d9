/*
 * Turns a 168-byte record into one text line per named field, and compares two records field by
 * field and then byte by byte over the rows no field covers. buildCovered marks every row that
 * some field's span touches, once, through the function-local static in coveredRows. That lets
 * differences report the leftover rows as row_N without reporting a covered row twice. sameBytes
 * compares only a field's own bytes, or its one bit for a flag, so flags that share a byte show
 * only their own changes.
 */
#include "cli/FieldValues.h"

#include "record/FieldTable.h"
#include "record/NumberText.h"

#include <cstring>

namespace Cli {
namespace {

// Rows are 1-based in the field table, so a field at row 5 of length 2 marks indexes 4 and 5.
std::array<bool, 168> buildCovered()
{
    std::array<bool, 168> covered{};
    for (const FieldTable::Field &field : FieldTable::fields())
        for (int k = 0; k < field.length; ++k)
            covered[field.row - 1 + k] = true;
    return covered;
}

// Both records are read at the field's own offset, so each must hold at least row - 1 + length
// bytes.
bool sameBytes(const FieldTable::Field &field, const QByteArray &a, const QByteArray &b)
{
    if (field.kind == FieldTable::Kind::Flag) // a flag is one bit of its byte
        return ((a[field.row - 1] ^ b[field.row - 1]) & (1 << field.bit)) == 0;
    return std::memcmp(a.constData() + field.row - 1, b.constData() + field.row - 1, size_t(field.length)) == 0;
}

} // namespace

const std::array<bool, 168> &coveredRows()
{
    static const std::array<bool, 168> covered = buildCovered();
    return covered;
}

QStringList showLines(const QByteArray &record)
{
    const FieldTable::RowValues rows = FieldTable::rowValues(record);
    QStringList lines;
    for (const FieldTable::Field &field : FieldTable::fields()) {
        QString line = field.name + QLatin1Char(' ') + FieldTable::decode(field, rows);
        if (const QString unit = FieldTable::unitText(field, rows); !unit.isNull())
            line += QStringLiteral(" (%1)").arg(unit.trimmed());
        lines << line;
    }
    return lines;
}

QStringList differences(const QByteArray &before, const QByteArray &after)
{
    // Equal records return an empty list without decoding either of them.
    if (before == after)
        return {};
    const FieldTable::RowValues a = FieldTable::rowValues(before);
    const FieldTable::RowValues b = FieldTable::rowValues(after);
    QStringList lines;
    for (const FieldTable::Field &field : FieldTable::fields())
        if (!sameBytes(field, before, after))
            lines << QStringLiteral("%1: %2 -> %3").arg(field.name, FieldTable::decode(field, a), FieldTable::decode(field, b));
    // Reads both records by index up to 167, so each must hold all 168 bytes.
    for (int row = 1; row <= 168; ++row)
        if (!coveredRows()[row - 1] && before[row - 1] != after[row - 1])
            lines << QStringLiteral("row_%1: %2 -> %3").arg(row).arg(quint8(before[row - 1])).arg(quint8(after[row - 1]));
    return lines;
}

} // namespace Cli
