/*
 * Reads numbers back out of the unit text that UnitText::forBox makes for a field, and finds where
 * that shown number crosses a query value. unitsOf and shown scan the text with one pattern: a
 * number followed by letters. isUnit collects the units of every field once, on its first call.
 * bounds binary-searches the whole signed 32-bit range, relying on the shown number never falling
 * as the stored value rises.
 */
#include "document/QueryUnits.h"

#include "record/NumberText.h"
#include "record/UnitText.h"

#include <QRegularExpression>

namespace QueryUnits {
namespace {

// Together these bound the search range [-2^31, 2^31).
constexpr qint64 kLowest = -2147483648LL;
constexpr qint64 kPast = 2147483648LL; // one past the highest 32-bit value

// The numbers of a unit text with their units: " 12 Miles / 19Km" holds
// 12 miles and 19 km.
const QRegularExpression &pieces()
{
    // Captures an optional sign, digits with an optional fraction and exponent, then letters after
    // optional blanks; "659.81 kph" gives 659.81 and kph.
    static const QRegularExpression pattern(QStringLiteral("([-+]?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\\s*([A-Za-z]+)"));
    return pattern;
}

QString unitText(const FieldTable::Field &field, qint64 stored)
{
    // Only Int32 fields get a unit text; any other field has no units and shows 0.
    if (field.kind != FieldTable::Kind::Int32)
        return {};
    return UnitText::forBox(field.box, double(stored));
}

// The least stored value whose shown number passes; kPast when none does.
template <class Passes>
qint64 leastPassing(Passes passes)
{
    // The answer stays within [low, high]. middle is always below high, so kPast itself is never
    // tested. If passes holds from 100 on, the search ends at 100; if it never holds, the result
    // is kPast.
    qint64 low = kLowest, high = kPast; // passes(high) is taken as true
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (passes(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

QStringList unitsOf(const FieldTable::Field &field)
{
    QStringList units;
    // The unit words are read from the text shown for stored value 0.
    const QString text = unitText(field, 0);
    for (QRegularExpressionMatchIterator it = pieces().globalMatch(text); it.hasNext();)
        units.append(it.next().captured(2).toLower());
    return units;
}

bool isUnit(const QString &word)
{
    // Built once, on the first call, from all fields: lower case, each unit listed once.
    static const QStringList all = [] {
        QStringList units;
        for (const FieldTable::Field &field : FieldTable::fields())
            for (const QString &unit : unitsOf(field))
                if (!units.contains(unit))
                    units.append(unit);
        return units;
    }();
    return all.contains(word.toLower());
}

double shown(const FieldTable::Field &field, const QString &unit, qint64 stored)
{
    const QString text = unitText(field, stored);
    for (QRegularExpressionMatchIterator it = pieces().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch piece = it.next();
        // The first piece whose unit matches in any case gives the number. A number that
        // DecimalNumber rejects, or a unit missing from the text, gives 0.
        if (piece.captured(2).compare(unit, Qt::CaseInsensitive) == 0)
            return Number::DecimalNumber(piece.captured(1)).value_or(0);
    }
    return 0;
}

Bounds bounds(const FieldTable::Field &field, const QString &unit, double value)
{
    // Stored values that show exactly the value lie in [atLeast, above); values from above on show
    // more.
    return {leastPassing([&](qint64 stored) { return shown(field, unit, stored) >= value; }),
            leastPassing([&](qint64 stored) { return shown(field, unit, stored) > value; })};
}

} // namespace QueryUnits
