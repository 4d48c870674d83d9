// A folder of plane files as one document: kestrix and Kestrix 2010Z3's
// table edit the same bytes, a CSV round trip changes none, and a write of
// several files is all or nothing.
#include "CliRun.h"
#include "FileSizeLimit.h"
#include "SinglePlaneFiles.h"

#include "apps/fleet-table/FleetTableModel.h"
#include "apps/fleet-table/FleetTableView.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "document/FileSync.h"

#include <QAction>
#include <QRandomGenerator>

namespace {

// Plane files of random demo planes with random flag bytes (no exclusive
// pair with both bits: `kestrix set` drops one as the record window's load
// does, a table edit keeps both), numbered as named but for one; beside
// them entries that are no plane file.
void writeRandomFolder(const QString &folder, QRandomGenerator &random)
{
    QDir().mkpath(folder);
    for (int n : {0, 1, 3, 4, 7, 12}) {
        QByteArray record = planeRecord(random.bounded(int(DemoFleet::planes().size())), n == 7 ? 9 : n);
        for (int array = 0; array < Record::kFlagRowCount; ++array)
            record[Record::kFlagRow1 + array - 1] = char(FieldTable::normalisedFlags(array, quint8(random.bounded(256))));
        DemoFleet::writeFile(QDir(folder).filePath(QStringLiteral("PLANE%1.DAT").arg(n, 2, 10, QLatin1Char('0'))),
                             singlePlaneFile(record, QByteArray("\x01\0\0\0", 4), QByteArray(30, '\x55')));
    }
    DemoFleet::writeFile(QDir(folder).filePath("PLANE99.DAT"), QByteArray(100, '\1')); // too short
    DemoFleet::writeFile(QDir(folder).filePath("notes.txt"), "not a plane");
}

QMap<QString, QByteArray> filesOf(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files.insert(name, bytesOf(QDir(folder).filePath(name)));
    return files;
}

} // namespace

class FolderTest : public QObject
{
    Q_OBJECT
private slots:
    // kestrix lists, checks, exports and imports a folder as a fleet,
    // naming each record by its file.
    void kestrixTakesAFolder()
    {
        QRandomGenerator random(29);
        QTemporaryDir base;
        const QString folder = base.filePath("planes");
        writeRandomFolder(folder, random);
        const QMap<QString, QByteArray> before = filesOf(folder);

        const CliResult list = kestrix({"list", folder});
        QCOMPARE(list.out.count(u'\n'), 6);
        QVERIFY(list.out.startsWith("PLANE00.DAT\t") && list.out.contains("PLANE07.DAT\t"));
        QVERIFY(list.err.contains("2 other entries"));
        const CliResult check = kestrix({"check", folder, "--rule", "plane-number"});
        QCOMPARE(check.out.count(u'\n'), 1);
        QVERIFY(check.out.startsWith("PLANE07.DAT\t"));

        const CliResult exported = kestrix({"export", folder, "--csv"});
        QVERIFY(exported.out.startsWith("file,code,"));
        QVERIFY2(kestrix({"import", folder, "--csv"}, exported.out.toUtf8()).out.contains("no byte changed"),
                 qPrintable(exported.err));
        QCOMPARE(filesOf(folder), before);

        QCOMPARE(kestrix({"set", folder + ":plane03.dat", "year=1951", "--no-backup"}).status, 0);
        const CliResult diff = kestrix({"diff", folder, folder});
        QCOMPARE(diff.status, 0);
        QVERIFY(bytesOf(folder + "/PLANE03.DAT") != before.value("PLANE03.DAT"));
        QCOMPARE(bytesOf(folder + "/PLANE03.DAT").mid(176), before.value("PLANE03.DAT").mid(176));
    }

    // The same value set through Kestrix 2010Z3's folder table and through
    // `kestrix set FOLDER:PLANE03.DAT` gives the same files; the table names
    // its records by file, and showing one asks about the shown file's edits.
    void tableAndKestrixWriteTheSameBytes()
    {
        QRandomGenerator random(2026);
        SinglePlaneHarness h;
        const QString mine = h.folder() + "/mine";
        const QString theirs = h.folder() + "/theirs";
        writeRandomFolder(mine, random);
        QDir().mkpath(theirs);
        for (const QString &name : QDir(mine).entryList(QDir::Files))
            QFile::copy(mine + u'/' + name, theirs + u'/' + name);

        h.dialogs.answerFile(mine);
        h.window->findChild<QAction *>(QStringLiteral("actionOpenFolder"))->trigger();
        QTRY_VERIFY(h.window->fleetTable() && h.window->fleetTable()->isVisible());
        FleetTableWindow *table = h.window->fleetTable();
        FleetTableModel *model = table->model();
        QCOMPARE(model->rowCount(), 6);
        QCOMPARE(model->index(2, FleetTableModel::kIndexColumn).data().toString(), QStringLiteral("PLANE03.DAT"));
        QCOMPARE(h.label("Label19")->text(), QDir(mine).filePath("PLANE00.DAT"));

        const int speed = FleetTableModel::columnOf("max_speed");
        QVERIFY(model->setData(model->index(2, speed), "41234"));
        QVERIFY(model->setData(model->index(4, FleetTableModel::columnOf("fighter")), int(Qt::Checked), Qt::CheckStateRole));
        table->findChild<QAction *>(QStringLiteral("actionTableSave"))->trigger();
        QVERIFY(h.dialogs.unexpected.isEmpty());
        QCOMPARE(kestrix({"set", theirs + ":PLANE03.DAT", "max_speed=41234", "--no-backup"}).status, 0);
        QCOMPARE(kestrix({"set", theirs + ":#x", "fighter=true"}).status, 2); // no such file
        QCOMPARE(kestrix({"set", theirs + ":PLANE07.DAT", "fighter=true", "--no-backup"}).status, 0);
        QMap<QString, QByteArray> written = filesOf(mine);
        for (const QString &name : written.keys())
            if (name.endsWith(".bak"))
                written.remove(name);
        const QMap<QString, QByteArray> expected = filesOf(theirs);
        for (const QString &name : expected.keys())
            QVERIFY2(written.value(name) == expected.value(name), qPrintable(name));
        QCOMPARE(written.keys(), expected.keys());

        // Show in record window: the shown file's edit is asked about; the table's stay.
        h.typeInto("Text8", "1901");
        QVERIFY(model->setData(model->index(5, speed), "33333"));
        h.dialogs.answer(QMessageBox::Cancel);
        emit table->view()->showRecordRequested(model->index(1, FleetTableModel::kIndexColumn));
        QCOMPARE(h.dialogs.seen.last().text, QStringLiteral("Save the changes before closing ?"));
        QCOMPARE(h.label("Label19")->text(), QDir(mine).filePath("PLANE01.DAT"));
        QCOMPARE(model->index(5, speed).data(Qt::EditRole).toString(), QStringLiteral("33333"));
        QVERIFY(model->index(0, FleetTableModel::columnOf("year")).data(Qt::EditRole).toString() != "1901");
    }

    // A write of several files that fails part way puts back the files
    // already written, and says so.
    void severalFilesAreAllOrNothing()
    {
        QTemporaryDir base;
        const QString small = base.filePath("PLANE01.DAT"), large = base.filePath("PLANE02.DAT");
        const QByteArray smallBefore = singlePlaneFile(planeRecord(1, 1));
        const QByteArray largeBefore = QByteArray(100000, '\7');
        DemoFleet::writeFile(small, smallBefore);
        DemoFleet::writeFile(large, largeBefore);
        const QList<FileSync::FileWrite> files{{small, {{4, QByteArray(168, '\1'), {}, "PLANE01.DAT"}}},
                                               {large, {{90000, QByteArray(168, '\2'), {}, "PLANE02.DAT"}}}};
        {
            const FileSizeLimit limit(50000);
            if (!limit.set())
                QSKIP("no file-size limit can be set here");
            CautiousAnswers answers;
            const FileSync::Result result = FileSync::writeInPlace(files, Backup::Policy::Skip, answers);
            QCOMPARE(result.status, FileSync::Result::Status::Failed);
            QVERIFY2(result.message.contains("put back"), qPrintable(result.message));
        }
        QCOMPARE(bytesOf(small), smallBefore);
        QCOMPARE(bytesOf(large), largeBefore);
    }
};

QTEST_MAIN(FolderTest)
#include "test_folder.moc"
