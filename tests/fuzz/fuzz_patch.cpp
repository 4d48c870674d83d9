// A patch from arbitrary text, read and planned over a small fleet:
// - a patch read, written (toJson) and read again is the same patch, and
//   written again the same text;
// - a plan changes only the rows of the fields it lists as changes;
// - a plan without conflicts whose fields all held their value before,
//   applied and then planned in reverse, gives the fleet back byte for byte.
#include "FuzzFleet.h"

#include "patch/PatchJson.h"
#include "patch/PatchPlan.h"

#include <cstdint>

namespace {

bool sameRecords(const Patch::Records &a, const Patch::Records &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].code != b[r].code || a[r].index != b[r].index || a[r].fields.size() != b[r].fields.size())
            return false;
        for (qsizetype f = 0; f < a[r].fields.size(); ++f) {
            const Patch::FieldChange &x = a[r].fields[f], &y = b[r].fields[f];
            if (x.field != y.field || x.from != y.from || x.to != y.to)
                return false;
        }
    }
    return true;
}

QList<QByteArray> applied(QList<QByteArray> fleet, const Patch::Plan &plan)
{
    for (const Patch::ChangedRecord &record : plan.records)
        fleet[record.index] = record.bytes;
    return fleet;
}

// Every byte the plan changes belongs to a field it lists for that record.
void checkOnlyListedRows(const QList<QByteArray> &before, const Patch::Plan &plan)
{
    for (const Patch::ChangedRecord &record : plan.records) {
        std::array<bool, Record::kKnownLength> listed{};
        for (const Patch::Step &step : plan.changes)
            if (step.record == record.index)
                for (int row = step.field->row; row < step.field->row + step.field->length; ++row)
                    listed[row - 1] = true;
        FUZZ_CHECK(record.bytes.size() == Record::kKnownLength);
        for (int k = 0; k < Record::kKnownLength; ++k)
            FUZZ_CHECK(listed[k] || record.bytes[k] == before[record.index][k]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Patch::Parsed parsed = Patch::parse(QByteArrayView(data, qsizetype(size)));
    if (!parsed.ok())
        return 0;
    const QByteArray text = Patch::toJson(parsed.records);
    const Patch::Parsed again = Patch::parse(text);
    FUZZ_CHECK(again.ok() && sameRecords(again.records, parsed.records) && Patch::toJson(again.records) == text);

    const QList<QByteArray> &fleet = FuzzFleet::records();
    const auto at = [](const QList<QByteArray> &records) {
        return [&records](int index) { return records[index]; };
    };
    const Patch::Plan forward = Patch::plan(parsed.records, FuzzFleet::count(), at(fleet));
    checkOnlyListedRows(fleet, forward);
    if (!forward.ok() || !forward.applied.isEmpty())
        return 0;
    const QList<QByteArray> patched = applied(fleet, forward);
    const Patch::Plan reverse = Patch::plan(parsed.records, FuzzFleet::count(), at(patched), Patch::Direction::Reverse);
    FUZZ_CHECK(reverse.ok() && reverse.applied.isEmpty());
    checkOnlyListedRows(patched, reverse);
    FUZZ_CHECK(applied(patched, reverse) == fleet);
    return 0;
}
