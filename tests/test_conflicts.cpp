// The windows when another program changes the file while a record is
// open: the save asks before writing over the change, a change elsewhere in
// the fleet is kept, the status bar notices without a save, and what can
// refuse a save does so before the backup.
#include "CliRun.h"
#include "SinglePlaneFiles.h"

#include "record/FieldTable.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>

#include <sys/stat.h>

namespace {

const int kYearRow = FieldTable::find(u"year")->row;
const QString kSpeedBox = QStringLiteral("Text3(%1)").arg(FieldTable::find(u"max_speed")->box);

// A value of record index in a fleet file's bytes, as kestrix shows it.
QString shown(const QByteArray &fleet, int index, const QString &field)
{
    QTemporaryDir dir;
    DemoFleet::writeFile(dir.filePath("f.dat"), fleet);
    return kestrix({"show", dir.filePath("f.dat") + ":#" + QString::number(index)}).out.section("\n" + field + ' ', 1).section(QRegularExpression("[ \n]"), 0, 0);
}

} // namespace

class ConflictTest : public QObject
{
    Q_OBJECT
private slots:
    // Between load and save another program sets a year (of the open record,
    // of another one) or drops record 0; a save of the open record's max
    // speed asks only when its own bytes changed, and each answer does what it says.
    void changeOnDiskBetweenLoadAndSave_data()
    {
        QTest::addColumn<int>("changed"); // the record whose year changes; -1: record 0 dropped
        QTest::addColumn<int>("button");  // the answer; 0: no question
        QTest::newRow("Overwrite") << 1 << int(QMessageBox::Save);
        QTest::newRow("Reload") << 1 << int(QMessageBox::Reset);
        QTest::newRow("Cancel") << 1 << int(QMessageBox::Cancel);
        QTest::newRow("another record") << 2 << 0;
        QTest::newRow("shifted fleet") << -1 << int(QMessageBox::Cancel);
    }
    void changeOnDiskBetweenLoadAndSave()
    {
        QFETCH(int, changed);
        QFETCH(int, button);
        WindowHarness h;
        h.chooseRecord(1);
        const QString oldYear = shown(h.fileBytes(), 1, "year");
        h.paste(kSpeedBox, "33333");
        if (changed >= 0)
            QCOMPARE(kestrix({"set", h.fleetPath() + ":" + QString::number(changed), "year=1950", "--no-backup"}).status, 0);
        else
            DemoFleet::writeFile(h.fleetPath(), h.fileBytes().remove(4, 216).replace(0, 1, QByteArray(1, char(h.fileBytes()[0] - 1))));
        const QByteArray theirs = h.fileBytes();
        if (button)
            h.dialogs.answer(QMessageBox::StandardButton(button));
        h.click("Command3");
        QVERIFY(h.dialogs.unexpected.isEmpty() && h.dialogs.seen.size() == (button ? 1 : 0));
        if (button)
            QCOMPARE(h.dialogs.seen.first().text, QString("planes.dat was changed by another program since this "
                                                          "record was loaded. Overwrite it with your edits?"));
        if (button == QMessageBox::Save || !button) { // the working bytes, as a save writes them
            QVERIFY(shown(h.fileBytes(), 1, "max_speed") == "33333" && !h.dirty());
            QCOMPARE(shown(h.fileBytes(), 1, "year"), oldYear);
            QVERIFY(button || shown(h.fileBytes(), 2, "year") == "1950"); // both changes kept
        } else {
            QCOMPARE(h.fileBytes(), theirs); // nothing written
            QCOMPARE(h.dirty(), button == QMessageBox::Cancel);
            QCOMPARE(h.box(kSpeedBox)->text().trimmed() == "33333", button == QMessageBox::Cancel);
            QVERIFY(button != QMessageBox::Reset || h.value(kYearRow).toInt() + 256 * h.value(kYearRow + 1).toInt() == 1950);
        }
    }

    // Without a save: the status bar says so and offers to read the record again.
    void statusBarNoticesAChange()
    {
        WindowHarness h;
        h.chooseRecord(1);
        QLabel *notice = h.find<QLabel>("statusFileChanged");
        QVERIFY(notice && !notice->isVisible());
        QCOMPARE(kestrix({"set", h.fleetPath() + ":1", "year=1950", "--no-backup"}).status, 0);
        QTRY_VERIFY(notice->isVisible());
        QVERIFY(notice->text().contains("planes.dat was changed by another program"));
        h.click("reloadFromDisk");
        QCOMPARE(h.value(kYearRow).toInt() + 256 * h.value(kYearRow + 1).toInt(), 1950);
        QVERIFY(!notice->isVisible());
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // T6: a shortened file is refused before the backup is written.
    void refusedSaveTouchesNoFile()
    {
        WindowHarness h;
        DemoFleet::writeFile(h.fleetPath() + ".bak", "the good backup");
        h.chooseRecord(5);
        h.paste(kSpeedBox, "33333");
        QFile::resize(h.fleetPath(), 1000);
        h.dialogs.answer(QMessageBox::Ok);
        h.click("Command3");
        QVERIFY(h.dialogs.seen.size() == 1 && h.dialogs.seen.first().text.contains("shorter"));
        QCOMPARE(h.fileBytes(h.fleetPath() + ".bak"), QByteArray("the good backup"));
        QVERIFY(h.find("Command3")->isEnabled() && h.dirty());
    }

    // T8, T5: a file that promises far more than it holds is asked about
    // first (OK lists what fits); a named pipe is refused by its name.
    void fileNamedIsTheOneOpenedOrRefused()
    {
        QTemporaryDir dir;
        DemoFleet::writeFile(dir.filePath("planes.dat"), DemoFleet::demoFleet());
        DemoFleet::writeFile(dir.filePath("pic.png"), DemoFleet::fleetBytes(demoRecords().first(2), 200));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("myfleet.dat")).constData(), 0600), 0);
        DialogAnswerer dialogs;
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::Ok);
        KestrixWindow picture(WindowConfig::fleet()), pipe(WindowConfig::fleet());
        QVERIFY(picture.startUp(dir.filePath("pic.png")) && !pipe.startUp(dir.filePath("myfleet.dat")));
        QCOMPARE(dialogs.texts().value(0), QString("pic.png does not look like a fleet file: it promises 200 "
                                                   "aircraft, but only 2 lie in it. Open it anyway?"));
        QCOMPARE(picture.findChild<QAbstractItemView *>("List1")->model()->rowCount(), 2);
        QVERIFY2(dialogs.texts().value(1).contains("myfleet.dat\" is not a regular file"), qPrintable(dialogs.texts().value(1)));
    }

    // T11: after "--" every argument is a path, even "--version".
    void doubleDashEndsTheOptions()
    {
        QProcess z3;
        z3.start(QStringLiteral(KESTRIX_PROGRAM_DIR "/Kestrix2010Z3"), {"--", "--version"});
        QVERIFY(z3.waitForFinished(20000));
        QCOMPARE(z3.exitCode(), 2);
        QVERIFY(QString::fromLocal8Bit(z3.readAllStandardError()).contains("--version: no such file"));
    }

    // T7: after a save under a new name the status line says where the edits went.
    void saveAsTellsWhereTheEditsWent()
    {
        SinglePlaneHarness h;
        const QString seven = h.write("PLANE07.DAT", singlePlaneFile(planeRecord(4, 7)));
        h.open(seven);
        h.editByte(76, 5);
        h.clickItem("List1", 5);
        h.dialogs.answerFile(h.path("PLANE05.DAT"));
        h.click("Label22");
        const QString line = h.label("statusFile")->text();
        QVERIFY2(line.contains("saved to PLANE05.DAT") && line.contains("PLANE07.DAT differs"), qPrintable(line));
    }
};

QTEST_MAIN(ConflictTest)
#include "test_conflicts.moc"
