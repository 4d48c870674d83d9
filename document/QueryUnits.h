#pragma once
// The units a query may give a value in: those the fleet table shows beside
// a field ("41000 · 659.81 kph"). A value with a unit selects by the number
// the unit text shows, and that number comes from the unit text itself, so
// a query and the table can never round differently.
#include "record/FieldTable.h"

#include <QString>
#include <QStringList>

namespace QueryUnits {

// The units shown beside the field, in lower case ("kph"; "miles", "km");
// empty for a field the table shows without a unit.
QStringList unitsOf(const FieldTable::Field &field);

// Whether the word (any case) is the unit of some field.
bool isUnit(const QString &word);

// The number the field's unit text shows in that unit for a stored value.
double shown(const FieldTable::Field &field, const QString &unit, qint64 stored);

// The stored values whose shown number is at least / more than a value.
// The shown number never falls as the stored value rises, so each set is
// every stored value from a bound on: the least stored value that shows at
// least the value, and the least that shows more. A bound past the field's
// range (2^31) selects no stored value.
struct Bounds {
    qint64 atLeast;
    qint64 above;
};
Bounds bounds(const FieldTable::Field &field, const QString &unit, double value);

} // namespace QueryUnits
