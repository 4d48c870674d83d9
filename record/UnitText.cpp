/*
 * Turns a performance box's stored number into the unit text shown beside it. forBox picks one of
 * four converters by box number, and each converter scales the value and formats it through
 * SignedNumberText.
 */
#include "record/UnitText.h"

#include "record/NumberText.h"

using Number::Floor;
using Number::SignedNumberText;

namespace UnitText {

QString speed(double v)
{
    return SignedNumberText(Floor(v * 1.6093) * 0.01) + QStringLiteral(" kph");
}

QString weight(double v)
{
    return SignedNumberText(Floor(v * 0.4536)) + QStringLiteral(" Kg");
}

QString range(double v)
{
    const double miles = v / 132000.0;
    return SignedNumberText(Floor(miles)) + QStringLiteral(" Miles /")
        + SignedNumberText(Floor(miles * 1.6093)) + QStringLiteral("Km");
}

QString distance(double v)
{
    const double feet = v / 21.0;
    return SignedNumberText(feet) + QStringLiteral("ft/")
        + SignedNumberText(Floor(feet * 3.048) / 10.0) + QStringLiteral("m");
}

QString forBox(int box, double v)
{
    if (box >= 0 && box <= 3)
        return speed(v);
    if (box == 4 || box == 6)
        return weight(v);
    if (box == 7)
        return range(v);
    // Boxes 8 through 14 are distances. Box 5 and any number outside 0..14 fall through to an
    // empty string.
    if (box >= 8 && box <= 14)
        return distance(v);
    return {};
}

} // namespace UnitText
