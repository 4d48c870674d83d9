// The document's one save and the file it owns, without a window: a write
// of many records is all or nothing through the document and through
// kestrix, a change on disk during a question is caught, a view reads the
// file as it is after a refresh, and an import changes only what it says.
#include "CliRun.h"
#include "FileSizeLimit.h"

#include "demo/DemoFleet.h"
#include "document/CsvImport.h"
#include "document/Document.h"
#include "files/Backup.h"
#include "files/FleetCsv.h"
#include "files/FleetFile.h"
#include "record/RecordLayout.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Answers as told, and may do something to the file while it is asked.
struct ScriptedAnswers : Questions {
    QList<Changed> changedAnswers;
    bool withoutBackup = true;
    std::function<void()> whileAskedAboutBackup;
    int askedChanged = 0;

    Changed fileChanged(const QString &, const QStringList &) override
    {
        ++askedChanged;
        return changedAnswers.isEmpty() ? Changed::Cancel : changedAnswers.takeFirst();
    }
    bool writeWithoutBackup(const QString &, const QString &) override
    {
        if (whileAskedAboutBackup)
            whileAskedAboutBackup();
        return withoutBackup;
    }
};

QByteArray randomFleet(QRandomGenerator &random, int count)
{
    const QList<DemoFleet::Plane> planes = DemoFleet::planes();
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i) {
        QByteArray record = DemoFleet::recordBytes(planes.at(random.bounded(int(planes.size()))));
        // Flag bytes with any bits, both bits of exclusive pairs among them.
        for (int row = Record::kFlagRow1; row < Record::kFlagRow1 + Record::kFlagRowCount; ++row)
            record[row - 1] = char(random.bounded(256));
        record.replace(Record::kCodeOffset, 4, QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1());
        records.append(record);
    }
    return DemoFleet::fleetBytes(records);
}

QByteArray recordOf(const QByteArray &fleet, int index)
{
    return fleet.mid(FleetFile::recordPosition(index), Record::kKnownLength);
}

// Byte offsets at which two files differ.
QList<qint64> differing(const QByteArray &a, const QByteArray &b)
{
    QList<qint64> at;
    for (qint64 k = 0; k < std::min(a.size(), b.size()); ++k)
        if (a[k] != b[k])
            at << k;
    return at;
}

} // namespace

class FileSyncTest : public QObject
{
    Q_OBJECT
private slots:
    // Three records, the last past a file-size limit: the first two go out,
    // the third fails, and both are put back; through the document's save and
    // through kestrix's CSV import alike.
    void manyRecordsFailingPartWayArePutBack()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("planes.dat");
        QRandomGenerator random(26);
        const QByteArray before = randomFleet(random, 12);
        QVERIFY(DemoFleet::writeFile(path, before));

        Document document;
        document.setFile(path);
        const FieldTable::Field &speed = *FieldTable::find(u"max_speed");
        QList<Document::FieldEdit> edits;
        for (int id : {1, 4, 11})
            edits.append({id, &speed, "12345"});
        QVERIFY(document.applyAll(edits, "Set Max speed").ok());
        {
            const FileSizeLimit limit(FleetFile::recordPosition(10));
            if (!limit.set())
                QSKIP("no file-size limit can be set here");
            ScriptedAnswers answers;
            const FileSync::Result result = document.save(document.changedRecords(), Backup::Policy::Skip, answers);
            QCOMPARE(result.status, FileSync::Result::Status::Failed);
            QVERIFY2(result.message.contains("the file is as it was"), qPrintable(result.message));
        }
        QCOMPARE(bytesOf(path), before);
        QVERIFY(document.isDirty());

        // kestrix: a whole column changed, one all-or-nothing write.
        QByteArray csv = kestrix({"export", path, "--csv"}).out.toUtf8();
        const FleetCsv::Table table = FleetCsv::parse(csv);
        QByteArray edited = FleetCsv::line(table.header);
        for (QStringList row : table.rows) {
            row[table.header.indexOf("max_speed")] = QStringLiteral("777");
            edited += FleetCsv::line(row);
        }
        {
            const FileSizeLimit limit(FleetFile::recordPosition(10));
            const CliResult imported = kestrix({"import", path, "--csv", "--no-backup"}, edited);
            QCOMPARE(imported.status, 2);
            QVERIFY2(imported.err.contains("the file is as it was"), qPrintable(imported.err));
        }
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(kestrix({"import", path, "--csv", "--no-backup"}, edited).status, 0);
        const QByteArray after = bytesOf(path);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(FieldTable::decode(speed, FieldTable::rowValues(recordOf(after, i))), QStringLiteral("777"));
    }

    // The bytes are compared again after every question: another program's
    // change while the backup question is open is asked about, never written over.
    void changeDuringAQuestionIsCaught()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("planes.dat");
        const QByteArray before = DemoFleet::demoFleet();
        QVERIFY(DemoFleet::writeFile(path, before));
        QVERIFY(QDir(folder.path()).mkdir("planes.dat.bak")); // the backup cannot be written

        Document document;
        document.setFile(path);
        document.open(3);
        QVERIFY(document.apply(3, *FieldTable::find(u"year"), "1950").ok());
        QByteArray theirs = before;
        theirs[FleetFile::recordPosition(3) + Record::kCodeOffset] = 'Z';
        ScriptedAnswers answers;
        answers.whileAskedAboutBackup = [&] { QVERIFY(DemoFleet::writeFile(path, theirs)); };
        const FileSync::Result cancelled = document.save({3}, Backup::Policy::FirstInRun, answers);
        QCOMPARE(cancelled.status, FileSync::Result::Status::ChangedOnDisk);
        QCOMPARE(answers.askedChanged, 1);
        QCOMPARE(bytesOf(path), theirs);

        // Overwrite writes the record as edited, over the other program's change.
        answers.whileAskedAboutBackup = {};
        answers.changedAnswers = {Questions::Changed::Overwrite};
        QVERIFY(document.save({3}, Backup::Policy::FirstInRun, answers).written());
        QCOMPARE(recordOf(bytesOf(path), 3), document.bytesToSave(3).bytes);
        QCOMPARE(differing(before, bytesOf(path)).size(), 1); // the year's high byte stayed 7
    }

    // What a view reads follows the file: a record not open shows another
    // program's change after a refresh; an open one is listed as changed
    // under its edits, and a reload drops the edits and shows the file.
    void refreshAndReloadShowTheFileAsItIs()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("planes.dat");
        QVERIFY(DemoFleet::writeFile(path, DemoFleet::demoFleet()));
        Document document;
        document.setFile(path);
        QVERIFY(document.readFile());
        document.open(2);
        QVERIFY(document.apply(2, *FieldTable::find(u"crew"), "3").ok());

        QCOMPARE(kestrix({"set", path + ":#5", "max_speed=4242", "--no-backup"}).status, 0);
        QCOMPARE(kestrix({"set", path + ":#2", "year=1901", "--no-backup"}).status, 0);
        QSignalSpy read(&document, &Document::fileRead);
        document.refresh();
        QCOMPARE(read.size(), 1);
        QCOMPARE(FieldTable::decode(*FieldTable::find(u"max_speed"), document.values(5)), QStringLiteral("4242"));
        QCOMPARE(document.changedOnDisk(), QList<int>{2});
        QCOMPARE(FieldTable::decode(*FieldTable::find(u"crew"), document.values(2)), QStringLiteral("3"));

        document.reload();
        QVERIFY(!document.isOpen(2) && !document.isDirty() && !document.canUndo());
        QCOMPARE(FieldTable::decode(*FieldTable::find(u"year"), document.values(2)), QStringLiteral("1901"));
        QVERIFY(document.changedOnDisk().isEmpty());
    }

    // A CSV import writes the fields it reports and nothing else: flag bytes
    // it does not touch keep both bits of a pair, a sound given beside a type
    // wins over the type's preset in any column order, and a second import
    // of the same table changes nothing.
    void importChangesOnlyWhatItSays()
    {
        QRandomGenerator random(1208);
        QTemporaryDir folder;
        for (int round = 0; round < 40; ++round) {
            const QString path = folder.filePath(QStringLiteral("fleet%1.dat").arg(round));
            const QByteArray before = randomFleet(random, 8);
            QVERIFY(DemoFleet::writeFile(path, before));
            const int record = random.bounded(8);
            const bool typeFirst = random.bounded(2) == 0;
            const QString speed = QString::number(random.bounded(1000, 90000));
            QByteArray csv = typeFirst ? "index,gun_1.type,gun_1.sound,max_speed\r\n" : "index,max_speed,gun_1.sound,gun_1.type\r\n";
            csv += typeFirst ? QStringLiteral("%1,12,0,%2\r\n").arg(record).arg(speed).toUtf8()
                             : QStringLiteral("%1,%2,0,12\r\n").arg(record).arg(speed).toUtf8();

            const CliResult dryRun = kestrix({"import", path, "--csv", "--dry-run"}, csv);
            QCOMPARE(dryRun.status, 0);
            QCOMPARE(kestrix({"import", path, "--csv", "--no-backup"}, csv).status, 0);
            const QByteArray after = bytesOf(path);
            // Only the speed's, the type's and the sound's bytes may differ, and the dry run names each field that did.
            const qint64 at = FleetFile::recordPosition(record);
            const int base = Record::gunGroupBase(1);
            for (qint64 k : differing(before, after)) {
                const int row = int(k - at) + 1;
                QVERIFY2((row >= 25 && row <= 28) || row == base + Record::Gun::kType
                             || row == base + Record::Gun::kType + 1 || row == base + Record::Gun::kSound,
                         qPrintable(QStringLiteral("round %1: row %2 changed").arg(round).arg(row)));
            }
            const QList<const FieldTable::Field *> changed
                = FieldTable::differingFields(FieldTable::rowValues(recordOf(before, record)),
                                              FieldTable::rowValues(recordOf(after, record)));
            QCOMPARE(dryRun.out.count(u'\n'), changed.size());
            for (const FieldTable::Field *field : changed)
                QVERIFY2(dryRun.out.contains(QStringLiteral(" %1: ").arg(field->name)), qPrintable(dryRun.out));
            QCOMPARE(kestrix({"show", path + ":#" + QString::number(record)}).out.contains("\ngun_1.sound 0\n"), true);
            const CliResult again = kestrix({"import", path, "--csv", "--no-backup"}, csv);
            QVERIFY2(again.out.contains("no byte changed"), qPrintable(again.out + again.err));
        }
    }
};

QTEST_GUILESS_MAIN(FileSyncTest)
#include "test_file_sync.moc"
