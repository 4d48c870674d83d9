#pragma once
// Applying a patch, planned before anything is written: a three-way apply
// over the target's record bytes. Per field, a record still holding the
// value before gets the value after; one already holding the value after
// counts as applied; anything else is a conflict. A conflict anywhere
// means the plan must not be applied at all.
#include "patch/Patch.h"

namespace Patch {

enum class Direction {
    Forward, // from -> to
    Reverse, // to -> from: takes an applied patch back out
};

struct Step {
    int record = -1;  // the target's record index; -1 when the patch's record names none
    QString code;     // the code the patch names the record by
    const FieldTable::Field *field = nullptr; // null for a conflict of the whole record
    QString from;     // as this direction applies it (swapped when reversed)
    QString to;
    QString current;  // the target's stored value
    QString reason;   // a conflict of the whole record: why no record or several
};

struct ChangedRecord {
    int index = -1;
    QByteArray bytes; // rows 1..168 with every change of the plan
};

struct Plan {
    QList<Step> changes;          // fields that get their new value, by record index and record order
    QList<Step> applied;          // fields that hold it already
    QList<Step> conflicts;        // fields holding neither value, and records found nowhere or ambiguously
    QList<ChangedRecord> records; // the records the changes touch, by index
    bool ok() const { return conflicts.isEmpty(); }
};

// Plans the patch over count records whose current bytes current() gives.
// A record is found by its code (the code after the patch when reversed):
// the one record with that code; among several, the one the index hint
// names; none or an ambiguous one is a conflict. Values are written as
// stored values with no cascade (a flag's partner and a gun type's sound
// stay), so a patch made from A to B turns A into B byte for byte.
Plan plan(const Records &patch, int count, const RecordAt &current, Direction direction = Direction::Forward);

} // namespace Patch
