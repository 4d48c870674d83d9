#pragma once
// One problem found in a record (or in the file itself), and the edits that
// settle it where only one answer is right.
#include "check/Rules.h"

#include <QList>
#include <QString>

namespace Check {

// A text for a field's editor, as the window's document applies it
// (Document::apply): the caller makes one undo step of a fix.
struct FieldEdit {
    QString field; // a FieldTable name
    QString text;
    bool operator==(const FieldEdit &) const = default;
};

struct Problem {
    RuleId rule;
    QString field;        // the FieldTable name it concerns; empty when no one field
    QString message;      // what is wrong and what to do
    QList<FieldEdit> fix; // the edits that settle it when one answer is certain; else empty
    Severity severity() const { return Check::rule(rule).severity; }
    bool operator==(const Problem &) const = default;
};

// A record's edits for every problem of one kind it has.
struct RecordFix {
    int record;
    QList<FieldEdit> edits;
};

} // namespace Check
