// A fleet query from arbitrary text, parsed and matched against a small fleet:
// - a refused query marks a place within the text (errorAt, errorLength);
// - whether a record matches depends only on the rows rowsRead() names: the
//   table decodes no others, so they may hold anything;
// - the query narrowed by a term ("Filter by this value") selects exactly
//   the records both select.
#include "FuzzFleet.h"

#include "document/FleetQuery.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Rows as an undecoded record may hold them: values no byte has.
const FieldTable::RowValues &noise()
{
    static const FieldTable::RowValues rows = [] {
        const double kinds[] = {std::numeric_limits<double>::quiet_NaN(), -1e300, 300.5, 255, -1, 0.25, 65536};
        FieldTable::RowValues values{};
        for (int k = 0; k < int(values.size()); ++k)
            values[k] = kinds[k % std::size(kinds)];
        return values;
    }();
    return rows;
}

// The record's rows the query reads, the others taken from filler.
FieldTable::RowValues onlyRead(const FieldTable::RowValues &record, const QList<int> &read,
                               const FieldTable::RowValues &filler)
{
    FieldTable::RowValues rows = filler;
    for (int row : read)
        rows[row - 1] = record[row - 1];
    return rows;
}

// The terms "Filter by this value" adds: a code, a flag, a number.
const QList<std::pair<QString, FleetQuery::Query>> &terms()
{
    static const QList<std::pair<QString, FleetQuery::Query>> list = [] {
        QList<std::pair<QString, FleetQuery::Query>> made;
        for (const auto &[name, value] : {std::pair{"code", "Fw"}, std::pair{"fighter", "true"},
                                          std::pair{"max_speed", "34800"}}) {
            const QString term = FleetQuery::termFor(*FieldTable::find(QString::fromLatin1(name)), QLatin1String(value));
            made.append({term, FleetQuery::parse(term)});
            FUZZ_CHECK(made.last().second.ok());
        }
        return made;
    }();
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const FleetQuery::Query query = FleetQuery::parse(text);
    if (!query.ok()) {
        // The place lies in the text; a missing piece is marked just past its end.
        FUZZ_CHECK(query.errorLength >= 1 && query.errorAt >= 0
              && (query.errorAt + query.errorLength <= text.size()
                  || (query.errorAt == text.size() && query.errorLength == 1)));
        return 0;
    }

    const QList<int> read = FleetQuery::rowsRead(query);
    const QList<FieldTable::RowValues> &fleet = FuzzFleet::rows();
    QList<bool> selected;
    for (int r = 0; r < fleet.size(); ++r) {
        const bool matched = FleetQuery::matches(query, fleet[r]);
        FUZZ_CHECK(FleetQuery::matches(query, onlyRead(fleet[r], read, noise())) == matched);
        FUZZ_CHECK(FleetQuery::matches(query, onlyRead(fleet[r], read, fleet[(r + 1) % fleet.size()])) == matched);
        selected.append(matched);
    }

    for (const auto &[term, termQuery] : terms()) {
        const FleetQuery::Query narrowed = FleetQuery::parse(FleetQuery::narrowed(text, term));
        FUZZ_CHECK(narrowed.ok());
        for (int r = 0; r < fleet.size(); ++r)
            FUZZ_CHECK(FleetQuery::matches(narrowed, fleet[r]) == (selected[r] && FleetQuery::matches(termQuery, fleet[r])));
    }
    return 0;
}
