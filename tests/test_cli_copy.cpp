// kestrix copy: the same bytes as the window's "Copy Record From…" for the
// same records, new plane files numbered from their name, and refusals that
// write nothing.
#include "CliRun.h"
#include "WindowHarness.h"
#include "files/FleetFile.h"
#include "files/SinglePlaneFile.h"

#include <QAction>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace {

// Random bytes, so that flag pairs with both bits set and odd codes are copied too.
QByteArray randomFleet(QRandomGenerator &random)
{
    QList<QByteArray> records;
    for (int i = 0; i < 12; ++i) {
        QByteArray record(Record::kRecordLength, '\0');
        for (char &byte : record)
            byte = char(random.bounded(256));
        records.append(record);
    }
    return DemoFleet::fleetBytes(records);
}

QString at(const QString &path, int index)
{
    return QStringLiteral("%1:%2").arg(path).arg(index);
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
        const QByteArray sources = randomFleet(random), destinations = randomFleet(random);
        WindowHarness h(destinations);
        const QString sourcePath = h.folder() + "/sources.dat", cliPath = h.folder() + "/cli.dat";
        QVERIFY(DemoFleet::writeFile(sourcePath, sources) && DemoFleet::writeFile(cliPath, destinations));
        for (int k = 0; k < 8; ++k) {
            const int from = random.bounded(12), to = random.bounded(12);
            h.chooseRecord(to);
            h.dialogs.answerFile(sourcePath);
            h.dialogs.answerRecord(from);
            h.find<QAction>("actionCopyRecordFrom")->trigger();
            h.click("Command3");
            QCOMPARE(kestrix({"copy", at(sourcePath, from), at(cliPath, to), "--no-backup"}).status, 0);
            QCOMPARE(bytesOf(cliPath), h.fileBytes());
        }
        QVERIFY(h.dialogs.unexpected.isEmpty() && h.fileBytes() != destinations);
    }

    // A new PLANE07.DAT takes its number from its name. A short file, a
    // pipe, an unknown code, a new file with no plane number or one that is
    // no byte are refused, and nothing is written.
    void newPlaneFilesAndRefusals()
    {
        QTemporaryDir dir;
        const QString fleet = dir.filePath("planes.dat"), shortFile = dir.filePath("short.dat");
        const QString pipe = dir.filePath("pipe.dat"), fresh = dir.filePath("new.dat");
        QVERIFY(DemoFleet::writeFile(fleet, DemoFleet::demoFleet()) && DemoFleet::writeFile(shortFile, QByteArray(100, 1)));
        QCOMPARE(mkfifo(qPrintable(pipe), 0600), 0);
        const struct {
            QStringList arguments;
            int status;
            const char *says;
        } cases[] = {
            {{shortFile, at(fleet, 1)}, 2, "100 bytes"},
            {{pipe, at(fleet, 1)}, 2, "not a regular file"},
            {{at(fleet, 1), pipe}, 2, "not a regular file"},
            {{fleet + ":XXXX", at(fleet, 1)}, 2, "No record"},
            {{at(fleet, 1), fresh}, 2, "--plane-number"},
            {{at(fleet, 1), fresh, "--plane-number", "300"}, 1, "0 to 255"},
            {{at(fleet, 1), at(fleet, 2), "--plane-number", "3"}, 2, "new plane file only"},
        };
        for (const auto &refused : cases) {
            const CliResult result = kestrix(QStringList{"copy"} + refused.arguments);
            QCOMPARE(result.status, refused.status);
            QVERIFY2(result.err.contains(refused.says), qPrintable(result.err));
        }
        QCOMPARE(bytesOf(fleet), DemoFleet::demoFleet());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), 3);
        const CliResult made = kestrix({"copy", fleet + ":109E", dir.filePath("PLANE07.DAT")});
        QVERIFY2(made.status == 0 && made.out.contains("109E max_speed: 0 -> "), qPrintable(made.out));
        const QByteArray source = DemoFleet::demoFleet().mid(FleetFile::recordPosition(2), Record::kKnownLength);
        QCOMPARE(bytesOf(dir.filePath("PLANE07.DAT")), SinglePlaneFile::newFileHead(7) + source.mid(1));
    }
};

QTEST_MAIN(CliCopyTest)
#include "test_cli_copy.moc"
