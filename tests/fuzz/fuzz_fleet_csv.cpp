// A CSV from arbitrary text, planned as an import into a small fleet and
// applied through the document as kestrix and the table window apply it:
// - the table written out again (FleetCsv::line) reads back the same;
// - the plan's changes are exactly the fields whose bytes the applied edits
//   change, with their values before and after, and a record the plan does
//   not name keeps its bytes;
// - the fleet as planned, exported (headerLine/recordLine), reads back line
//   for line, and importing that export refuses nothing and changes nothing.
#include "FuzzFleet.h"

#include "document/CsvImport.h"
#include "document/Document.h"
#include "files/FleetCsv.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>

namespace {

// The document is read once; each input opens records, applies and closes them again.
Document &fleetDocument()
{
    static QTemporaryDir folder;
    static Document *document = [] {
        const QString path = folder.filePath(QStringLiteral("planes.dat"));
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(FuzzFleet::fileBytes()) == FuzzFleet::fileBytes().size());
        file.close();
        auto *opened = new Document;
        opened->setFile(path);
        FUZZ_CHECK(opened->readFile() && opened->recordCount() == FuzzFleet::count());
        return opened;
    }();
    return *document;
}

// An export reads back line for line, and importing it refuses nothing and changes nothing.
void checkExportReadsBack(const QByteArray &exported, int records, const CsvImport::ValuesOf &values)
{
    const FleetCsv::Table again = FleetCsv::parse(exported);
    FUZZ_CHECK(again.ok() && again.rows.size() == records);
    QByteArray written = FleetCsv::line(again.header);
    for (const QStringList &row : again.rows)
        written += FleetCsv::line(row);
    FUZZ_CHECK(written == exported);
    const CsvImport::Plan reimport = CsvImport::plan(again, FuzzFleet::count(), values, values);
    FUZZ_CHECK(reimport.ok() && reimport.changes.isEmpty() && reimport.edits.isEmpty());
}

// The export of the unchanged fleet, checked once: it reads back line for
// line and its import changes nothing. Each input then exports only the
// records its plan changed.
const QByteArray &headerLine()
{
    static const QByteArray header = [] {
        const QByteArray line = CsvImport::headerLine(CsvImport::allFields());
        const CsvImport::ValuesOf stored = [](int r) { return FuzzFleet::rows().at(r); };
        QByteArray whole = line;
        for (int r = 0; r < FuzzFleet::count(); ++r)
            whole += CsvImport::recordLine(r, CsvImport::allFields(), FuzzFleet::rows().at(r));
        checkExportReadsBack(whole, FuzzFleet::count(), stored);
        return line;
    }();
    return header;
}

bool sameChange(const CsvImport::Change &a, const CsvImport::Change &b)
{
    return a.record == b.record && a.field == b.field && a.oldText == b.oldText && a.newText == b.newText;
}

// Writing a table and reading it again gives the same fields. Not so for
// two headers no export writes: one whose one name is blank (names are
// trimmed), written as a blank line that a reader skips, and one whose first
// name starts with a byte-order mark, which a reader takes as the text's.
void checkWrittenAgain(const FleetCsv::Table &table)
{
    if (table.header == QStringList{QString()} || table.header.first().startsWith(QChar(0xFEFF)))
        return;
    QByteArray text = FleetCsv::line(table.header);
    for (const QStringList &row : table.rows)
        text += FleetCsv::line(row);
    const FleetCsv::Table again = FleetCsv::parse(text);
    FUZZ_CHECK(again.ok() && again.header == table.header && again.rows == table.rows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FleetCsv::Table table
        = FleetCsv::parse(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!table.ok())
        return 0;
    FUZZ_CHECK(table.rows.size() == table.lines.size());
    checkWrittenAgain(table);

    Document &document = fleetDocument();
    static const CsvImport::ValuesOf values = [&document](int r) { return document.values(r); };
    const CsvImport::Plan plan = CsvImport::plan(table, FuzzFleet::count(), values, values);
    if (!plan.ok())
        return 0;
    FUZZ_CHECK(CsvImport::apply(document, plan, QStringLiteral("Import CSV")).isEmpty());

    // What the edits did to each record's bytes, against what the plan reported.
    QList<CsvImport::Change> done;
    QByteArray exported = headerLine();
    int exportedRecords = 0;
    QList<FieldTable::RowValues> saved = FuzzFleet::rows();
    for (int r = 0; r < FuzzFleet::count(); ++r) {
        if (!document.isOpen(r))
            continue;
        const RecordBytes bytes = document.bytesToSave(r);
        FUZZ_CHECK(bytes.ok());
        const FieldTable::RowValues before = FuzzFleet::rows().at(r);
        const FieldTable::RowValues after = FieldTable::rowValues(bytes.bytes);
        saved[r] = after;
        for (const FieldTable::Field *field : FieldTable::differingFields(before, after))
            done.append({r, field, FieldTable::decode(*field, before), FieldTable::decode(*field, after)});
        exported += CsvImport::recordLine(r, CsvImport::allFields(), after);
        ++exportedRecords;
    }
    // The plan lists records in the table's order, each one's fields in record order.
    QList<CsvImport::Change> reported = plan.changes;
    std::stable_sort(reported.begin(), reported.end(), [](const auto &a, const auto &b) { return a.record < b.record; });
    FUZZ_CHECK(done.size() == reported.size() && std::equal(done.begin(), done.end(), reported.begin(), sameChange));
    // The export of the records as saved, imported into them.
    if (exportedRecords > 0)
        checkExportReadsBack(exported, exportedRecords, [&saved](int r) { return saved.at(r); });

    for (int r = 0; r < FuzzFleet::count(); ++r)
        document.close(r);
    return 0;
}
