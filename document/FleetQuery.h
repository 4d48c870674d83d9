#pragma once
// The query that selects aircraft of a fleet, shared by the fleet table's
// filter box and `kestrix list --where`. Terms are separated by blanks and
// must all hold:
//   a word       a flag of that name is set ("german", any case), or else
//                the plane code holds the word (any case)
//   FIELD<VALUE  a comparison of a field's stored value: <, <=, >, >=, =, !=;
//                numbers compare as numbers, the code and flags as text
#include "record/FieldTable.h"

#include <QList>
#include <QString>

#include <optional>

namespace FleetQuery {

struct Term {
    enum class Op { Word, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };
    Op op = Op::Word;
    QString word;                          // Word: the lower-case word
    const FieldTable::Field *field = nullptr; // Word: the flag it names, if any; else the compared field
    QString value;                         // the value compared with
    std::optional<double> number;          // the value as a number, when the field is numeric
};

struct Query {
    QList<Term> terms;
    QString error; // the term that makes no sense and why; empty when the query is good
    bool ok() const { return error.isEmpty(); }
    bool isEmpty() const { return terms.isEmpty(); }
};

Query parse(const QString &text);

// The rows the query reads: a record's other rows need not be decoded to match it.
QList<int> rowsRead(const Query &query);

// Whether a record's rows (and its plane code) pass every term.
bool matches(const Query &query, const FieldTable::RowValues &rows);

// The value a field sorts and compares by: its stored number (flags 0 or 1);
// nothing for the plane code, which compares as text.
std::optional<double> number(const FieldTable::Field &field, const FieldTable::RowValues &rows);

// The term that selects a field's value, as "Filter by this value" adds it.
QString termFor(const FieldTable::Field &field, const QString &value);

} // namespace FleetQuery
