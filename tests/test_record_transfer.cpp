// Records moving between files through both windows' menus: row 1 and the
// bytes after row 168 stay with the destination, rows 2..168 arrive as
// stored, an import is one undo step, an export is whole or not at all.
#include "CliRun.h"
#include "FileSizeLimit.h"
#include "SinglePlaneFiles.h"
#include "files/FleetFile.h"
#include "files/SinglePlaneFile.h"

#include <QAction>

#include <sys/stat.h>

namespace {

constexpr int kCopied = Record::kKnownLength - 1; // rows 2..168

// The demo fleet with plane numbers 100 + i and other bytes after row 168.
QByteArray otherFleet()
{
    QList<QByteArray> records = demoRecords();
    for (int i = 0; i < records.size(); ++i) {
        setRow(records[i], Record::kPlaneNumberRow, 100 + i);
        records[i].replace(Record::kKnownLength, 48, QByteArray(48, char(0xE0 + i)));
    }
    return DemoFleet::fleetBytes(records);
}

void trigger(WindowHarness &h, const char *action)
{
    h.find<QAction>(QString::fromLatin1(action))->trigger();
}

// The open record's working rows as the bytes a save writes.
QByteArray workingRows(const WindowHarness &h)
{
    return h.window->document().bytesToSave(h.window->shownRecord().id()).bytes;
}

} // namespace

class RecordTransferTest : public QObject
{
    Q_OBJECT
private slots:
    // KestrixFPD writes record 2 as PLANE09.DAT; Kestrix 2010Z3 opens it and
    // writes it into record 5 of another fleet, which keeps row 1 and its tail.
    void fleetToPlaneFileToFleet()
    {
        QTemporaryDir shared;
        const QString plane = shared.filePath("PLANE09.DAT"), fleet = shared.filePath("other.dat");
        {
            WindowHarness h;
            h.chooseRecord(2);
            h.dialogs.answerFile(plane);
            trigger(h, "actionExportPlaneFile");
            QVERIFY(h.dialogs.unexpected.isEmpty());
        }
        const QByteArray source = DemoFleet::demoFleet().mid(FleetFile::recordPosition(2)), before = otherFleet();
        QCOMPARE(bytesOf(plane), SinglePlaneFile::newFileHead(9) + source.mid(1, kCopied));
        QVERIFY(DemoFleet::writeFile(fleet, before));

        SinglePlaneHarness h;
        h.open(plane);
        h.dialogs.answerFile(fleet);
        h.dialogs.answerRecord(5);
        h.dialogs.answer(QMessageBox::Ok);
        trigger(h, "actionExportToFleet");
        QVERIFY(h.dialogs.unexpected.isEmpty());
        const QString said = h.dialogs.texts().join('|');
        QVERIFY2(said.contains("Record 5") && said.contains("other.dat") && said.contains("105"), qPrintable(said));
        QByteArray expected = before;
        expected.replace(FleetFile::recordPosition(5) + 1, kCopied, source.mid(1, kCopied));
        QCOMPARE(bytesOf(fleet), expected);
        QCOMPARE(bytesOf(fleet + ".bak"), before);
    }

    // Rows 2..168 as the plane file stores them (both bits of a flag pair
    // too) in one undo step; the save writes them beside row 1 and the tail.
    void importIsOneUndoStep()
    {
        WindowHarness h;
        h.chooseRecord(3);
        const QByteArray before = workingRows(h);
        QByteArray source = planeRecord(7, 44);
        setRow(source, Record::kFlagRow1, 0xFF);
        QVERIFY(DemoFleet::writeFile(h.folder() + "/PLANE44.DAT", singlePlaneFile(source)));
        h.dialogs.answerFile(h.folder() + "/PLANE44.DAT");
        trigger(h, "actionImportPlaneFile");
        QCOMPARE(workingRows(h), before.left(1) + source.mid(1, kCopied));
        QVERIFY(h.dirty());
        trigger(h, "actionUndo");
        QCOMPARE(workingRows(h), before);
        QVERIFY(!h.dirty() && !h.window->document().canUndo());
        trigger(h, "actionRedo");
        const QByteArray old = h.fileBytes();
        h.click("Command3");
        QByteArray expected = old;
        expected.replace(FleetFile::recordPosition(3) + 1, kCopied, source.mid(1, kCopied));
        QCOMPARE(h.fileBytes(), expected);
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // On a full disk a replaced plane file keeps its bytes.
    void exportOnAFullDisk()
    {
        WindowHarness h;
        h.chooseRecord(4);
        const QByteArray content = singlePlaneFile(planeRecord(5, 5), QByteArray("\x01\0\0\0", 4), QByteArray(500, 'T'));
        QVERIFY(DemoFleet::writeFile(h.folder() + "/PLANE05.DAT", content));
        h.dialogs.answerFile(h.folder() + "/PLANE05.DAT");
        h.dialogs.answer(QMessageBox::Yes); // replace it?
        h.dialogs.answer(QMessageBox::Ok);  // no backup: save anyway
        h.dialogs.answer(QMessageBox::Ok);
        const FileSizeLimit full(100);
        if (!full.set())
            QSKIP("no file-size limit can be set here");
        trigger(h, "actionExportPlaneFile");
        QStringList seen;
        for (const auto &d : h.dialogs.seen)
            seen << d.kind + ":" + d.title + ":" + d.text;
        QVERIFY2(h.dialogs.unexpected.isEmpty() && !h.dialogs.pending(), qPrintable(seen.join(" | ")));
        QVERIFY(h.dialogs.texts().last().contains("File too large"));
        QCOMPARE(h.fileBytes(h.folder() + "/PLANE05.DAT"), content);
    }

    // A short file, a named pipe and a fleet of many are no plane files; a
    // pipe is no fleet. Each is refused with a message and changes nothing.
    void refusals()
    {
        WindowHarness h;
        h.chooseRecord(1);
        const QByteArray before = workingRows(h);
        const QString shortFile = h.folder() + "/PLANE01.DAT", pipe = h.folder() + "/PLANE02.DAT";
        QVERIFY(DemoFleet::writeFile(shortFile, QByteArray(171, '\1')));
        QCOMPARE(mkfifo(qPrintable(pipe), 0600), 0);
        const std::pair<QString, const char *> tries[] = {{shortFile, "actionImportPlaneFile"},
                                                           {pipe, "actionImportPlaneFile"},
                                                           {h.fleetPath(), "actionImportPlaneFile"},
                                                           {pipe, "actionCopyRecordFrom"}};
        for (const auto &[path, action] : tries) {
            h.dialogs.answerFile(path);
            h.dialogs.answer(QMessageBox::Ok);
            trigger(h, action);
        }
        const QString said = h.dialogs.texts().join('|');
        for (const char *cause : {"too short", "fleet file", "not a regular file"})
            QVERIFY2(said.contains(cause), qPrintable(said));
        QCOMPARE(workingRows(h), before);
        QVERIFY(!h.dirty() && !h.window->document().canUndo());
    }
};

QTEST_MAIN(RecordTransferTest)
#include "test_record_transfer.moc"
