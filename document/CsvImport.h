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
#include <limits>

class Document;

namespace CsvImport {

using ValuesOf = std::function<FieldTable::RowValues(int record)>;

// Every field a whole-record export holds after the index: the code first.
const QList<const FieldTable::Field *> &allFields();

// How the rows of a table name their records: a fleet's by index, a
// folder's plane files by file name.
struct Keys {
    QString column;                              // "index" or "file"
    std::function<QString(int record)> keyOf;    // the key a record is exported with
    std::function<int(const QString &key)> find; // the record a key names; -1 for none
    QString range;                               // the keys there are, for a refusal
};
Keys indexKeys(int count);
Keys fileKeys(const QStringList &names);
// The keys of a document's records: a folder's file names, else indexes.
Keys keysOf(Document &document);

// The header line: the key column ("index"), then the fields' names (the code among them).
QByteArray headerLine(const QList<const FieldTable::Field *> &fields, const QString &keyColumn = QStringLiteral("index"));
// One record's line, its key first.
QByteArray recordLine(const QString &key, const QList<const FieldTable::Field *> &fields, const FieldTable::RowValues &rows);
QByteArray recordLine(int record, const QList<const FieldTable::Field *> &fields, const FieldTable::RowValues &rows);

struct Refusal {
    int line = 0;     // the file's line (the header is line 1)
    QString column;   // empty when the whole line is refused
    QString value;    // null for a column of the header
    QString reason;
    QString text() const;
};

// A cell the import applies, as its field's editor takes a value given whole.
struct Edit {
    int record = -1;
    const FieldTable::Field *field = nullptr;
    QString text;
};

// A field whose stored value the import changes.
struct Change {
    int record = -1;
    const FieldTable::Field *field = nullptr;
    QString oldText;
    QString newText;
};

struct Plan {
    QList<Edit> edits;       // the cells to apply, record by record in field order
    QList<Change> changes;   // every field whose bytes the edits change, and nothing else
    QList<Refusal> refusals; // the values refused, the first `keep` of them; when any, nothing may be applied
    int refused = 0;         // how many were refused in all, or before the check stopped
    bool stopped = false;    // the check stopped at 100 times `keep` refusals: there are more
    int records = 0;         // records with at least one change
    bool ok() const { return refused == 0; }
};

// Checks a table against a fleet of count records. shown gives a record's
// values as the import starts from (the document's working rows), stored
// those the file holds. A cell equal to the stored value is left alone,
// unless an earlier cell of its record moved its field (a gun type's preset
// sound): then it puts the value back. The cells of a record apply in field
// order, whatever the column order, so a sound given beside a type wins over
// the type's preset, and importing the same table twice changes nothing the
// second time. Only the first `keep` refusals are kept (a window shows a
// few); they are counted up to 100 times that, where the check stops: a
// table that wrong is not worth checking to its end.
Plan plan(const FleetCsv::Table &table, const Keys &keys, const ValuesOf &shown, const ValuesOf &stored,
          int keep = std::numeric_limits<int>::max());
// The same for a fleet of count records, named by index.
Plan plan(const FleetCsv::Table &table, int count, const ValuesOf &shown, const ValuesOf &stored,
          int keep = std::numeric_limits<int>::max());

// Applies a checked plan as one undo step: each record is opened in the
// document when it is not open yet (from the file's bytes, as stored), then
// every edit goes through the document's one call, all or none. Why not, or
// an empty text when applied.
QString apply(Document &document, const Plan &plan, const QString &stepName);

// "3 records, 5 fields changed." and the like.
QString summary(const Plan &plan);

} // namespace CsvImport
