// The kestrix tool on disk: export then import leaves any fleet byte for
// byte as it was, JSON edits touch only their field, the window's list rule,
// backups, and refusals that name the file and change nothing.
#include "CliRun.h"

#include "demo/DemoFleet.h"
#include "record/RecordLayout.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// Each test writes its files into one temporary directory that lives as long as the test object,
// so later tests reuse names and overwrite what earlier ones left there.
class CliTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Writes the demo fleet under the given name, replacing any earlier file of that name, and
    // returns the full path.
    QString demo(const QString &name) const
    {
        DemoFleet::writeFile(path(name), DemoFleet::demoFleet());
        return path(name);
    }

private slots:
    void exportThenImportKeepsEveryByte()
    {
        // A fixed seed makes every run draw the same 50 fleets, so a failing fleet number repeats
        // on the next run.
        QRandomGenerator random(1212);
        for (int fleet = 0; fleet < 50; ++fleet) {
            // Three zeroed records give a header that matches the record count; the loop then
            // randomizes every byte from offset 4 on, so only the first four header bytes stay as
            // built.
            QByteArray bytes = DemoFleet::fleetBytes({QByteArray(216, 0), QByteArray(216, 0), QByteArray(216, 0)});
            for (qsizetype k = 4; k < bytes.size(); ++k)
                bytes[k] = char(random.bounded(256));
            // Zero to four trailing bytes after the records must also survive the round trip.
            bytes += QByteArray(random.bounded(5), '~');
            DemoFleet::writeFile(path("random.dat"), bytes);
            for (int r = 0; r < 3; ++r) {
                const QString record = QStringLiteral("%1:%2").arg(path("random.dat")).arg(r);
                const CliResult exported = kestrix({"export", record});
                QCOMPARE(exported.status, 0);
                // The exported JSON is fed back as input, and --no-backup keeps a .bak from
                // appearing, so only random.dat itself is compared.
                QCOMPARE(kestrix({"import", record, "--no-backup"}, exported.out.toUtf8()).status, 0);
                QVERIFY2(bytesOf(path("random.dat")) == bytes, qPrintable(QString("fleet %1 record %2").arg(fleet).arg(r)));
            }
        }
    }

    void editedJsonChangesOnlyThatField()
    {
        const QString fleet = demo("edited.dat");
        const QByteArray before = bytesOf(fleet);
        // Record 2 of the demo fleet is exported, one field of the object changed, and the object
        // fed back as the import's input.
        QJsonObject object = QJsonDocument::fromJson(kestrix({"export", fleet + ":2"}).out.toUtf8()).object();
        object["max_speed"] = 123456789;
        QCOMPARE(kestrix({"import", fleet + ":2"}, QJsonDocument(object).toJson()).status, 0);
        QByteArray expected = before;
        // Rows count from 1, so row R of record i sits at 4 + 216 × i + R − 1; for record 2 that
        // is 436 + R − 1.
        const int maxSpeedAt = 4 + 216 * 2 + Record::performanceRow(3) - 1;
        expected.replace(maxSpeedAt, 4, QByteArray::fromHex("15cd5b07")); // 123456789, lowest byte first
        QCOMPARE(bytesOf(fleet), expected);
        // Without --no-backup the import keeps the file as it was before in edited.dat.bak.
        QCOMPARE(bytesOf(fleet + ".bak"), before);
    }

    void listFollowsTheWindowsRule()
    {
        QByteArray bytes = DemoFleet::demoFleet();
        // 4 + 648 + 167 = 819 bytes: three whole records and 167 bytes of the fourth.
        bytes.truncate(4 + 216 * 3 + 167); // the fourth record's last known byte is missing
        bytes[0] = char(4); // of 21
        DemoFleet::writeFile(path("cut.dat"), bytes);
        const CliResult list = kestrix({"list", path("cut.dat")});
        QCOMPARE(list.status, 0);
        // The third column is each record's byte offset, 4 + 216 × index: 4, 220 and 436.
        QCOMPARE(list.out, QString("0\tSP1A\t4\n1\tHURI\t220\n2\t109E\t436\n"));
        QCOMPARE(list.err, QString("cut.dat promises 4 aircraft, but only 3 of them lie whole inside the file. "
                                   "3 of 4 aircraft are listed.\n"));
    }

    void backupKeptUnlessAskedFor()
    {
        const QString fleet = demo("backup.dat");
        const QByteArray original = bytesOf(fleet);
        // The first set makes backup.dat.bak from the original; the second leaves that backup
        // alone, as the next comparison shows.
        QCOMPARE(kestrix({"set", fleet + ":0", "year=1950"}).status, 0);
        QCOMPARE(kestrix({"set", fleet + ":0", "year=1951"}).status, 0);
        QCOMPARE(bytesOf(fleet + ".bak"), original);
        const QByteArray second = bytesOf(fleet);
        // --backup replaces the existing .bak with the file as it stood just before this set.
        QCOMPARE(kestrix({"set", fleet + ":0", "year=1952", "--backup"}).status, 0);
        QCOMPARE(bytesOf(fleet + ".bak"), second);
        QCOMPARE(kestrix({"set", fleet + ":SP1A", "crew=3", "--dry-run"}).out, QString("crew: 1 -> 3\n"));
        // Only the year differs, so the dry run before it changed neither the file's crew nor
        // anything else.
        QCOMPARE(kestrix({"diff", fleet + ":0", fleet + ".bak:0"}).out, QString("SP1A year: 1952 -> 1951\n"));
    }

    void refusalsNameTheFileAndWriteNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // In every row "@" stands for the path of refuse.dat, and the expected text is matched
        // case-insensitively after the same replacement.
        QTest::newRow("unknown field") << QStringList{"set", "@:0", "year=1950", "speed=1"} << 2 << "no field \"speed\"";
        QTest::newRow("bad value") << QStringList{"set", "@:0", "year=1950", "crew=x"} << 1 << "crew takes a number";
        QTest::newRow("refused code") << QStringList{"set", "@:0", "code=ABC"} << 1 << "four characters";
        QTest::newRow("row") << QStringList{"set", "@:0", "row_2=256"} << 1 << "0 to 255";
        QTest::newRow("unknown code") << QStringList{"set", "@:ZZZZ", "year=1"} << 2 << "no record of \"@\" has the code ZZZZ";
        QTest::newRow("shared code") << QStringList{"show", "@:DUPE"} << 2 << "@:1, @:2";
        QTest::newRow("no index") << QStringList{"set", "@:99", "year=1"} << 2 << "no record 99";
        QTest::newRow("bare fleet") << QStringList{"show", "@"} << 2 << "name one record as @:N";
        QTest::newRow("missing file") << QStringList{"show", "@.missing:1"} << 2 << "does not exist";
        QTest::newRow("not a fleet") << QStringList{"set", "@.text:1", "year=1"} << 2 << "is not a fleet file";
        QTest::newRow("bad json") << QStringList{"import", "@:1"} << 2 << "not one JSON object";
        QTest::newRow("unknown command") << QStringList{"frob", "@"} << 2 << "no command";
    }
    void refusalsNameTheFileAndWriteNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, says);
        QByteArray bytes = DemoFleet::demoFleet();
        // Records 1 and 2 both get the code DUPE, so "show @:DUPE" has two matching records to
        // list.
        for (int r : {1, 2})
            bytes.replace(4 + 216 * r + Record::kCodeOffset, 4, "DUPE");
        DemoFleet::writeFile(path("refuse.dat"), bytes);
        // A 300-byte file of x's, reached as "@.text", serves as a file that is no fleet.
        DemoFleet::writeFile(path("refuse.dat.text"), QByteArray(300, 'x'));
        // The substring replacement also turns "@.missing" and "@.text" into paths beside
        // refuse.dat.
        arguments.replaceInStrings("@", path("refuse.dat"));
        // "{" is the input for every row; only the import row reads it, and it is not a whole JSON
        // object.
        const CliResult result = kestrix(arguments, "{");
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(says.replace("@", path("refuse.dat")), Qt::CaseInsensitive), qPrintable(result.err));
        // && binds tighter than ||, so only the unknown command may leave the file name out; every
        // refusal writes exactly one line to err and nothing to out.
        QVERIFY((result.err.contains("refuse.dat") || status == 2 && arguments[0] == "frob") && result.err.count('\n') == 1 && result.out.isEmpty());
        QCOMPARE(bytesOf(path("refuse.dat")), bytes);
        // No refusal gets as far as making a backup.
        QVERIFY(!QFile::exists(path("refuse.dat.bak")));
    }

    void readOnlyFileIsRefused()
    {
        const QString fleet = demo("readonly.dat");
        QFile::setPermissions(fleet, QFile::ReadOwner);
        // File permissions do not bind root, so the refusal cannot be shown there.
        if (QFileInfo(fleet).isWritable())
            QSKIP("running as root: a read-only file is writable");
        const CliResult result = kestrix({"set", fleet + ":0", "year=1950"});
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.contains("readonly.dat\" is read-only"));
        QCOMPARE(bytesOf(fleet), DemoFleet::demoFleet());
        QVERIFY(!QFile::exists(fleet + ".bak"));
    }

    // The shell completion offers these names after `set`: they must be
    // the names show prints, all of them, in the same order.
    void fieldsAreTheNamesShowPrints()
    {
        const CliResult fields = kestrix({"--fields"});
        QCOMPARE(fields.status, 0);
        QStringList shown;
        // The field name is the first space-separated word of each line that show prints.
        for (const QString &line : kestrix({"show", demo("fields.dat") + ":0"}).out.split('\n', Qt::SkipEmptyParts))
            shown << line.section(' ', 0, 0);
        QCOMPARE(fields.out.split('\n', Qt::SkipEmptyParts), shown);
        QVERIFY(shown.contains("max_speed"));
    }
};

QTEST_GUILESS_MAIN(CliTest)
#include "test_cli.moc"
