// Records moving between files through both windows' menus: row 1 and the
// bytes after row 168 stay with the destination, rows 2..168 arrive as
// stored, an import is one undo step, an export is whole or not at all.
#include "CliRun.h"
#include "SinglePlaneFiles.h"
#include "files/FleetFile.h"
#include "files/SinglePlaneFile.h"

#include <QAction>
#include <QInputDialog>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Writes past `bytes` into any file fail with "File too large" while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        const rlimit limit{bytes, m_old.rlim_max};
        m_set = bytes <= m_old.rlim_max && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

// A fleet whose records differ from the demo fleet's where a copy must not
// reach: plane numbers 100 + i, and their own bytes after row 168.
QByteArray otherFleet()
{
    QList<QByteArray> records = demoRecords();
    for (int i = 0; i < records.size(); ++i) {
        setRow(records[i], Record::kPlaneNumberRow, 100 + i);
        for (int k = Record::kKnownLength; k < Record::kRecordLength; ++k)
            records[i][k] = char(0xE0 + i);
    }
    return DemoFleet::fleetBytes(records);
}

QByteArray recordOf(const QByteArray &fleet, int index, int length = Record::kRecordLength)
{
    return fleet.mid(FleetFile::recordPosition(index), length);
}

// Answers the record chooser by picking the record at index.
void answerRecord(DialogAnswerer &dialogs, int index)
{
    dialogs.answerWith([index](QWidget *modal) {
        auto *list = modal->findChild<QListWidget *>(QStringLiteral("RecordList"));
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (list && index < list->count()) {
            list->setCurrentRow(index);
            dialog->accept();
        } else if (dialog) {
            dialog->reject();
        }
    });
}

void trigger(WindowHarness &h, const char *action)
{
    h.find<QAction>(QString::fromLatin1(action))->trigger();
    QApplication::processEvents();
}

// The texts of the message boxes shown so far (file dialogs and the chooser have none).
QStringList messages(const WindowHarness &h)
{
    QStringList texts = h.dialogs.texts();
    texts.removeAll(QString());
    return texts;
}

QStringList workingRows(WindowHarness &h)
{
    QStringList rows;
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        rows << h.value(row);
    return rows;
}

} // namespace

class RecordTransferTest : public QObject
{
    Q_OBJECT
private slots:
    // KestrixFPD writes record 2 as a plane file; Kestrix 2010Z3 opens it
    // and writes it into record 5 of another fleet. Rows 2..168 arrive
    // unchanged; row 1 and bytes 168..215 of each destination stay.
    void fleetToPlaneFileToFleet()
    {
        QTemporaryDir shared;
        const QString plane = shared.filePath("PLANE09.DAT");
        {
            WindowHarness h;
            h.chooseRecord(2);
            h.dialogs.answerFile(plane);
            trigger(h, "actionExportPlaneFile");
            QVERIFY(h.dialogs.unexpected.isEmpty());
            QVERIFY(!h.dirty());
        }
        const QByteArray source = recordOf(DemoFleet::demoFleet(), 2);
        QCOMPARE(bytesOf(plane), SinglePlaneFile::newFileHead(9) + source.mid(1, Record::kKnownLength - 1));

        const QString fleet = shared.filePath("other.dat");
        QVERIFY(DemoFleet::writeFile(fleet, otherFleet()));
        SinglePlaneHarness h;
        h.open(plane);
        h.dialogs.answerFile(fleet);
        answerRecord(h.dialogs, 5);
        h.dialogs.answer(QMessageBox::Ok);
        trigger(h, "actionExportToFleet");
        QVERIFY(h.dialogs.unexpected.isEmpty());
        const QString said = messages(h).value(0);
        QVERIFY2(said.contains("Record 5") && said.contains("other.dat") && said.contains("105"), qPrintable(said));

        const QByteArray before = otherFleet(), after = bytesOf(fleet);
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.at(FleetFile::recordPosition(5)), char(105));
        QCOMPARE(recordOf(after, 5).mid(1, Record::kKnownLength - 1), source.mid(1, Record::kKnownLength - 1));
        QCOMPARE(recordOf(after, 5).mid(Record::kKnownLength), recordOf(before, 5).mid(Record::kKnownLength));
        QCOMPARE(after.left(FleetFile::recordPosition(5)), before.left(FleetFile::recordPosition(5)));
        QCOMPARE(after.mid(FleetFile::recordPosition(6)), before.mid(FleetFile::recordPosition(6)));
        QCOMPARE(bytesOf(fleet + ".bak"), before);
    }

    // Import is one undo step: rows 2..168 as the plane file stores them
    // (both bits of a flag pair too), Undo gives back every row, the save
    // writes the imported bytes beside the record's own row 1 and tail.
    void importIsOneUndoStep()
    {
        WindowHarness h;
        h.chooseRecord(3);
        const QStringList before = workingRows(h);
        QByteArray source = planeRecord(7, 44);
        setRow(source, Record::kFlagRow1, 0xFF); // no load clean-up on a copy
        const QString plane = h.folder() + "/PLANE44.DAT";
        QVERIFY(DemoFleet::writeFile(plane, singlePlaneFile(source)));

        h.dialogs.answerFile(plane);
        trigger(h, "actionImportPlaneFile");
        QVERIFY(h.dialogs.unexpected.isEmpty());
        QStringList expected = before.mid(0, 1);
        for (int row = 2; row <= Record::kLastRow; ++row)
            expected << QString::number(quint8(source.at(row - 1)));
        QCOMPARE(workingRows(h), expected);
        QVERIFY(h.dirty());

        trigger(h, "actionUndo");
        QCOMPARE(workingRows(h), before);
        QVERIFY(!h.dirty());
        QVERIFY(!h.window->document().canUndo());
        trigger(h, "actionRedo");
        QCOMPARE(workingRows(h), expected);

        const QByteArray old = h.fileBytes();
        h.click("Command3");
        const QByteArray saved = h.fileBytes();
        QCOMPARE(recordOf(saved, 3).left(1), recordOf(old, 3).left(1));
        QCOMPARE(recordOf(saved, 3).mid(1, Record::kKnownLength - 1), source.mid(1, Record::kKnownLength - 1));
        QCOMPARE(recordOf(saved, 3).mid(Record::kKnownLength), recordOf(old, 3).mid(Record::kKnownLength));
    }

    // Kestrix 2010Z3 takes a fleet record by its code, as one step.
    void importFromFleetIntoPlaneFile()
    {
        SinglePlaneHarness h;
        h.open(h.write("PLANE02.DAT", singlePlaneFile(planeRecord(2, 2))));
        const QString fleet = h.write("fleet.dat", otherFleet());
        const QStringList before = workingRows(h);
        h.dialogs.answerFile(fleet);
        answerRecord(h.dialogs, 6);
        trigger(h, "actionImportFromFleet");
        QVERIFY(h.dialogs.unexpected.isEmpty());
        QCOMPARE(h.value(1), QStringLiteral("2"));
        QCOMPARE(h.value(Record::kCodeRow), QString::number(quint8(recordOf(otherFleet(), 6).at(Record::kCodeOffset))));
        QVERIFY(h.find<QAction>("actionUndo")->text().contains("Copy"));
        trigger(h, "actionUndo");
        QCOMPARE(workingRows(h), before);
    }

    // An export that cannot be written whole leaves the file it would
    // replace as it was, and makes no new file.
    void exportOnAFullDisk()
    {
        WindowHarness h;
        h.chooseRecord(4);
        const QString old = h.folder() + "/PLANE05.DAT";
        const QByteArray content = singlePlaneFile(planeRecord(5, 5), QByteArray("\x01\0\0\0", 4), QByteArray(500, 'T'));
        QVERIFY(DemoFleet::writeFile(old, content));
        for (const QString &name : {QStringLiteral("PLANE05.DAT"), QStringLiteral("mine.dat")}) {
            h.dialogs.answerFile(h.folder() + u'/' + name);
            if (name == QLatin1String("PLANE05.DAT")) {
                h.dialogs.answer(QMessageBox::Yes); // replace it?
                h.dialogs.answer(QMessageBox::Ok);  // no backup: save anyway
            } else {
                h.dialogs.answerWith([](QWidget *modal) { // no number in the name: asked
                    auto *ask = qobject_cast<QInputDialog *>(modal);
                    QVERIFY(ask && ask->objectName() == "PlaneNumber");
                    ask->setIntValue(12);
                    ask->accept();
                });
            }
            h.dialogs.answer(QMessageBox::Ok);
            const FileSizeLimit full(100);
            if (!full.set())
                QSKIP("no file-size limit can be set here");
            trigger(h, "actionExportPlaneFile");
        }
        QVERIFY(h.dialogs.unexpected.isEmpty());
        QVERIFY(messages(h).last().contains("File too large"));
        QCOMPARE(h.fileBytes(old), content);
        QVERIFY(!QFileInfo::exists(h.folder() + "/mine.dat"));
    }

    // What is no plane file is refused with a message and changes nothing:
    // too short, a named pipe, a fleet of many aircraft.
    void refusals()
    {
        WindowHarness h;
        h.chooseRecord(1);
        const QStringList before = workingRows(h);
        const QString shortFile = h.folder() + "/PLANE01.DAT", pipe = h.folder() + "/PLANE02.DAT";
        QVERIFY(DemoFleet::writeFile(shortFile, QByteArray(171, '\1')));
        QCOMPARE(mkfifo(qPrintable(pipe), 0600), 0);
        for (const QString &path : {shortFile, pipe, h.fleetPath()}) {
            h.dialogs.answerFile(path);
            h.dialogs.answer(QMessageBox::Ok);
            trigger(h, "actionImportPlaneFile");
        }
        QVERIFY(h.dialogs.unexpected.isEmpty());
        const QStringList said = messages(h);
        QCOMPARE(said.size(), 3);
        QVERIFY2(said[0].contains("too short") && said[1].contains("not a file") && said[2].contains("fleet file"),
                 qPrintable(said.join('|')));
        QCOMPARE(workingRows(h), before);
        QVERIFY(!h.dirty() && !h.window->document().canUndo());

        h.dialogs.answerFile(pipe); // Copy Record From a pipe
        h.dialogs.answer(QMessageBox::Ok);
        trigger(h, "actionCopyRecordFrom");
        QVERIFY(messages(h).last().contains("not a regular file"));
        QCOMPARE(workingRows(h), before);
    }
};

QTEST_MAIN(RecordTransferTest)
#include "test_record_transfer.moc"
