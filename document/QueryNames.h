#pragma once
// Fields as a query names them: by name (max_speed, any case) or by the
// column label the fleet table shows ("Max speed"), and the nearest name
// when a name is none.
#include "record/FieldTable.h"

#include <QString>

namespace QueryNames {

const FieldTable::Field *byName(const QString &name);
// A column label, any case; a field name in quotes is taken too.
const FieldTable::Field *byLabel(const QString &label);

// The field name (or label) nearest to a text by edit distance.
QString nearestName(const QString &text);
QString nearestLabel(const QString &text);

} // namespace QueryNames
