#pragma once
// The query that selects aircraft of a fleet, shared by the fleet table's
// filter box, `kestrix list --where` and `kestrix export FLEET --csv --where`.
//
//   query   = or-term { ("or" | "||") or-term }
//   or-term = factor { ["and" | "&&"] factor }        blanks between terms mean and
//   factor  = ("not" | "!") factor | "(" query ")" | term
//   term    = word                                    a flag that is set, else a piece of the code
//           | field                                   a flag named by its label: "German"
//           | field op value [unit]                   op: < <= > >= = !=
//           | "code" ("~" | "!~") /pattern/[i]       a regular expression matches, or does not
//   field   = name | "column label"                   max_speed or "Max speed"
//
// A value with a unit (600kph, 3000kg, 800km) selects by the number the
// table's unit text shows; the stored value is what the query compares, so
// the unit value becomes a bound on the stored value first (QueryUnits).
// A query that makes no sense is refused with the place and the reason.
#include "record/FieldTable.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace FleetQuery {

enum class Op { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

// One thing a record passes or fails: the leaves of a query.
struct Test {
    enum class Kind {
        Flag,        // the field's flag bit is set
        CodePiece,   // the code holds text (any case)
        CodeText,    // the code, without its padding, compared with text (any case)
        CodeRegex,   // the code, without its padding, matches regex (inside) or does not
        Number,      // number(field) compared with number
        StoredRange, // the stored value lies in [low, high) (inside) or outside it
    };
    Kind kind = Kind::Flag;
    const FieldTable::Field *field = nullptr;
    Op op = Op::Equal;
    QString text;
    QRegularExpression regex;
    double number = 0;
    qint64 low = 0, high = 0;
    bool inside = true; // StoredRange, CodeRegex: whether a value in the range (a match) passes
};

// The query's tree, kept flat: a node is a test or and/or/not of nodes.
struct Node {
    enum class Kind { Test, And, Or, Not };
    Kind kind = Kind::Test;
    int first = -1;  // Test: index into tests; And, Or, Not: a node
    int second = -1; // And, Or: the other node
};

struct Query {
    QList<Test> tests;
    QList<Node> nodes;
    int root = -1;       // no root: the empty query, which every record passes
    QString error;       // what makes no sense and where, as a sentence; empty when the query is good
    int errorAt = -1;    // where it is: a 0-based index into the text (a line edit's cursor position)
    int errorLength = 0; // and how many characters it covers there (at least 1 when there is an error)
    bool ok() const { return error.isEmpty(); }
    bool isEmpty() const { return root < 0; }
};

Query parse(const QString &text);

// The rows the query reads, in ascending order: matches() reads no other
// row, so a record's other rows need not be decoded to match it.
QList<int> rowsRead(const Query &query);

// Whether a record's rows (and its plane code) pass the query.
bool matches(const Query &query, const FieldTable::RowValues &rows);

// The value a field sorts and compares by: its stored number (flags 0 or 1);
// nothing for the plane code, which compares as text.
std::optional<double> number(const FieldTable::Field &field, const FieldTable::RowValues &rows);

// The term that selects a field's value, as "Filter by this value" adds it;
// a code that is no plain word is quoted.
QString termFor(const FieldTable::Field &field, const QString &value);

// The query narrowed by one more term: "a or b" and a term give
// "(a or b) and term", so the term holds for every record shown.
QString narrowed(const QString &text, const QString &term);

// What the filter box can offer for the word the cursor is in or just
// after: field names and keywords, "quoted labels" after a quote, the
// units of the field compared after a number.
struct Completion {
    int start = 0;  // the word being typed starts here (0-based)
    int length = 0; // and runs this far
    QStringList candidates;
};
Completion completionAt(const QString &text, int cursor);

} // namespace FleetQuery
