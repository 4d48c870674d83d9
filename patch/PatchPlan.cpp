/*
 * Plans a patch against the target's current bytes without writing them. plan indexes every target
 * record by its code, then finds each patch record through nameCodes and the index hint. Each
 * field's three-way test runs against the record's original bytes, and the writes go into a copy.
 * Steps land in changes, applied or conflicts, and changed copies go into records in index order.
 * claimedBy keeps two patch records from landing on the same target.
 */
#include "patch/PatchPlan.h"

#include "record/CodePage.h"
#include "record/RecordLayout.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <map>

namespace Patch {
namespace {

// Whether a field's encoded value is what the record's bytes hold already.
bool holds(const FieldTable::Encoded &encoded, const QByteArray &bytes)
{
    // An encoding that was refused never counts as held.
    if (!encoded.ok())
        return false;
    // Each write's text is a row number, compared with the stored byte read as unsigned.
    for (const FieldTable::RowWrite &write : encoded.writes)
        if (quint8(bytes[write.row - 1]) != write.text.toInt())
            return false;
    return true;
}

void write(const FieldTable::Encoded &encoded, QByteArray &bytes)
{
    for (const FieldTable::RowWrite &write : encoded.writes)
        bytes[write.row - 1] = char(write.text.toInt());
}

// The codes a record of the patch is found by in this direction: its code
// before, and where the patch renames it, its code after (a record the
// patch is already applied to carries that one).
QStringList nameCodes(const RecordPatch &record, Direction direction)
{
    // Only a Code field's change renames a record. Example: a forward patch changing 109E to 109F
    // gives [109E, 109F], so a target still named 109E is found by the first code and one already
    // renamed by the second.
    for (const FieldChange &change : record.fields)
        if (change.field->kind == FieldTable::Kind::Code)
            return direction == Direction::Reverse ? QStringList{change.to, change.from}
                                                   : QStringList{change.from, change.to};
    return {record.code};
}

QString indexList(const QList<int> &indexes)
{
    QStringList texts;
    for (int index : indexes)
        texts << QString::number(index);
    return texts.join(QStringLiteral(", "));
}

} // namespace

Plan plan(const Records &patch, int count, const RecordAt &current, Direction direction)
{
    QHash<QString, QList<int>> byCode;
    // Codes are read from the current bytes; records sharing a code gather under it in ascending
    // index order.
    for (int i = 0; i < count; ++i)
        byCode[CodePage::decode(current(i).sliced(Record::kCodeOffset, Record::kCodeLength))].append(i);

    Plan plan;
    std::map<int, QByteArray> changed; // by index
    QHash<int, QString> claimedBy;     // target record -> the patch's record that found it
    for (const RecordPatch &record : patch) {
        const QStringList codes = nameCodes(record, direction);
        QString code = codes.first();
        QList<int> candidates = byCode.value(code);
        // The second code is tried only when no record carries the first.
        if (candidates.isEmpty() && codes.size() > 1 && byCode.contains(codes.last())) {
            code = codes.last();
            candidates = byCode.value(code);
        }
        // Starts as a whole-record conflict (no record, null field) until a candidate is chosen.
        Step found{-1, code, nullptr, {}, {}, {}, {}};
        // Example: code held by records 3 and 7 with patch index 7 finds record 7; with index 5 it
        // is a conflict listing "3, 7".
        if (candidates.isEmpty())
            found.reason = QStringLiteral("no record has this code");
        else if (candidates.size() == 1)
            found.record = candidates.first();
        else if (candidates.contains(record.index))
            found.record = record.index;
        else
            found.reason = QStringLiteral("records %1 share this code and the patch's index %2 names none of them")
                               .arg(indexList(candidates), record.index >= 0 ? QString::number(record.index)
                                                                                   : QStringLiteral("(none)"));
        const QString name = record.index >= 0 ? QStringLiteral("%1 (index %2)").arg(record.code).arg(record.index)
                                               : record.code;
        // A target already taken by an earlier patch record is refused here, so no record receives
        // two sets of changes.
        if (found.record >= 0 && claimedBy.contains(found.record)) {
            found.reason = QStringLiteral("record %1 is also found by the patch's %2").arg(found.record).arg(claimedBy[found.record]);
            found.record = -1;
        }
        if (found.record < 0) {
            plan.conflicts.append(found);
            continue;
        }
        claimedBy.insert(found.record, name);
        // The target must hold at least kKnownLength bytes. bytes stays as it was, so every
        // field's test sees the original values, while result gathers the writes.
        const QByteArray bytes = current(found.record).first(Record::kKnownLength);
        const FieldTable::RowValues rows = FieldTable::rowValues(bytes);
        QByteArray result = bytes;
        for (const FieldChange &change : record.fields) {
            const bool reverse = direction == Direction::Reverse;
            Step step{found.record, code, change.field, reverse ? change.to : change.from,
                      reverse ? change.from : change.to, FieldTable::decode(*change.field, rows), {}};
            const FieldTable::Encoded to = FieldTable::encodeStored(*step.field, step.to, rows);
            const bool holdsTo = holds(to, bytes);
            // A target holding neither value was changed some other way: the step is a conflict
            // and nothing is written.
            if (!holdsTo && holds(FieldTable::encodeStored(*step.field, step.from, rows), bytes)) {
                // A flag's byte may hold an earlier flag's change of this plan already.
                const bool sharesItsByte = step.field->kind == FieldTable::Kind::Flag;
                // Example: a patch clears bit 0 and sets bit 1 of a byte holding 1. The first step
                // writes 0 into result. Encoded against the original byte, the second step would
                // write 3 and undo the first; encoded against result it writes 2.
                write(sharesItsByte ? FieldTable::encodeStored(*step.field, step.to, FieldTable::rowValues(result)) : to,
                      result);
                plan.changes.append(step);
            } else if (holdsTo) {
                plan.applied.append(step);
            } else {
                plan.conflicts.append(step);
            }
        }
        // A record whose fields were all applied or in conflict adds nothing to records.
        if (result != bytes)
            changed.emplace(found.record, result);
    }
    // std::map iterates by ascending index, so records come out in index order.
    for (auto &[index, bytes] : changed)
        plan.records.append({index, bytes});
    const auto byRecord = [](const Step &a, const Step &b) { return a.record < b.record; };
    // The sort is stable, so the steps of one record keep the patch's field order.
    if (!std::is_sorted(plan.changes.begin(), plan.changes.end(), byRecord)) // a patch of a reordered fleet
        std::stable_sort(plan.changes.begin(), plan.changes.end(), byRecord);
    return plan;
}

} // namespace Patch
