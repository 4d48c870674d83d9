#pragma once
// A fleet as CSV and back: the same rules for the fleet table window and
// `kestrix export/import --csv`. An export holds the index, the plane code
// and the fields' stored values as their editors take them, so reading it
// back changes nothing. An import is checked whole before anything is
// applied: each row names its record by index, a code column must match the
// record's code, and every changed value must encode and make bytes.
#include "files/FleetCsv.h"
#include "record/FieldTable.h"

#include <QList>
#include <QString>

#include <functional>

class Document;

namespace CsvImport {

using ValuesOf = std::function<FieldTable::RowValues(int record)>;

// Every field a whole-record export holds after the index: the code first.
const QList<const FieldTable::Field *> &allFields();

// The header line: "index", then the fields' names (the code among them).
QByteArray headerLine(const QList<const FieldTable::Field *> &fields);
// One record's line.
QByteArray recordLine(int record, const QList<const FieldTable::Field *> &fields, const FieldTable::RowValues &rows);

struct Refusal {
    int line = 0;     // the file's line (the header is line 1)
    QString column;
    QString value;
    QString reason;
    QString text() const;
};

struct Change {
    int record = -1;
    const FieldTable::Field *field = nullptr;
    QString oldText;
    QString newText;
};

struct Plan {
    QList<Change> changes;   // in file order, each cell that changes a value
    QList<Refusal> refusals; // every value refused; when any, nothing may be applied
    int records = 0;         // records with at least one change
    bool ok() const { return refusals.isEmpty(); }
};

// Checks a table against a fleet of count records whose current values
// values() gives.
Plan plan(const FleetCsv::Table &table, int count, const ValuesOf &values);

// Applies a checked plan as one undo step: each record is opened in the
// document from bytesOf (rows 1..168) when it is not open yet, then each
// change goes through Document::apply.
void apply(Document &document, const Plan &plan, const std::function<QByteArray(int record)> &bytesOf,
           const QString &stepName);

// "3 records, 5 fields changed." and the like.
QString summary(const Plan &plan);

} // namespace CsvImport
