// kestrix as a careless or hostile user drives it: addresses that could
// mean two records, JSON that says a byte twice, links and folders where the
// backup goes, values that are no numbers, files changed while it works, and
// fleets that are empty, short or odd.
#include "CliRun.h"

#include "demo/DemoFleet.h"
#include "files/RecordSave.h"
#include "record/FieldTable.h"
#include "record/RecordLayout.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray withCode(QByteArray record, const QByteArray &code)
{
    record.replace(Record::kCodeOffset, 4, code);
    return record;
}

QList<QByteArray> recordsCoded(const QList<QByteArray> &codes)
{
    QList<QByteArray> records;
    for (const QByteArray &code : codes)
        records << withCode(DemoFleet::recordBytes(DemoFleet::planes().value(records.size())), code);
    return records;
}

// Standard input that, once read, changes the record on disk: another
// program writing between kestrix's read and its write.
class MeddlingInput : public QIODevice
{
public:
    MeddlingInput(QByteArray text, std::function<void()> meddle) : m_text(std::move(text)), m_meddle(std::move(meddle))
    {
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char *data, qint64 size) override
    {
        if (m_meddle)
            std::exchange(m_meddle, nullptr)();
        const qint64 n = std::min<qint64>(size, m_text.size() - m_at);
        std::copy_n(m_text.constData() + m_at, n, data);
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_text.size() - m_at + QIODevice::bytesAvailable(); }

private:
    QByteArray m_text;
    std::function<void()> m_meddle;
    qint64 m_at = 0;
};

} // namespace

class CliSafetyTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        DemoFleet::writeFile(path(name), bytes);
        return path(name);
    }
    static int rowOf(const char *field) { return FieldTable::find(QString::fromLatin1(field))->row; }

private slots:
    // T1: #N is always the index; digits that are also another record's code are refused.
    void indexOrCodeNeverGuessed()
    {
        const QByteArray fleet = DemoFleet::fleetBytes(recordsCoded({"AAAA", "BBBB", "CCCC", "DDDD", "0001"}));
        const QString file = write("codes.dat", fleet);
        const CliResult both = kestrix({"set", file + ":0001", "plane_number=99"});
        QCOMPARE(both.status, 2);
        QVERIFY2(both.err.contains(file + ":#1") && both.err.contains(file + ":#4"), qPrintable(both.err));
        QCOMPARE(bytesOf(file), fleet);
        QCOMPARE(kestrix({"set", file + ":#4", "plane_number=99"}).status, 0);
        QCOMPARE(quint8(bytesOf(file).at(4 + 216 * 4)), quint8(99));
        QCOMPARE(kestrix({"show", file + ":#5"}).status, 2);
    }

    // T2: two keys for one byte, or one key twice, are refused whatever the JSON parser keeps.
    void jsonThatSaysAByteTwiceIsRefused_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("names");
        QTest::newRow("field inside rows") << QByteArray("\"rows\": {") << QByteArray("\"rows\": {\"max_speed\": 12345, ") << "\"rows.max_speed\"";
        QTest::newRow("row beside rows") << QByteArray("\"rows\": {") << QByteArray("\"row_2\": 7, \"rows\": {") << "row_2";
        QTest::newRow("repeated key") << QByteArray("\"rows\": {") << QByteArray("\"year\": 1999, \"rows\": {") << "\"year\" is given twice";
    }
    void jsonThatSaysAByteTwiceIsRefused()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, names);
        const QString file = write("twice.dat", DemoFleet::demoFleet());
        QByteArray json = kestrix({"export", file + ":1"}).out.toUtf8();
        QVERIFY(json.contains(from));
        json.replace(from, to);
        const CliResult result = kestrix({"import", file + ":1"}, json);
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(names), qPrintable(result.err));
        QCOMPARE(bytesOf(file), DemoFleet::demoFleet());
    }

    // T3, T4: a backup never writes through a link and never skips a folder in its place.
    void backupsNeverFollowLinksNorSkipFolders()
    {
        const QString file = write("linked.dat", DemoFleet::demoFleet());
        write("notes.txt", "my notes");
        QVERIFY(QFile::link(path("notes.txt"), file + ".bak"));
        QCOMPARE(kestrix({"set", file + ":1", "year=1950", "--backup"}).status, 0);
        QCOMPARE(bytesOf(path("notes.txt")), QByteArray("my notes"));
        QVERIFY(!QFileInfo(file + ".bak").isSymLink() && bytesOf(file + ".bak") == DemoFleet::demoFleet());

        const QString dangling = write("dangling.dat", DemoFleet::demoFleet());
        QVERIFY(QFile::link(path("nowhere.txt"), dangling + ".bak"));
        QCOMPARE(kestrix({"set", dangling + ":1", "year=1950"}).status, 0);
        QVERIFY(!QFile::exists(path("nowhere.txt")) && !QFileInfo(dangling + ".bak").isSymLink());

        const QString folder = write("folder.dat", DemoFleet::demoFleet());
        QVERIFY(QDir(m_dir.path()).mkdir("folder.dat.bak"));
        const CliResult refused = kestrix({"set", folder + ":1", "year=1950"});
        QVERIFY2(refused.status == 2 && refused.err.contains("is a folder"), qPrintable(refused.err));
        QCOMPARE(bytesOf(folder), DemoFleet::demoFleet());
        QCOMPARE(kestrix({"set", folder + ":1", "year=1950", "--no-backup"}).status, 0);
    }

    // T4: a set or an import that changes no byte writes nothing and makes no backup.
    void unchangedRecordWritesNothing()
    {
        const QString file = write("same.dat", DemoFleet::demoFleet());
        const QString year = kestrix({"show", file + ":1"}).out.section("\nyear ", 1).section('\n', 0, 0);
        const CliResult set = kestrix({"set", file + ":1", "year=" + year});
        QVERIFY2(set.status == 0 && set.out.contains("no byte changed"), qPrintable(set.out + set.err));
        const CliResult import = kestrix({"import", file + ":1"}, kestrix({"export", file + ":1"}).out.toUtf8());
        QVERIFY(import.status == 0 && import.out.contains("no byte changed"));
        QVERIFY(!QFile::exists(file + ".bak"));
    }

    // T12, T11: a numeric field takes a number; whole-number fields a whole number.
    void valuesThatAreNoNumbersAreRefused()
    {
        const QString file = write("numbers.dat", DemoFleet::demoFleet());
        for (const QString &value : {"year=abc", "year=", "gun_group_count=three", "gun_1.type=abc", "max_speed=0.5"}) {
            const CliResult result = kestrix({"set", file + ":1", value});
            QVERIFY2(result.status == 1 && result.err.contains("number"), qPrintable(value + result.err));
        }
        QCOMPARE(bytesOf(file), DemoFleet::demoFleet());
        QVERIFY(!QFile::exists(file + ".bak"));
        const CliResult array = kestrix({"import", file + ":1"}, "[1,2]");
        QVERIFY2(array.status == 2 && array.err.contains("not a JSON object"), qPrintable(array.err));
        QByteArray json = kestrix({"export", file + ":1"}).out.toUtf8();
        json.replace("\"max_speed\": ", "\"max_speed\": 1e10, \"x\": ");
        QVERIFY(kestrix({"import", file + ":1"}, json).err.contains("from -2147483648 to 2147483647"));
    }

    // The bytes read are compared with the file's right before the write.
    void changeBetweenReadAndWriteIsRefused()
    {
        const QString file = write("busy.dat", DemoFleet::demoFleet());
        QJsonObject mine = QJsonDocument::fromJson(kestrix({"export", file + ":1"}).out.toUtf8()).object();
        mine["crew"] = mine["crew"].toInt() + 1;
        QByteArray theirs;
        MeddlingInput in(QJsonDocument(mine).toJson(), [&] {
            QVERIFY(kestrix({"set", file + ":1", "year=1950", "--no-backup"}).status == 0);
            theirs = bytesOf(file);
        });
        Cli::Io io;
        io.in = &in;
        QCOMPARE(Cli::run({"import", file + ":1"}, io), 2);
        QVERIFY2(io.err.contains("changed by another program"), io.err.constData());
        QCOMPARE(bytesOf(file), theirs);
        QVERIFY(!QFile::exists(file + ".bak"));
    }

    // The save path: a conflict and a shortened file are refused before the backup.
    void refusalsComeBeforeTheBackup()
    {
        const QByteArray fleet = DemoFleet::demoFleet();
        const QString file = write("core.dat", fleet);
        write("core.dat.bak", "the good backup");
        const qint64 at = 4 + 216 * 2;
        const QByteArray loaded = fleet.mid(at, 168);
        QByteArray edited = loaded;
        edited[3] = char(edited[3] + 1);
        QByteArray other = loaded;
        other[9] = char(other[9] + 1);
        QByteArray changed = fleet;
        changed.replace(at, 168, other);
        DemoFleet::writeFile(file, changed);
        RecordSave::Outcome outcome = RecordSave::saveInPlace(file, at, edited, RecordSave::Backup::Replace, loaded);
        QCOMPARE(outcome.status, RecordSave::Outcome::Status::Conflict);
        QCOMPARE(bytesOf(file), changed);
        QCOMPARE(bytesOf(file + ".bak"), QByteArray("the good backup"));

        DemoFleet::writeFile(file, fleet.left(500));
        outcome = RecordSave::saveInPlace(file, at, edited, RecordSave::Backup::Replace, loaded);
        QVERIFY(outcome.status == RecordSave::Outcome::Status::Failed && outcome.message.contains("shorter"));
        QCOMPARE(bytesOf(file + ".bak"), QByteArray("the good backup"));
    }

    // T9, L1: the fleet rule whatever the count; list lists what the window lists.
    void emptyOneAndShortFleets()
    {
        const QList<QByteArray> records = recordsCoded({"AAAA", "BBBB", "CCCC"});
        const QString one = write("one.dat", DemoFleet::fleetBytes(records.first(1)));
        const QString three = write("three.dat", DemoFleet::fleetBytes(records));
        const CliResult diff = kestrix({"diff", one, three});
        QVERIFY2(diff.status == 1 && diff.out.contains("1 BBBB: only in"), qPrintable(diff.out + diff.err));
        const QString zero = write("zero.dat", DemoFleet::fleetBytes({}));
        QCOMPARE(kestrix({"diff", zero, zero}).status, 0);
        const CliResult show = kestrix({"show", zero + ":0"});
        QVERIFY2(show.status == 2 && show.err.contains("lists no aircraft"), qPrintable(show.err));

        QByteArray shortFleet = DemoFleet::fleetBytes(recordsCoded({"AAAA", "BBBB", "CCCC", "DDDD", "EEEE", "FFFF", "GGGG"}), 10);
        const CliResult list = kestrix({"list", write("short.dat", shortFleet)});
        QVERIFY2(list.status == 0 && list.out.count('\n') == 7 && list.err.contains("7 of 10"), qPrintable(list.err));
    }

    // T10: codes with control characters or ':' are listed escaped and can be named.
    void oddCodesAreListedEscapedAndNamed()
    {
        const QString file = write("odd.dat", DemoFleet::fleetBytes(recordsCoded({QByteArray("A\tB\n", 4), QByteArray("\\\0\x01Z", 4), "AB:C"})));
        const CliResult list = kestrix({"list", file});
        QCOMPARE(list.out.count('\n'), 3);
        QVERIFY2(list.out.contains("\tA\\tB\\n\t") && list.out.contains("\t\\\\\\0\\x01Z\t"), qPrintable(list.out));
        for (const QString &selector : {"A\\tB\\n", "\\\\\\0\\x01Z", "AB:C"})
            QVERIFY2(kestrix({"show", file + ":" + selector}).status == 0, qPrintable(selector));
        QVERIFY(kestrix({"show", file + ":AB:C"}).out.contains("code AB:C"));
    }
};

QTEST_MAIN(CliSafetyTest)
#include "test_cli_safety.moc"
