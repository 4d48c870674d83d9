// A fleet to a spreadsheet and back with kestrix export/import --csv: a
// round trip changes no byte, edited cells change exactly those fields,
// and one refused value writes nothing.
#include "CliRun.h"

#include "demo/DemoFleet.h"
#include "document/CsvImport.h"
#include "files/FleetCsv.h"
#include "files/FleetFile.h"

#include <QBuffer>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The CSV line of a record with one field's value replaced.
QByteArray withValue(const QByteArray &csv, int record, const QString &field, const QString &value)
{
    // The first column holds the index, so rows are matched by its text, e.g. record 4 by "4", not
    // by their position in the table.
    const FleetCsv::Table table = FleetCsv::parse(csv);
    QByteArray out = FleetCsv::line(table.header);
    for (QStringList row : table.rows) {
        if (row[0] == QString::number(record))
            row[table.header.indexOf(field)] = value;
        out += FleetCsv::line(row);
    }
    return out;
}

} // namespace

class FleetCsvTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTripOverRandomFleetsChangesNoByte()
    {
        // A fixed seed gives the same 12 fleets on every run.
        QRandomGenerator random(20261208);
        for (int fleet = 0; fleet < 12; ++fleet) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("planes.dat"));
            QList<QByteArray> records;
            for (int r = 0; r < 24; ++r) {
                // Every byte of every 216-byte record is random, so the CSV must carry any bit
                // pattern there and back.
                QByteArray record(216, 0);
                for (char &byte : record)
                    byte = char(random.bounded(256));
                records.append(record);
            }
            const QByteArray bytes = DemoFleet::fleetBytes(records);
            QVERIFY(DemoFleet::writeFile(path, bytes));
            const CliResult exported = kestrix({"export", path, "--csv"});
            QCOMPARE(exported.status, 0);
            // At least 25 CRLF lines: the header plus the 24 records.
            QCOMPARE(exported.out.count(QStringLiteral("\r\n")) >= 25, true);
            // Imported without --no-backup; as no byte changes, no .bak file may appear either.
            const CliResult imported = kestrix({"import", path, "--csv"}, exported.out.toUtf8());
            QVERIFY2(imported.status == 0, qPrintable(imported.err));
            QVERIFY(imported.out.contains(QStringLiteral("no byte changed")));
            QCOMPARE(bytesOf(path), bytes);
            QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
        }
    }

    void spreadsheetEditsChangeExactlyThoseFields()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        QVERIFY(DemoFleet::writeFile(path, DemoFleet::demoFleet()));
        const QByteArray before = bytesOf(path);
        const QString csv = kestrix({"export", path, "--csv"}).out;
        const FleetCsv::Table table = FleetCsv::parse(csv.toUtf8());
        // Column 1 holds the code; the dry run below names the record by it.
        const QString code = table.rows[2][1];
        const QString speed = table.rows[2][table.header.indexOf(QStringLiteral("max_speed"))];
        const QString german = table.rows[4][table.header.indexOf(QStringLiteral("german"))];
        // The exported cell may read "true", while the edit writes 0 or 1, so the import must take
        // both forms for this field.
        const QByteArray edited = withValue(withValue(csv.toUtf8(), 2, "max_speed", "42000"), 4, "german",
                                      german == u"true" ? "0" : "1");
        // As a spreadsheet of another locale saves it: semicolons, LF, a byte-order mark.
        QByteArray semicolons = "\xEF\xBB\xBF";
        const FleetCsv::Table parsed = FleetCsv::parse(edited);
        // Every field is quoted with inner quotes doubled, so a separator inside a value cannot
        // split it.
        for (const QStringList &row : QList<QStringList>{parsed.header} + parsed.rows) {
            QStringList quoted;
            for (QString field : row)
                quoted << QLatin1Char('"') + field.replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
            semicolons += quoted.join(u';').toUtf8() + '\n';
        }

        const CliResult dry = kestrix({"import", path, "--csv", "--dry-run"}, semicolons);
        QCOMPARE(dry.status, 0);
        // A dry-run line reads "<code> <field>: <old> -> <new>"; the exported code is trimmed
        // first, as it may carry padding.
        QVERIFY2(dry.out.contains(QStringLiteral("%1 max_speed: %2 -> 42000").arg(code.trimmed(), speed)), qPrintable(dry.out));
        // One line per changed field: two edits, two lines.
        QCOMPARE(dry.out.count(u'\n'), 2);
        QCOMPARE(bytesOf(path), before);

        const CliResult done = kestrix({"import", path, "--csv"}, semicolons);
        QVERIFY2(done.status == 0, qPrintable(done.err));
        QVERIFY(done.out.contains(QStringLiteral("2 records and 2 fields changed")));
        const QByteArray after = bytesOf(path);
        QList<int> changedRecords;
        // Records are 216 bytes after a 4-byte header, so (k - 4) / 216 is the record of byte k,
        // e.g. k = 4 + 2 * 216 + 30 = 466 gives record 2.
        for (qint64 k = 0; k < after.size(); ++k)
            if (after[k] != before[k] && !changedRecords.contains(int((k - 4) / 216)))
                changedRecords << int((k - 4) / 216);
        QCOMPARE(changedRecords, (QList<int>{2, 4}));
        // Without --no-backup, a write that changes bytes leaves the previous file in the .bak
        // beside it.
        QCOMPARE(bytesOf(path + QStringLiteral(".bak")), before);
        const CliResult diff = kestrix({"diff", path + QStringLiteral(".bak"), path});
        QCOMPARE(diff.out.count(u'\n'), 2);
    }

    void anyColumnOrderAndSemicolonsRead()
    {
        const FleetCsv::Table table = FleetCsv::parse("max_speed;\"co;de\";index\r\n\"4\"\"2\";x;3\r\n\r\n1;;2");
        QVERIFY(table.ok());
        QCOMPARE(table.header, (QStringList{"max_speed", "co;de", "index"}));
        QCOMPARE(table.rows, (QList<QStringList>{{"4\"2", "x", "3"}, {"1", "", "2"}}));
        QCOMPARE(table.lines, (QList<int>{2, 4}));
        // A quote left open at the end makes the table not ok.
        QVERIFY(!FleetCsv::parse("index,code\r\n1,\"P51").ok());
    }

    void aRefusedValueOrAForeignCodeWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        QVERIFY(DemoFleet::writeFile(path, DemoFleet::demoFleet()));
        const QByteArray before = bytesOf(path);
        const QByteArray csv = kestrix({"export", path, "--csv"}).out.toUtf8();
        // One valid edit beside two refused ones: the valid speed in record 1 must not be written
        // either, and no backup is made.
        const QByteArray edited = withValue(withValue(withValue(csv, 1, "max_speed", "41000"), 3, "german", "maybe"), 5,
                                      "code", "ZZZZ");
        const CliResult refused = kestrix({"import", path, "--csv"}, edited);
        QCOMPARE(refused.status, 1);
        QVERIFY(refused.err.contains(QStringLiteral("german \"maybe\"")));
        QVERIFY(refused.err.contains(QStringLiteral("code \"ZZZZ\"")));
        QVERIFY(refused.err.contains(QStringLiteral("2 values were refused; nothing was written")));
        QCOMPARE(bytesOf(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
        // Text that is no table at all.
        QCOMPARE(kestrix({"import", path, "--csv"}, "index,code\n1,\"P5").status, 2);
        QCOMPARE(kestrix({"import", path, "--csv"}, "code\nP51D").status, 1);
    }

    // What spreadsheets write for values they cannot show, and numbers with
    // words, are refused in numeric fields, each named with its line,
    // column, value and reason; nothing is written. An empty cell leaves its
    // field alone.
    void spreadsheetErrorTextsAreRefusedAndEmptyCellsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        QVERIFY(DemoFleet::writeFile(path, DemoFleet::demoFleet()));
        const QByteArray before = bytesOf(path);
        const QByteArray csv = kestrix({"export", path, "--csv"}).out.toUtf8();
        // Spreadsheet error texts and numbers followed by words, one per record 1 to 5.
        const QList<std::tuple<int, QString, QString>> refused{
            {1, "year", "#N/A"}, {2, "year", "1940 AD"}, {3, "gun_1.number", "8 guns"},
            {4, "max_speed", "n/a"}, {5, "crew", "#VALUE!"}};
        // Record 6's empty cell and record 7's valid speed alone cause no refusal.
        QByteArray edited = withValue(withValue(csv, 6, "max_speed", ""), 7, "max_speed", "41000");
        for (const auto &[record, field, value] : refused)
            edited = withValue(edited, record, field, value);
        const CliResult result = kestrix({"import", path, "--csv"}, edited);
        QCOMPARE(result.status, 1);
        for (const auto &[record, field, value] : refused)
            QVERIFY2(result.err.contains(QStringLiteral("line %1, %2 \"%3\": %2 takes a number, and \"%3\" is none")
                                             .arg(record + 2).arg(field, value)),
                     qPrintable(result.err));
        QVERIFY(result.err.contains(QStringLiteral("5 values were refused; nothing was written")));
        QCOMPARE(bytesOf(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));

        // Without them: the empty cell changes nothing, the other cell its field.
        const CliResult done = kestrix({"import", path, "--csv", "--dry-run"}, withValue(withValue(csv, 6, "max_speed", ""), 7, "max_speed", "41000"));
        // A single line: the empty cell changed nothing, and record 7's speed is named under the
        // code the test expects for it, A6M2.
        QCOMPARE(done.out.count(u'\n'), 1);
        QVERIFY2(done.out.startsWith(QStringLiteral("A6M2 max_speed: ")) && done.out.endsWith(QStringLiteral(" -> 41000\n")),
                 qPrintable(done.out));
    }

    void messagesNameTheColumnTheEmptyCodeAndTheSeparator()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        QVERIFY(DemoFleet::writeFile(path, DemoFleet::demoFleet()));
        const QString code = kestrix({"list", path}).out.split(u'\n')[1].section(u'\t', 1, 1);
        const CliResult unknown = kestrix({"import", path, "--csv"}, "index,code,max_sped\r\n1," + code.toUtf8() + ",3\r\n");
        QCOMPARE(unknown.status, 1);
        QVERIFY2(unknown.err.contains(QStringLiteral("line 1, column \"max_sped\": no field has this name: did you mean "
                                                     "max_speed?")), qPrintable(unknown.err));
        // An empty code cell is refused and the message gives the record's code from the file,
        // without calling the table another fleet's.
        const CliResult empty = kestrix({"import", path, "--csv"}, "index,code,max_speed\r\n1,,41000\r\n");
        QCOMPARE(empty.status, 1);
        QVERIFY2(empty.err.contains(QStringLiteral("line 2, column \"code\": the code cell is empty; record 1 is \"%1\"")
                                        .arg(code)), qPrintable(empty.err));
        QVERIFY(!empty.err.contains(QStringLiteral("another fleet")));
        // Blank lines before the header choose no separator.
        const FleetCsv::Table semicolons = FleetCsv::parse("\r\n \r\nindex;code;max_speed\r\n1;\"A,B\";41000\r\n");
        QVERIFY(semicolons.ok());
        QCOMPARE(semicolons.header, (QStringList{"index", "code", "max_speed"}));
        QCOMPARE(semicolons.rows, (QList<QStringList>{{"1", "A,B", "41000"}}));
        QCOMPARE(semicolons.lines, QList<int>{4});
    }

    // A text larger than any fleet's table, or with more rows than twice the
    // fleet's aircraft, is refused before it is read whole; a plan keeps the
    // refusals it is asked to keep and stops counting at 100 times that.
    void oversizedTablesAreRefusedBeforeTheyAreRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        QVERIFY(DemoFleet::writeFile(path, DemoFleet::demoFleet()));
        const QByteArray before = bytesOf(path);
        const int count = int(DemoFleet::planes().size());
        QByteArray rows = "index,year,crew,max_speed,german\r\n";
        // k runs from 0 to 2 * count inclusive: 2 * count + 1 rows, one more than the limit.
        for (int k = 0; k <= 2 * count; ++k)
            rows += QByteArray::number(k) + ",#N/A,n/a,fast,maybe\r\n";
        const CliResult many = kestrix({"import", path, "--csv"}, rows);
        QCOMPARE(many.status, 2);
        // The row count alone refuses the text, with status 2, before any value is checked.
        QVERIFY2(many.err.contains(QStringLiteral("more than %1 rows").arg(2 * count)), qPrintable(many.err));
        QCOMPARE(bytesOf(path), before);

        // A limit of 3 * count lets this table be parsed here so the plan can be tested on it.
        const FleetCsv::Table table = FleetCsv::parse(rows, 3 * count);
        // Record r's values are decoded from its 216 bytes at 4 + 216 * r; the same reader is
        // passed for both reader arguments.
        const auto values = [&](int record) { return FieldTable::rowValues(before.mid(4 + 216 * record, 216)); };
        const CsvImport::Plan all = CsvImport::plan(table, count, values, values);
        // With 2 * count + 1 rows of four refused cells, more than 4 * count refusals are
        // expected, each one kept, and the count does not stop.
        QVERIFY(all.refused == all.refusals.size() && all.refused > 4 * count && !all.stopped);
        const CsvImport::Plan stopped = CsvImport::plan(table, count, values, values, 1);
        // Asked to keep one refusal, the plan keeps one and stops counting at 100, 100 times that.
        QVERIFY(stopped.refusals.size() == 1 && stopped.refused == 100 && stopped.stopped);

        // One byte past kMaxBytes: read must refuse it by size alone, leaving the buffer's
        // position at 0.
        QByteArray large(FleetCsv::kMaxBytes + 1, ' ');
        QBuffer file(&large);
        file.open(QIODevice::ReadOnly);
        QCOMPARE(FleetCsv::read(file).error, QStringLiteral("it is larger than 64 MB, and no table of a fleet is"));
        QCOMPARE(file.pos(), 0); // not a byte read
    }

    void exportSelectsWithWhere()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        QVERIFY(DemoFleet::writeFile(path, DemoFleet::demoFleet()));
        const CliResult list = kestrix({"list", path, "--where", "german"});
        const CliResult csv = kestrix({"export", path, "--csv", "--where", "german"});
        QCOMPARE(csv.status, 0);
        const FleetCsv::Table table = FleetCsv::parse(csv.out.toUtf8());
        // With --where, index and code are still the first two columns, and each record that list
        // selects has one row.
        QCOMPARE(table.header.mid(0, 2), (QStringList{"index", "code"}));
        QCOMPARE(table.rows.size(), list.out.count(u'\n'));
        // --where without --csv is expected to fail with status 2.
        QCOMPARE(kestrix({"export", path, "--where", "german"}).status, 2);
    }
};

QTEST_GUILESS_MAIN(FleetCsvTest)
#include "test_fleet_csv.moc"
