// kestrix diff --patch, apply and textconv on disk: a patch of random
// fleets turns one into the other and back, byte for byte; a conflict or a
// bad patch writes nothing; a second apply changes nothing.
#include "CliRun.h"

#include "demo/DemoFleet.h"
#include "record/RecordLayout.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every byte of each full-length record is random, including the bytes past the known part.
QByteArray randomFleet(QRandomGenerator &random, int count)
{
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i) {
        QByteArray record(Record::kRecordLength, '\0');
        for (char &byte : record)
            byte = char(random.bounded(256));
        records.append(record);
    }
    return DemoFleet::fleetBytes(records);
}

// Another version of the fleet: some of the 168 known bytes of some records changed.
QByteArray edited(QByteArray fleet, QRandomGenerator &random, int count)
{
    // One to 19 edits, each inside the first kKnownLength bytes of a random record; an edit may
    // hit a byte already edited.
    for (int edits = random.bounded(1, 20); edits > 0; --edits)
        fleet[4 + 216 * random.bounded(count) + random.bounded(Record::kKnownLength)] = char(random.bounded(256));
    return fleet;
}

// Byte offset of a 1-based row: at(2, 1) = 4 + 432 + 0 = 436.
qint64 at(int record, int row)
{
    return 4 + 216 * record + row - 1;
}

} // namespace

class CliPatchTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        DemoFleet::writeFile(path(name), bytes);
        return path(name);
    }

private slots:
    void randomFleetsThereAndBack()
    {
        QRandomGenerator random(777);
        for (int round = 0; round < 40; ++round) {
            const QByteArray a = randomFleet(random, 8), b = edited(a, random, 8);
            // diff exits 1 when the two fleets differ.
            const CliResult diff = kestrix({"diff", write("a.dat", a), write("b.dat", b), "--patch"});
            QCOMPARE(diff.status, 1);
            write("mod.json", diff.out.toUtf8());
            const QString target = write("target.dat", a);
            // Removing the backup left by the previous round makes the check below see this
            // apply's own backup.
            QFile::remove(target + ".bak");
            const CliResult apply = kestrix({"apply", path("mod.json"), target});
            QVERIFY2(apply.status == 0, qPrintable(apply.err));
            QVERIFY2(bytesOf(target) == b, qPrintable(diff.out));
            QCOMPARE(bytesOf(target + ".bak"), a);
            // Applying again finds every field already at its target, writes nothing and still
            // exits 0.
            const CliResult twice = kestrix({"apply", path("mod.json"), target});
            QCOMPARE(twice.status, 0);
            QVERIFY(twice.out.contains("the patch is already applied; nothing was written."));
            // --reverse takes the changed fields from their to values back to their from values.
            QCOMPARE(kestrix({"apply", path("mod.json"), target, "--reverse"}).status, 0);
            QCOMPARE(bytesOf(target), a);
            QCOMPARE(bytesOf(target + ".bak"), a); // the backup from before the first apply is kept
        }
    }

    // The patch from a to b changes three fields; c changes two of them another way, so two
    // conflicts are found while the plane number change would still fit.
    void conflictWritesNothingAndListsEveryOne()
    {
        const QByteArray a = DemoFleet::demoFleet();
        QByteArray b = a, c = a;
        b[at(2, Record::kYearRow)] = char(b[at(2, Record::kYearRow)] + 1);  // 109E year
        b[at(1, Record::kCrewRow)] = char(b[at(1, Record::kCrewRow)] + 1);  // HURI crew
        b[at(0, Record::kPlaneNumberRow)] = char(40);                      // SP1A plane number
        c[at(2, Record::kYearRow)] = char(c[at(2, Record::kYearRow)] + 2);  // another modder's 109E year
        c[at(1, Record::kCrewRow)] = char(c[at(1, Record::kCrewRow)] + 3);  // and HURI crew
        write("mod.json", kestrix({"diff", write("a.dat", a), write("b.dat", b), "--patch"}).out.toUtf8());
        const QString target = write("c.dat", c);
        // Both without and with --dry-run: exit 1, nothing on out, one err line per conflict and a
        // summary, and neither the file nor a backup is written.
        for (const QStringList &extra : {QStringList{}, QStringList{"--dry-run"}}) {
            const CliResult apply = kestrix(QStringList{"apply", path("mod.json"), target} + extra);
            QCOMPARE(apply.status, 1);
            QCOMPARE(apply.out, QString());
            QVERIFY2(apply.err.contains("kestrix: conflict: HURI crew: 1 -> 2, but record 1 of "), qPrintable(apply.err));
            QVERIFY(apply.err.contains("kestrix: conflict: 109E year: 1939 -> 1940, but record 2 of "));
            QVERIFY(apply.err.endsWith("2 conflicts in " + target + "; nothing was written.\n"));
            QCOMPARE(bytesOf(target), c);
            QVERIFY(!QFile::exists(target + ".bak"));
        }
        // Without the conflicting records, exactly the change that fits.
        c[at(2, Record::kYearRow)] = a[at(2, Record::kYearRow)];
        c[at(1, Record::kCrewRow)] = b[at(1, Record::kCrewRow)];
        // With 109E's year back at a's value the patch fits it, and HURI's crew at b's value
        // counts as already applied.
        write("c.dat", c);
        const CliResult dry = kestrix({"apply", path("mod.json"), target, "--dry-run"});
        // The dry run lists only the two changes still to make, not HURI's crew.
        QCOMPARE(dry.out, QString("SP1A plane_number: 0 -> 40\n109E year: 1939 -> 1940\n"));
        QCOMPARE(bytesOf(target), c);
        const CliResult apply = kestrix({"apply", path("mod.json"), target, "--no-backup"});
        // The summary counts the fields written, the records they lie in, and the field already
        // applied.
        QCOMPARE(apply.out, QString("%1: 2 fields of 2 records changed; 1 field already applied.\n").arg(target));
        QByteArray expected = c;
        expected[at(0, Record::kPlaneNumberRow)] = char(40);
        expected[at(2, Record::kYearRow)] = b[at(2, Record::kYearRow)];
        QCOMPARE(bytesOf(target), expected);
    }

    void singlePlaneFilesAndRecords()
    {
        const QByteArray fleet = DemoFleet::demoFleet();
        // A single plane file: a 4-byte head and the 168 known bytes of demo record 2, which start
        // at at(2, 1) = 436.
        const QByteArray plane = QByteArray("\x01\0\0\0", 4) + fleet.mid(at(2, 1), 168);
        QByteArray faster = plane;
        // In a plane file row R sits at 4 + R − 1, with no record stride.
        faster[4 + Record::performanceRow(3) - 1] = char(0x77);
        const CliResult diff = kestrix({"diff", write("PLANE01.DAT", plane), write("PLANE02.DAT", faster), "--patch"});
        // The patch records the code and index 0, the record's place in the plane file.
        QVERIFY(diff.out.contains("\"code\": \"109E\",\n            \"index\": 0,"));
        write("mod.json", diff.out.toUtf8());
        // Made from a plane file, applied to a fleet: the record is found by its code.
        const QString target = write("fleet.dat", fleet);
        QCOMPARE(kestrix({"apply", path("mod.json"), target, "--no-backup"}).status, 0);
        QByteArray expected = fleet;
        expected[at(2, Record::performanceRow(3))] = char(0x77);
        QCOMPARE(bytesOf(target), expected);
        // Naming record 2 both by code and as #2 compares it with itself, so the patch holds no
        // records.
        QCOMPARE(kestrix({"diff", target + ":109E", path("fleet.dat") + ":#2", "--patch"}).out,
                 QString("{\n    \"kestrix-patch\": 1,\n    \"records\": []\n}\n"));
    }

    void badPatchesAreFileErrors()
    {
        const QString target = write("fleet.dat", DemoFleet::demoFleet());
        // Each bad patch must exit 2 with a message naming why, and the target must stay
        // untouched.
        const QList<QPair<QByteArray, QString>> cases{
            {"not json at all", "is no patch kestrix can apply: it is not JSON"},
            {"{\"kestrix-patch\": 9, \"records\": []}", "format 9"},
            {"{\"kestrix-patch\": 1, \"records\": [{\"code\": \"109E\", \"fields\": {\"speed\": {\"from\": 1, \"to\": 2}}}]}",
             "there is no field \"speed\""},
        };
        for (const auto &[text, error] : cases) {
            const CliResult apply = kestrix({"apply", write("bad.json", text), target});
            QCOMPARE(apply.status, 2);
            QVERIFY2(apply.err.contains(error), qPrintable(apply.err));
        }
        QCOMPARE(bytesOf(target), DemoFleet::demoFleet());
        QCOMPARE(kestrix({"apply", path("missing.json"), target}).status, 2);
        // The second fleet is cut to three whole records, and diff refuses it.
        QCOMPARE(kestrix({"diff", target, write("short.dat", DemoFleet::demoFleet().first(4 + 216 * 3)), "--patch"}).status, 2);
        // --patch is no option of apply, so the command is refused.
        QCOMPARE(kestrix({"apply", path("bad.json"), target, "--patch"}).status, 2);
    }

    void textconvIsOneFieldALine()
    {
        const CliResult text = kestrix({"textconv", write("fleet.dat", DemoFleet::demoFleet())});
        QCOMPARE(text.status, 0);
        const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.contains("109E max_speed 34800"));
        QVERIFY(lines.contains("109E code 109E"));
        QVERIFY(lines.contains("SP1A row_2 0"));
        // The line count must be a whole multiple of the number of demo planes.
        QCOMPARE(lines.size() % DemoFleet::planes().size(), 0);
    }
};

QTEST_GUILESS_MAIN(CliPatchTest)
#include "test_cli_patch.moc"
