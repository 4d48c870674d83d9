// The windows when another program changes the file while a record is
// open: the save asks before writing over the change, a change elsewhere in
// the fleet is kept, the status bar notices without a save, and what can
// refuse a save does so before the backup.
#include "CliRun.h"
#include "SinglePlaneFiles.h"

#include "record/FieldTable.h"

#include <QStatusBar>

#include <sys/stat.h>

namespace {

const int kYearRow = FieldTable::find(u"year")->row;
const int kSpeedRow = FieldTable::find(u"max_speed")->row;
const QString kSpeedBox = QStringLiteral("Text3(%1)").arg(FieldTable::find(u"max_speed")->box);

QByteArray recordAt(const QByteArray &file, int index)
{
    return file.mid(4 + 216 * index, 168);
}

int word(const QByteArray &record, int row)
{
    return quint8(record[row - 1]) + 256 * quint8(record[row]);
}

qint32 int32At(const QByteArray &record, int row)
{
    qint32 value = 0;
    for (int k = 3; k >= 0; --k)
        value = value * 256 + quint8(record[row - 1 + k]);
    return value;
}

} // namespace

class ConflictTest : public QObject
{
    Q_OBJECT
private slots:
    // Another program sets the year of the open record; the window's save of
    // its max speed asks, and each answer does what it says.
    void changeToTheOpenRecordIsAsked_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("Overwrite") << int(QMessageBox::Save);
        QTest::newRow("Reload") << int(QMessageBox::Reset);
        QTest::newRow("Cancel") << int(QMessageBox::Cancel);
    }
    void changeToTheOpenRecordIsAsked()
    {
        QFETCH(int, button);
        WindowHarness h;
        h.chooseRecord(1);
        const int oldYear = word(recordAt(h.fileBytes(), 1), kYearRow);
        h.paste(kSpeedBox, "33333");
        QCOMPARE(kestrix({"set", h.fleetPath() + ":1", "year=1950", "--no-backup"}).status, 0);
        const QByteArray theirs = h.fileBytes();

        h.dialogs.answer(QMessageBox::StandardButton(button));
        h.click("Command3");
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen.first().text, QString("planes.dat was changed by another program since this "
                                                      "record was loaded. Overwrite it with your edits?"));
        const QByteArray record = recordAt(h.fileBytes(), 1);
        if (button == QMessageBox::Save) { // the working bytes, as a save writes them
            QCOMPARE(word(record, kYearRow), oldYear);
            QCOMPARE(int32At(record, kSpeedRow), 33333);
            QVERIFY(!h.dirty());
        } else {
            QCOMPARE(h.fileBytes(), theirs); // nothing written
            QCOMPARE(h.dirty(), button == QMessageBox::Cancel);
            QCOMPARE(h.box(kSpeedBox)->text().trimmed() == "33333", button == QMessageBox::Cancel);
            if (button == QMessageBox::Reset) // read again: their year
                QCOMPARE(h.value(kYearRow).toInt() + 256 * h.value(kYearRow + 1).toInt(), 1950);
        }
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // Two people editing different aircraft of one fleet keep both changes.
    void changeToAnotherRecordIsKept()
    {
        WindowHarness h;
        h.chooseRecord(1);
        h.paste(kSpeedBox, "33333");
        QCOMPARE(kestrix({"set", h.fleetPath() + ":2", "year=1950", "--no-backup"}).status, 0);
        h.click("Command3");
        QVERIFY(h.dialogs.seen.isEmpty());
        QCOMPARE(int32At(recordAt(h.fileBytes(), 1), kSpeedRow), 33333);
        QCOMPARE(word(recordAt(h.fileBytes(), 2), kYearRow), 1950);
    }

    // Another program drops record 0: the open record's place now holds the
    // next one, which a save must not overwrite blind.
    void shiftedFleetIsNeverWrittenBlind()
    {
        WindowHarness h;
        h.chooseRecord(1);
        h.paste(kSpeedBox, "33333");
        QByteArray shifted = h.fileBytes();
        shifted.remove(4, 216);
        shifted[0] = char(shifted[0] - 1);
        DemoFleet::writeFile(h.fleetPath(), shifted);
        h.dialogs.answer(QMessageBox::Cancel);
        h.click("Command3");
        QCOMPARE(h.dialogs.seen.size(), 1);
        QVERIFY(h.dialogs.seen.first().text.contains("changed by another program"));
        QCOMPARE(h.fileBytes(), shifted);
        QVERIFY(h.dirty());
    }

    // Without a save: the status bar says so and offers to read the record again.
    void statusBarNoticesAChange()
    {
        WindowHarness h;
        h.chooseRecord(1);
        QVERIFY(!h.find<QLabel>("statusFileChanged")->isVisible());
        QCOMPARE(kestrix({"set", h.fleetPath() + ":1", "year=1950", "--no-backup"}).status, 0);
        QTRY_VERIFY(h.find<QLabel>("statusFileChanged")->isVisible());
        QVERIFY(h.label("statusFileChanged")->text().contains("planes.dat was changed by another program"));
        h.click("reloadFromDisk");
        QCOMPARE(h.value(kYearRow).toInt() + 256 * h.value(kYearRow + 1).toInt(), 1950);
        QVERIFY(!h.find<QLabel>("statusFileChanged")->isVisible());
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

    // T3: the window's backup replaces a link, never writes through it.
    void backupReplacesALink()
    {
        WindowHarness h;
        DemoFleet::writeFile(h.folder() + "/notes.txt", "my notes");
        QVERIFY(QFile::link(h.folder() + "/notes.txt", h.fleetPath() + ".bak"));
        const QByteArray before = h.fileBytes();
        h.chooseRecord(1);
        h.paste(kSpeedBox, "33333");
        h.click("Command3");
        QCOMPARE(h.fileBytes(h.folder() + "/notes.txt"), QByteArray("my notes"));
        QVERIFY(!QFileInfo(h.fleetPath() + ".bak").isSymLink());
        QCOMPARE(h.fileBytes(h.fleetPath() + ".bak"), before);
    }

    // T8: a file that promises far more than it holds is asked about first; OK lists what fits.
    void notAFleetFileIsAskedAbout()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath("pic.png");
        QByteArray bytes = DemoFleet::fleetBytes(demoRecords().first(2), 200);
        DemoFleet::writeFile(picture, bytes);
        DialogAnswerer dialogs;
        dialogs.answer(QMessageBox::Ok);
        KestrixWindow window(WindowConfig::fleet());
        QVERIFY(window.startUp(picture));
        QCOMPARE(dialogs.seen.size(), 1);
        QCOMPARE(dialogs.seen.first().text, QString("pic.png does not look like a fleet file: it promises 200 "
                                                    "aircraft, but only 2 lie in it. Open it anyway?"));
        QCOMPARE(window.findChild<QAbstractItemView *>("List1")->model()->rowCount(), 2);
    }

    // T5: the file named is the one opened or refused, even a pipe.
    void namedPipeIsRefusedByName()
    {
        QTemporaryDir dir;
        DemoFleet::writeFile(dir.filePath("planes.dat"), DemoFleet::demoFleet());
        const QString pipe = dir.filePath("myfleet.dat");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        DialogAnswerer dialogs;
        dialogs.answer(QMessageBox::Ok);
        KestrixWindow window(WindowConfig::fleet());
        QVERIFY(!window.startUp(pipe));
        QCOMPARE(dialogs.seen.size(), 1);
        QVERIFY2(dialogs.seen.first().text.contains("myfleet.dat\" is not a regular file"),
                 qPrintable(dialogs.seen.first().text));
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
