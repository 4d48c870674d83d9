#pragma once
// The unit texts shown beside the performance boxes. v is the box's
// leading number; all arithmetic is in double precision.
#include <QString>

namespace UnitText {

QString speed(double v);    // hundredths of a mph shown in kph
QString weight(double v);   // pounds shown in kilograms
QString range(double v);    // 132000 units to the mile
QString distance(double v); // 21 units to the foot

// The unit text of performance box i, or a null string for box 5.
QString forBox(int box, double v);

} // namespace UnitText
