// The document without any window: the one call that changes a record, with
// its cascades, one history over several records, and the save path's
// backups and its put-back after a write that stops part way.
#include "demo/DemoFleet.h"
#include "document/Document.h"
#include "document/FileSync.h"
#include "record/RecordLayout.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

QList<QByteArray> demoRecords()
{
    QList<QByteArray> records;
    for (const DemoFleet::Plane &plane : DemoFleet::planes())
        records.append(DemoFleet::recordBytes(plane));
    return records;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QList<int> fieldRows(const FieldTable::Field &field)
{
    QList<int> rows;
    for (int k = 0; k < field.length; ++k)
        rows.append(field.row + k);
    return rows;
}

} // namespace

class DocumentTest : public QObject
{
    Q_OBJECT
private slots:
    // Any field of one record typed as another record's editor shows it gives
    // that record's bytes; the change is announced, and one undo takes it back.
    void applyEveryField()
    {
        const QList<QByteArray> records = demoRecords();
        for (int from = 0; from < 6; ++from) {
            const QByteArray &source = records[from];
            const QByteArray &target = records[(from + 7) % records.size()];
            const FieldTable::RowValues sourceRows = FieldTable::rowValues(source);
            for (const FieldTable::Field &field : FieldTable::fields()) {
                Document document;
                document.load(0, 4, target);
                QSignalSpy changed(&document, &Document::rowsChanged);
                const QString shown = FieldTable::decode(field, sourceRows);
                QVERIFY2(document.apply(0, field, shown).ok(), qPrintable(field.name + u'=' + shown));
                for (int row : fieldRows(field)) {
                    const quint8 expected = field.kind == FieldTable::Kind::Flag
                        ? FieldTable::withFlag(quint8(target.at(row - 1)), field, shown == u"true")
                        : quint8(source.at(row - 1));
                    QCOMPARE(document.bytesToSave(0).bytes.at(row - 1), char(expected));
                }
                QCOMPARE(document.decode(0, field), shown);
                if (!changed.isEmpty())
                    QCOMPARE(changed.first().at(0).toInt(), 0);
                document.undo();
                QCOMPARE(document.bytesToSave(0).bytes, target.left(Record::kKnownLength));
            }
        }
    }

    // The cascades run inside the one call and are one undo step each.
    void cascades()
    {
        QByteArray record = demoRecords().at(0);
        record[Record::kFlagRow1 - 1] = char(0x30); // both engine counts: the load keeps the lower bit
        Document document;
        document.load(0, 4, record);
        QCOMPARE(document.row(0, Record::kFlagRow1), QString("16"));
        QCOMPARE(document.rowsDifferingFromFile(0), 1);
        QVERIFY(!document.isDirty());

        document.apply(0, *FieldTable::find(u"four_engined"), "true");
        QCOMPARE(document.row(0, Record::kFlagRow1), QString("32"));
        const int base = Record::gunGroupBase(2);
        document.apply(0, *FieldTable::find(u"gun_2.type"), "12");
        QCOMPARE(document.row(0, base + Record::Gun::kSound), QString("2"));
        document.apply(0, *FieldTable::find(u"crew"), "300");
        QCOMPARE(document.row(0, Record::kCrewRow), QString("44"));
        QCOMPARE(document.row(0, Record::kCrewRow + 1), QString("1"));
        QVERIFY(!document.apply(0, *FieldTable::find(u"code"), "TOOLONG").ok());
        QCOMPARE(document.undoName(), QString("Crew"));
        document.undo();
        document.undo();
        QCOMPARE(document.row(0, base + Record::Gun::kSound), QString::number(quint8(record.at(base + 7))));
        document.undo();
        QCOMPARE(document.row(0, Record::kFlagRow1), QString("16"));
        QVERIFY(!document.isDirty());
        QVERIFY(!document.canUndo());
    }

    // Typing into one box is one step until the history is sealed; undo and
    // redo walk one history over two records and say which record changed.
    void historyOverTwoRecords()
    {
        const QList<QByteArray> records = demoRecords();
        Document document;
        document.load(0, 4, records[0]);
        document.load(1, 220, records[1], Document::History::Keep);
        const FieldTable::Field &speed = *FieldTable::find(u"max_speed");
        for (const char *typed : {"4", "40", "400"})
            document.apply(0, speed, typed, {{}, "Text3(3)"});
        document.sealStep();
        document.apply(0, speed, "401", {{}, "Text3(3)"});
        document.apply(1, *FieldTable::find(u"year"), "1950", {{}, "Text8"});
        QVERIFY(document.isDirty());

        QSignalSpy changed(&document, &Document::rowsChanged);
        document.undo();
        QCOMPARE(changed.takeFirst().at(0).toInt(), 1);
        QCOMPARE(document.bytesToSave(1).bytes, records[1].left(Record::kKnownLength));
        document.undo();
        QCOMPARE(document.decode(0, speed), QString("400"));
        document.undo();
        QCOMPARE(changed.last().at(0).toInt(), 0);
        QVERIFY(!document.canUndo());
        QVERIFY(!document.isDirty());
        document.redo();
        QCOMPARE(document.decode(0, speed), QString("400"));
        QVERIFY(document.isDirty());

        // A batch over both records is one step; records opened for it change nothing else.
        document.open(2, 436, records[2]);
        {
            const Document::Batch batch(document, "Max speed");
            for (int id : {0, 1, 2})
                document.apply(id, speed, "12345");
        }
        QCOMPARE(document.undoName(), QString("Max speed"));
        document.undo();
        QCOMPARE(document.decode(0, speed), QString("400"));
        QCOMPARE(document.bytesToSave(2).bytes, records[2].left(Record::kKnownLength));
        document.redo();
        QCOMPARE(document.decode(1, speed), QString("12345"));

        // A save makes the working rows the unmodified state; the history stays.
        QTemporaryDir folder;
        writeFile(folder.filePath("planes.dat"), DemoFleet::demoFleet());
        document.setFile(folder.filePath("planes.dat"));
        document.load(0, 4, records[0]);
        document.load(1, 220, records[1], Document::History::Keep);
        document.open(2, 436, records[2]);
        for (int id : {0, 1, 2})
            document.apply(id, speed, "12345");
        CautiousAnswers answers;
        QVERIFY(document.save({0, 1, 2}, Backup::Policy::Skip, answers).written());
        QVERIFY(!document.isDirty());
        document.undo();
        QVERIFY(document.isDirty());
    }

    // FirstInRun backs up once per run, KeepExisting keeps an older backup,
    // Replace writes it anew, Skip writes none.
    void backupModes()
    {
        QTemporaryDir folder;
        const QByteArray before = DemoFleet::demoFleet();
        const auto saveInto = [&](const QString &name, Backup::Policy backup, char value) {
            const QString path = folder.filePath(name);
            if (!QFile::exists(path))
                writeFile(path, before);
            CautiousAnswers answers;
            return FileSync::writeInPlace(path, {{4, QByteArray(Record::kKnownLength, value), {}, {}}}, backup, answers)
                .written();
        };
        QVERIFY(saveInto("first.dat", Backup::Policy::FirstInRun, 1));
        QVERIFY(saveInto("first.dat", Backup::Policy::FirstInRun, 2));
        QCOMPARE(fileBytes(folder.filePath("first.dat.bak")), before);

        writeFile(folder.filePath("keep.dat.bak"), "older");
        QVERIFY(saveInto("keep.dat", Backup::Policy::KeepExisting, 1));
        QCOMPARE(fileBytes(folder.filePath("keep.dat.bak")), QByteArray("older"));

        writeFile(folder.filePath("replace.dat.bak"), "older");
        QVERIFY(saveInto("replace.dat", Backup::Policy::Replace, 1));
        QCOMPARE(fileBytes(folder.filePath("replace.dat.bak")), before);

        QVERIFY(saveInto("skip.dat", Backup::Policy::Skip, 1));
        QVERIFY(!QFile::exists(folder.filePath("skip.dat.bak")));
        QCOMPARE(fileBytes(folder.filePath("skip.dat")).mid(4, Record::kKnownLength),
                 QByteArray(Record::kKnownLength, 1));
    }

    // A write that stops part way (a file-size limit stands in for a full
    // disk) puts back the bytes that went out.
    void putBackAfterAPartWayWrite()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("planes.dat");
        const QByteArray before = DemoFleet::demoFleet();
        writeFile(path, before);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        const rlimit limit{rlim_t(before.size() - 60), old.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            QSKIP("no file-size limit can be set here");
        const qint64 offset = before.size() - Record::kRecordLength; // the last record, past the limit
        CautiousAnswers answers;
        const FileSync::Result outcome = FileSync::writeInPlace(
            path, {{offset, QByteArray(Record::kKnownLength, 7), {}, {}}}, Backup::Policy::Skip, answers);
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!outcome.written());
        QVERIFY2(outcome.message.contains("the file is as it was"), qPrintable(outcome.message));
        QCOMPARE(fileBytes(path), before);
    }
};

QTEST_GUILESS_MAIN(DocumentTest)
#include "test_document.moc"
