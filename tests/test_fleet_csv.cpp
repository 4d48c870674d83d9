// A fleet to a spreadsheet and back with kestrix export/import --csv: a
// round trip changes no byte, edited cells change exactly those fields,
// and one refused value writes nothing.
#include "CliRun.h"

#include "demo/DemoFleet.h"
#include "document/CsvImport.h"
#include "files/FleetCsv.h"
#include "files/FleetFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The CSV line of a record with one field's value replaced.
QByteArray withValue(const QByteArray &csv, int record, const QString &field, const QString &value)
{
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
        QRandomGenerator random(20261208);
        for (int fleet = 0; fleet < 12; ++fleet) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("planes.dat"));
            QList<QByteArray> records;
            for (int r = 0; r < 24; ++r) {
                QByteArray record(216, 0);
                for (char &byte : record)
                    byte = char(random.bounded(256));
                records.append(record);
            }
            const QByteArray bytes = DemoFleet::fleetBytes(records);
            QVERIFY(DemoFleet::writeFile(path, bytes));
            const CliResult exported = kestrix({"export", path, "--csv"});
            QCOMPARE(exported.status, 0);
            QCOMPARE(exported.out.count(QStringLiteral("\r\n")) >= 25, true);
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
        const QString code = table.rows[2][1];
        const QString speed = table.rows[2][table.header.indexOf(QStringLiteral("max_speed"))];
        const QString german = table.rows[4][table.header.indexOf(QStringLiteral("german"))];
        const QByteArray edited = withValue(withValue(csv.toUtf8(), 2, "max_speed", "42000"), 4, "german",
                                      german == u"true" ? "0" : "1");
        // As a spreadsheet of another locale saves it: semicolons, LF, a byte-order mark.
        QByteArray semicolons = "\xEF\xBB\xBF";
        const FleetCsv::Table parsed = FleetCsv::parse(edited);
        for (const QStringList &row : QList<QStringList>{parsed.header} + parsed.rows) {
            QStringList quoted;
            for (QString field : row)
                quoted << QLatin1Char('"') + field.replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
            semicolons += quoted.join(u';').toUtf8() + '\n';
        }

        const CliResult dry = kestrix({"import", path, "--csv", "--dry-run"}, semicolons);
        QCOMPARE(dry.status, 0);
        QVERIFY2(dry.out.contains(QStringLiteral("%1 max_speed: %2 -> 42000").arg(code.trimmed(), speed)), qPrintable(dry.out));
        QCOMPARE(dry.out.count(u'\n'), 2);
        QCOMPARE(bytesOf(path), before);

        const CliResult done = kestrix({"import", path, "--csv"}, semicolons);
        QVERIFY2(done.status == 0, qPrintable(done.err));
        QVERIFY(done.out.contains(QStringLiteral("2 records and 2 fields changed")));
        const QByteArray after = bytesOf(path);
        QList<int> changedRecords;
        for (qint64 k = 0; k < after.size(); ++k)
            if (after[k] != before[k] && !changedRecords.contains(int((k - 4) / 216)))
                changedRecords << int((k - 4) / 216);
        QCOMPARE(changedRecords, (QList<int>{2, 4}));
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
        QVERIFY(!FleetCsv::parse("index,code\r\n1,\"P51").ok());
    }

    void aRefusedValueOrAForeignCodeWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        QVERIFY(DemoFleet::writeFile(path, DemoFleet::demoFleet()));
        const QByteArray before = bytesOf(path);
        const QByteArray csv = kestrix({"export", path, "--csv"}).out.toUtf8();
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

    void exportSelectsWithWhere()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        QVERIFY(DemoFleet::writeFile(path, DemoFleet::demoFleet()));
        const CliResult list = kestrix({"list", path, "--where", "german"});
        const CliResult csv = kestrix({"export", path, "--csv", "--where", "german"});
        QCOMPARE(csv.status, 0);
        const FleetCsv::Table table = FleetCsv::parse(csv.out.toUtf8());
        QCOMPARE(table.header.mid(0, 2), (QStringList{"index", "code"}));
        QCOMPARE(table.rows.size(), list.out.count(u'\n'));
        QCOMPARE(kestrix({"export", path, "--where", "german"}).status, 2);
    }
};

QTEST_GUILESS_MAIN(FleetCsvTest)
#include "test_fleet_csv.moc"
