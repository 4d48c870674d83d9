// kestrix driven carelessly: addresses that could mean two records, JSON
// that sets a byte twice, links and folders where the backup goes, values
// that are no numbers, a file changed while it works, odd fleets and codes.
#include "CliRun.h"

#include "demo/DemoFleet.h"
#include "record/RecordLayout.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fleetCoded(const QList<QByteArray> &codes, int count = -1)
{
    QList<QByteArray> records;
    for (const QByteArray &code : codes)
        records << DemoFleet::recordBytes(DemoFleet::planes().value(records.size())).replace(Record::kCodeOffset, 4, code);
    return DemoFleet::fleetBytes(records, count);
}

// Standard input whose first read lets another program change the file.
struct MeddlingInput : QBuffer {
    std::function<void()> meddle;
    qint64 readData(char *data, qint64 size) override
    {
        if (meddle)
            std::exchange(meddle, nullptr)();
        return QBuffer::readData(data, size);
    }
};

} // namespace

class CliSafetyTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString write(const QString &name, const QByteArray &bytes) const
    {
        DemoFleet::writeFile(m_dir.filePath(name), bytes);
        return m_dir.filePath(name);
    }

private slots:
    // T1: #N is always the index; digits that are also another record's code are refused.
    void indexOrCodeNeverGuessed()
    {
        const QByteArray fleet = fleetCoded({"AAAA", "BBBB", "CCCC", "DDDD", "0001"});
        const QString file = write("codes.dat", fleet);
        const CliResult both = kestrix({"set", file + ":0001", "plane_number=99"});
        QVERIFY2(both.status == 2 && both.err.contains(file + ":#1") && both.err.contains(file + ":#4"), qPrintable(both.err));
        QCOMPARE(bytesOf(file), fleet);
        QCOMPARE(kestrix({"set", file + ":#4", "plane_number=99"}).status, 0);
        QCOMPARE(quint8(bytesOf(file).at(4 + 216 * 4)), quint8(99));
    }

    // T2: a key given twice, or two keys for one byte, whatever the JSON parser keeps.
    void jsonThatSetsAByteTwiceIsRefused()
    {
        const QString file = write("twice.dat", DemoFleet::demoFleet());
        const QByteArray json = kestrix({"export", file + ":1"}).out.toUtf8();
        for (const char *extra : {"\"rows\": {\"max_speed\": 12345, ", "\"row_2\": 7, \"rows\": {", "\"year\": 1, \"rows\": {"}) {
            const CliResult result = kestrix({"import", file + ":1"}, QByteArray(json).replace("\"rows\": {", extra));
            QVERIFY2(result.status == 1 && result.err.contains(QString(extra).section('"', 1, 1)), qPrintable(result.err));
        }
        // The same key written once plainly and once with an escape, named by its path.
        const CliResult escaped = kestrix({"import", file + ":1"},
                                          QByteArray(json).replace("\"rows\": {", "\"rows\": {\"row\\u005f2\": 7, "));
        QVERIFY2(escaped.status == 1 && escaped.err.contains("\"rows.row_2\" is given twice"), qPrintable(escaped.err));
        QCOMPARE(bytesOf(file), DemoFleet::demoFleet());
    }

    // T3, T4: a backup never writes through a link and never skips a folder in its place.
    void backupsNeverFollowLinksNorSkipFolders()
    {
        const QString file = write("linked.dat", DemoFleet::demoFleet()), notes = write("notes.txt", "my notes");
        QVERIFY(QFile::link(notes, file + ".bak"));
        QCOMPARE(kestrix({"set", file + ":1", "year=1950", "--backup"}).status, 0);
        QVERIFY(bytesOf(notes) == "my notes" && !QFileInfo(file + ".bak").isSymLink());
        QCOMPARE(bytesOf(file + ".bak"), DemoFleet::demoFleet());
        QVERIFY(QFile::remove(file + ".bak") && QFile::link(m_dir.filePath("nowhere"), file + ".bak"));
        QCOMPARE(kestrix({"set", file + ":1", "year=1951"}).status, 0); // a dangling link: its target is not created
        QVERIFY(!QFile::exists(m_dir.filePath("nowhere")));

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
        const CliResult import = kestrix({"import", file + ":1"}, kestrix({"export", file + ":1"}).out.toUtf8());
        QVERIFY2(set.status == 0 && set.out.contains("no byte changed"), qPrintable(set.out + set.err));
        QVERIFY(import.status == 0 && import.out.contains("no byte changed") && !QFile::exists(file + ".bak"));
    }

    // T12, T11: a numeric field takes a number, a whole-number field a whole number; messages say the rule.
    void valuesThatAreNoNumbersAreRefused()
    {
        const QString file = write("numbers.dat", DemoFleet::demoFleet());
        for (const QString &value : {"year=abc", "year=", "gun_group_count=three", "gun_1.type=abc", "max_speed=0.5"}) {
            const CliResult result = kestrix({"set", file + ":1", value});
            QVERIFY2(result.status == 1 && result.err.contains("number"), qPrintable(value + result.err));
        }
        QCOMPARE(bytesOf(file), DemoFleet::demoFleet());
        QVERIFY(kestrix({"import", file + ":1"}, "[1,2]").err.contains("not a JSON object"));
        QByteArray json = kestrix({"export", file + ":1"}).out.toUtf8().replace("\"max_speed\": ", "\"max_speed\": 1e10, \"x\": ");
        QVERIFY(kestrix({"import", file + ":1"}, json).err.contains("from -2147483648 to 2147483647"));
    }

    // The bytes read are compared with the file's right before the write.
    void changeBetweenReadAndWriteIsRefused()
    {
        const QString file = write("busy.dat", DemoFleet::demoFleet());
        QJsonObject mine = QJsonDocument::fromJson(kestrix({"export", file + ":1"}).out.toUtf8()).object();
        mine["crew"] = mine["crew"].toInt() + 1;
        MeddlingInput in;
        in.setData(QJsonDocument(mine).toJson());
        in.meddle = [&] { kestrix({"set", file + ":1", "year=1950", "--no-backup"}); };
        in.open(QIODevice::ReadOnly);
        Cli::Io io;
        io.in = &in;
        QCOMPARE(Cli::run({"import", file + ":1"}, io), 2);
        QVERIFY2(io.err.contains("changed by another program"), io.err.constData());
        QVERIFY(kestrix({"show", file + ":1"}).out.contains("\nyear 1950\n") && !QFile::exists(file + ".bak"));
    }

    // T9: a fleet whatever its count, one or none.
    void fleetsOfAnyCountAndShortOnes()
    {
        const QString one = write("one.dat", fleetCoded({"AAAA"})), three = write("three.dat", fleetCoded({"AAAA", "BBBB", "CCCC"}));
        const CliResult diff = kestrix({"diff", one, three});
        QVERIFY2(diff.status == 1 && diff.out.contains("1 BBBB: only in"), qPrintable(diff.out + diff.err));
        const QString zero = write("zero.dat", DemoFleet::fleetBytes({}));
        QCOMPARE(kestrix({"diff", zero, zero}).status, 0);
        QVERIFY(kestrix({"show", zero + ":0"}).err.contains("lists no aircraft"));
        // L1: list lists what the window lists, the notice on standard error.
        const CliResult list = kestrix({"list", write("short.dat", fleetCoded({"AAAA", "BBBB", "CCCC", "DDDD", "EEEE", "FFFF", "GGGG"}, 10))});
        QVERIFY2(list.status == 0 && list.out.count('\n') == 7 && list.err.contains("7 of 10"), qPrintable(list.err));
    }

    // T10: codes with control characters or ':' are listed escaped and can be named.
    void oddCodesAreListedEscapedAndNamed()
    {
        const QString file = write("odd.dat", fleetCoded({QByteArray("A\tB\n", 4), QByteArray("\\\0\x01Z", 4), "AB:C"}));
        const QString list = kestrix({"list", file}).out;
        QVERIFY2(list.count('\n') == 3 && list.contains("\tA\\tB\\n\t") && list.contains("\t\\\\\\0\\x01Z\t"), qPrintable(list));
        for (const QString &selector : {"A\\tB\\n", "\\\\\\0\\x01Z"})
            QCOMPARE(kestrix({"show", file + ":" + selector}).status, 0);
        QVERIFY(kestrix({"show", file + ":AB:C"}).out.contains("code AB:C"));
    }
};

QTEST_MAIN(CliSafetyTest)
#include "test_cli_safety.moc"
