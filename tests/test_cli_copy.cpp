// kestrix copy: the same bytes as the window's "Copy Record From…" for the
// same records, new plane files named by their number, and refusals that
// write nothing.
#include "CliRun.h"
#include "WindowHarness.h"
#include "files/FleetFile.h"
#include "files/SinglePlaneFile.h"

#include <QAction>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace {

// A fleet of random bytes, codes included, so that flag pairs with both
// bits set and every other odd value are copied too.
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

void answerRecord(DialogAnswerer &dialogs, int index)
{
    dialogs.answerWith([index](QWidget *modal) {
        auto *list = modal->findChild<QListWidget *>(QStringLiteral("RecordList"));
        list->setCurrentRow(index);
        qobject_cast<QDialog *>(modal)->accept();
    });
}

} // namespace

class CliCopyTest : public QObject
{
    Q_OBJECT
private slots:
    // Random records copied by the window (then saved) and by kestrix copy
    // into two copies of one fleet leave the two files equal.
    void sameBytesAsTheWindow()
    {
        QRandomGenerator random(22);
        const QByteArray sources = randomFleet(random, 12), destinations = randomFleet(random, 12);
        WindowHarness h(destinations);
        const QString sourcePath = h.folder() + "/sources.dat", cliPath = h.folder() + "/cli.dat";
        QVERIFY(DemoFleet::writeFile(sourcePath, sources) && DemoFleet::writeFile(cliPath, destinations));
        for (int k = 0; k < 8; ++k) {
            const int from = random.bounded(12), to = random.bounded(12);
            h.chooseRecord(to);
            h.dialogs.answerFile(sourcePath);
            answerRecord(h.dialogs, from);
            h.find<QAction>("actionCopyRecordFrom")->trigger();
            h.click("Command3");
            QVERIFY(h.dialogs.unexpected.isEmpty());
            const CliResult copied = kestrix({"copy", QStringLiteral("%1:%2").arg(sourcePath).arg(from),
                                              QStringLiteral("%1:%2").arg(cliPath).arg(to), "--no-backup"});
            QCOMPARE(copied.status, 0);
            QCOMPARE(bytesOf(cliPath), h.fileBytes());
        }
        QVERIFY(h.fileBytes() != destinations);
    }

    // Fleet -> new plane file -> fleet: the plane file takes its number from
    // its name, the fleet record keeps row 1 and its bytes after row 168.
    void roundTripThroughANewPlaneFile()
    {
        QTemporaryDir dir;
        const QString fleet = dir.filePath("planes.dat"), other = dir.filePath("other.dat");
        const QString plane = dir.filePath("PLANE07.DAT");
        const QByteArray demo = DemoFleet::demoFleet();
        QByteArray target = demo;
        target[FleetFile::recordPosition(3)] = char(77);
        target[FleetFile::recordPosition(3) + 200] = char(0x5A);
        QVERIFY(DemoFleet::writeFile(fleet, demo) && DemoFleet::writeFile(other, target));

        const CliResult dry = kestrix({"copy", fleet + ":109E", plane, "--dry-run"});
        QCOMPARE(dry.status, 0);
        QVERIFY2(dry.out.contains("109E max_speed: 0 -> "), qPrintable(dry.out));
        QVERIFY(!QFileInfo::exists(plane));

        const CliResult made = kestrix({"copy", fleet + ":109E", plane});
        QCOMPARE(made.status, 0);
        QCOMPARE(made.out, dry.out);
        const QByteArray source = demo.mid(FleetFile::recordPosition(2), Record::kKnownLength);
        QCOMPARE(bytesOf(plane), SinglePlaneFile::newFileHead(7) + source.mid(1));

        const CliResult back = kestrix({"copy", plane, other + ":3"});
        QCOMPARE(back.status, 0);
        QByteArray expected = target;
        expected.replace(FleetFile::recordPosition(3) + 1, Record::kKnownLength - 1, source.mid(1));
        QCOMPARE(bytesOf(other), expected);
        QCOMPARE(bytesOf(other + ".bak"), target);
        QCOMPARE(kestrix({"copy", plane, other + ":3"}).out, QString()); // nothing left to change
    }

    // Refused: a short file, a pipe, an unknown code, a new file with no
    // plane number, a plane number that is no byte. Nothing is written.
    void refusals()
    {
        QTemporaryDir dir;
        const QString fleet = dir.filePath("planes.dat"), shortFile = dir.filePath("short.dat");
        const QString pipe = dir.filePath("pipe.dat");
        QVERIFY(DemoFleet::writeFile(fleet, DemoFleet::demoFleet()) && DemoFleet::writeFile(shortFile, QByteArray(100, 1)));
        QCOMPARE(mkfifo(qPrintable(pipe), 0600), 0);
        const struct {
            QStringList arguments;
            int status;
            const char *says;
        } cases[] = {
            {{shortFile, fleet + ":1"}, 2, "100 bytes"},
            {{pipe, fleet + ":1"}, 2, "not a regular file"},
            {{fleet + ":1", pipe}, 2, "not a regular file"},
            {{fleet + ":XXXX", fleet + ":1"}, 2, "No record"},
            {{fleet + ":1", dir.filePath("new.dat")}, 2, "--plane-number"},
            {{fleet + ":1", dir.filePath("new.txt")}, 2, "only plane files"},
            {{fleet + ":1", dir.filePath("new.dat"), "--plane-number", "300"}, 1, "0 to 255"},
            {{fleet + ":1", fleet + ":2", "--plane-number", "3"}, 2, "new plane file only"},
        };
        for (const auto &refused : cases) {
            const CliResult result = kestrix(QStringList{"copy"} + refused.arguments);
            QCOMPARE(result.status, refused.status);
            QVERIFY2(result.err.contains(refused.says), qPrintable(result.err));
        }
        QCOMPARE(bytesOf(fleet), DemoFleet::demoFleet());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 3);
    }
};

QTEST_MAIN(CliCopyTest)
#include "test_cli_copy.moc"
