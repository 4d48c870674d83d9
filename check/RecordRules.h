#pragma once
// The rules that look at one record on its own: every rule but the two a
// whole fleet decides (duplicate-code, short-fleet).
#include "check/Problem.h"
#include "record/FieldTable.h"

namespace Check {

// The record's problems under the rules of the set, in rule order.
QList<Problem> checkRecord(const FieldTable::RowValues &rows, const RuleSet &rules);

// The code that identifies a record among its fleet: rows 165..168 as the
// bytes the file holds (the lowest 8 bits of each row, first in the lowest).
quint32 codeKey(const FieldTable::RowValues &rows);

} // namespace Check
