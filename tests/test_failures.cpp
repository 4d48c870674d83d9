// Failures tell the truth and lose nothing: writes that stop part way (a
// file-size limit stands in for a full disk), special files, a stale edit
// box, a deselected aircraft.
#include "FileSizeLimit.h"
#include "SinglePlaneFiles.h"
#include "files/FleetFile.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class FailuresTest : public QObject
{
    Q_OBJECT
private slots:
    // A script saved again when the disk is full: a warning with the cause,
    // the maker stays open, the script already there stays whole.
    void scriptOnAFullDisk()
    {
        WindowHarness h;
        h.chooseRecord(2);
        h.click("Command2");
        h.click("Command4");
        const QString script = h.folder() + "/P-/109E.oaw";
        const QByteArray good = h.fileBytes(script);
        QVERIFY(good.size() > 300);
        h.click("Command2");
        h.dialogs.answer(QMessageBox::Ok);
        {
            const FileSizeLimit full(200);
            if (!full.set())
                QSKIP("no file-size limit can be set here");
            h.click("Command4");
        }
        QVERIFY(h.dialogs.seen.value(0).text.contains("File too large"));
        QVERIFY(h.find("Frame3")->isVisible());
        QCOMPARE(h.fileBytes(script), good);
    }

    // Save as a new file that cannot be written whole: absent, or the file
    // it would replace as it was; the message names the cause.
    void saveAsOnAFullDisk()
    {
        SinglePlaneHarness h;
        h.open(h.write("PLANE02.DAT", singlePlaneFile(planeRecord(2, 2))));
        const QByteArray old = singlePlaneFile(planeRecord(5, 5), QByteArray("\x01\0\0\0", 4), QByteArray(500, 'T'));
        h.write("PLANE05.DAT", old);
        h.clickItem("List1", 5);
        for (const QString &name : {QStringLiteral("PLANE05.DAT"), QStringLiteral("PLANE07.DAT")}) {
            h.dialogs.answerFile(h.path(name));
            if (name == QLatin1String("PLANE05.DAT")) {
                h.dialogs.answer(QMessageBox::Yes); // replace it?
                h.dialogs.answer(QMessageBox::Ok); // no backup: save anyway
            }
            h.dialogs.answer(QMessageBox::Ok);
            const FileSizeLimit full(100);
            if (!full.set())
                QSKIP("no file-size limit can be set here");
            h.click("Label22");
        }
        QVERIFY(h.dialogs.texts().last().contains("File too large"));
        QCOMPARE(h.fileBytes(h.path("PLANE05.DAT")), old);
        QVERIFY(!QFileInfo::exists(h.path("PLANE07.DAT")));
    }

    // An in-place write that stops part way puts the bytes back and says so.
    void inPlaceWriteStopsPartWay()
    {
        WindowHarness h;
        h.chooseRecord(2);
        h.typeInto("Text8", "1950");
        h.click("Command3"); // the run's backup is made
        const QByteArray saved = h.fileBytes();
        h.typeInto("Text3(3)", "123456");
        h.dialogs.answer(QMessageBox::Ok);
        {
            const FileSizeLimit full(FleetFile::recordPosition(2) + 30);
            if (!full.set())
                QSKIP("no file-size limit can be set here");
            h.click("Command3");
        }
        const QString message = h.dialogs.seen.value(0).text;
        QVERIFY2(message.contains("File too large") && message.contains("the file is as it was"), qPrintable(message));
        QCOMPARE(h.fileBytes(), saved);
        QVERIFY(h.dirty());
    }

    // Start-up reads the header and the codes of a huge sparse fleet only,
    // and refuses links to devices and pipes with a message.
    void hugeAndSpecialFleetFiles()
    {
        WindowHarness h(QByteArray(), WindowConfig::fleet(), QString());
        const QString fleet = h.folder() + "/planes.dat";
        QFile sparse(fleet);
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.write("\xff\xff", 2) == 2 && sparse.resize(2LL << 30));
        sparse.close();
        const long before = peakKilobytes();
        QVERIFY(h.window->startUp());
        QCOMPARE(h.listCount("List1"), 65535);
        QVERIFY(peakKilobytes() - before < 200 * 1024);

        QVERIFY(QFile::remove(fleet) && mkfifo(qPrintable(h.folder() + "/pipe"), 0600) == 0);
        for (const char *target : {"/dev/zero", "pipe"}) {
            QFile::remove(fleet);
            QVERIFY(QFile::link(QString::fromLatin1(target), fleet));
            h.dialogs.seen.clear();
            h.dialogs.answer(QMessageBox::Ok);
            QVERIFY(!h.window->startUp());
            QVERIFY(h.dialogs.seen.value(0).text.contains("is not a regular file"));
        }
    }

    // A value typed into the grid's box without Enter belongs to its record.
    void editBoxGoesWithTheRecord()
    {
        WindowHarness h;
        h.chooseRecord(1);
        h.clickGridRow(75);
        h.typeInto("Text4", "99");
        h.chooseRecord(2);
        QVERIFY(h.box("Text4")->isHidden());
        h.pressEnter("Text4");
        QCOMPARE(h.value(75), h.cell(75, 1));
        QVERIFY(!h.dirty());
    }

    // Ctrl+click cannot take the open aircraft away; saves and scripts use it.
    void deselectingTheOpenAircraft()
    {
        WindowHarness h;
        h.chooseRecord(3);
        h.clickItem("List1", 3, Qt::ControlModifier);
        QCOMPARE(h.listSelected("List1"), 3);
        h.clickGridRow(75);
        h.typeInto("Text4", "77");
        h.pressEnter("Text4");
        h.click("Command3");
        QCOMPARE(h.cell(75, 1), QStringLiteral("77"));
        h.click("Command2");
        QVERIFY(h.find("Frame3")->isVisible());
        QVERIFY(h.dialogs.seen.isEmpty());
    }
};

QTEST_MAIN(FailuresTest)
#include "test_failures.moc"
