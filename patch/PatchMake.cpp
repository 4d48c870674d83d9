/*
 * Builds a patch by comparing two versions of each record byte by byte. make asks recordPatch for
 * each index and keeps only records with changes. recordPatch names the record by the code in
 * before and takes its changes from fieldChanges. fieldChanges decodes each differing named field
 * and each differing uncovered row, then sorts them into record order.
 */
#include "patch/PatchMake.h"

#include "record/CodePage.h"
#include "record/RecordLayout.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Patch {
namespace {

// A table built on first use and shared by all calls, marking each row that some named field's
// bytes cover; rows are 1-based, so a field at row 11 of length 2 marks entries 10 and 11.
const std::array<bool, Record::kKnownLength> &covered()
{
    static const std::array<bool, Record::kKnownLength> rows = [] {
        std::array<bool, Record::kKnownLength> all{};
        for (const FieldTable::Field &field : FieldTable::fields())
            for (int k = 0; k < field.length; ++k)
                all[field.row - 1 + k] = true;
        return all;
    }();
    return rows;
}

// Both views must reach the field's last row; the -1 turns the 1-based row into a byte offset.
bool sameBytes(const FieldTable::Field &field, QByteArrayView a, QByteArrayView b)
{
    if (field.kind == FieldTable::Kind::Flag) // a flag is one bit of its byte
        return ((a[field.row - 1] ^ b[field.row - 1]) & (1 << field.bit)) == 0;
    return std::memcmp(a.data() + field.row - 1, b.data() + field.row - 1, size_t(field.length)) == 0;
}

} // namespace

bool inRecordOrder(const FieldChange &a, const FieldChange &b)
{
    return a.field->row != b.field->row ? a.field->row < b.field->row : a.field->bit < b.field->bit;
}

// True when a named field covers the row; row must lie in 1..kKnownLength.
bool coveredRow(int row)
{
    return covered()[row - 1];
}

QList<FieldChange> fieldChanges(QByteArrayView before, QByteArrayView after)
{
    // Both records must hold at least kKnownLength bytes; bytes past that are never compared.
    before = before.first(Record::kKnownLength);
    after = after.first(Record::kKnownLength);
    if (before == after)
        return {};
    const FieldTable::RowValues a = FieldTable::rowValues(before.toByteArray());
    const FieldTable::RowValues b = FieldTable::rowValues(after.toByteArray());
    QList<FieldChange> changes;
    for (const FieldTable::Field &field : FieldTable::fields())
        if (!sameBytes(field, before, after))
            changes.append({&field, FieldTable::decode(field, a), FieldTable::decode(field, b)});
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        if (!coveredRow(row) && before[row - 1] != after[row - 1])
            changes.append({FieldTable::find(QStringLiteral("row_%1").arg(row)), QString::number(quint8(before[row - 1])),
                            QString::number(quint8(after[row - 1]))});
    // Named fields were appended in table order and rows after them, so this sort is what puts
    // each change at its row.
    std::sort(changes.begin(), changes.end(), inRecordOrder);
    return changes;
}

RecordPatch recordPatch(int index, QByteArrayView before, QByteArrayView after)
{
    return {CodePage::decode(before.sliced(Record::kCodeOffset, Record::kCodeLength)), index,
            fieldChanges(before, after)};
}

Records make(int count, const RecordAt &before, const RecordAt &after)
{
    Records records;
    for (int i = 0; i < count; ++i) {
        RecordPatch record = recordPatch(i, before(i), after(i));
        if (!record.fields.isEmpty())
            records.append(std::move(record));
    }
    return records;
}

} // namespace Patch
