// The check rules without any window: each rule on a record made to break
// it, its certain fix, the fleet-wide rules, the demo fleet checked clean,
// and the re-check of edited records against a check of the whole fleet.
#include "check/FileCheck.h"
#include "check/FleetCheck.h"
#include "check/RecordRules.h"
#include "demo/DemoFleet.h"
#include "files/FleetFile.h"
#include "record/RecordLayout.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Check;
using FieldTable::RowValues;

namespace {

using Break = std::function<void(RowValues &)>;

RowValues planeRows(const QString &code)
{
    for (const DemoFleet::Plane &plane : DemoFleet::planes())
        if (plane.code == code)
            return FieldTable::rowValues(DemoFleet::recordBytes(plane));
    return {};
}

// A value stored over the rows a field covers, as its bytes hold it.
void put(RowValues &rows, const char *field, qint64 value)
{
    const FieldTable::Field &f = *FieldTable::find(QString::fromLatin1(field));
    for (int k = 0; k < f.length; ++k)
        rows[f.row - 1 + k] = double((quint64(value) >> (8 * k)) & 0xFF);
}

// "rule field" for each problem, as the command line prints the pair.
QStringList found(const RowValues &rows, RuleSet rules = RuleSet::all())
{
    QStringList list;
    for (const Problem &problem : checkRecord(rows, rules))
        list.append(ruleName(problem.rule) + u' ' + problem.field);
    return list;
}

// The edits applied as the window's document applies them: the field
// table's encode, its row texts taken as the rows' new values.
void applyEdits(RowValues &rows, const QList<FieldEdit> &edits)
{
    for (const FieldEdit &edit : edits) {
        const FieldTable::Encoded encoded = FieldTable::encode(*FieldTable::find(edit.field), edit.text, rows);
        QVERIFY2(encoded.ok(), qPrintable(encoded.refusal));
        for (const FieldTable::RowWrite &write : encoded.writes)
            rows[write.row - 1] = write.text.toDouble();
    }
}

QByteArray fleetOf(const QList<RowValues> &records, int promised = -1)
{
    QList<QByteArray> bytes;
    for (const RowValues &rows : records) {
        QByteArray record(Record::kRecordLength, '\0');
        for (int row = 1; row <= Record::kKnownLength; ++row)
            record[row - 1] = char(FieldTable::byteValue(rows, row));
        bytes.append(record);
    }
    return DemoFleet::fleetBytes(bytes, promised);
}

// Everything a check of the fleet holds, to compare two checks.
QStringList everything(const FleetCheck &check)
{
    QStringList all;
    for (const Problem &problem : check.fileProblems())
        all.append(QStringLiteral("-1 %1 %2").arg(ruleName(problem.rule), problem.message));
    for (int record = 0; record < check.recordCount(); ++record) {
        for (const Problem &problem : check.problems(record))
            all.append(QStringLiteral("%1 %2 %3 %4").arg(record).arg(ruleName(problem.rule), problem.field,
                                                                      problem.message));
        if (check.hasProblems(record)) // what a panel shows without the texts
            all.append(QStringLiteral("%1: %2 errors %3 warnings").arg(record).arg(check.count(record, Severity::Error))
                           .arg(check.count(record, Severity::Warning)));
    }
    all.append(QStringLiteral("errors %1 warnings %2").arg(check.count(Severity::Error)).arg(check.count(Severity::Warning)));
    return all;
}

} // namespace

class CheckTest : public QObject
{
    Q_OBJECT
private slots:
    void demoFleetIsClean()
    {
        FleetCheck check;
        checkFleetBytes(check, DemoFleet::demoFleet());
        QCOMPARE(check.recordCount(), DemoFleet::planes().size());
        QCOMPARE(everything(check), QStringList{QStringLiteral("errors 0 warnings 0")});
    }

    // Each record rule fires on a record made to break it, naming its field,
    // and on nothing else; the demo record it starts from is clean.
    void eachRecordRule_data()
    {
        QTest::addColumn<QString>("plane");
        QTest::addColumn<Break>("breakIt");
        QTest::addColumn<QStringList>("expected");
        const auto add = [](const char *name, const char *plane, Break breakIt, const QStringList &expected) {
            QTest::newRow(name) << QString::fromLatin1(plane) << breakIt << expected;
        };
        const auto row = [](int r, int v) { return Break([r, v](RowValues &rows) { rows[r - 1] = v; }); };
        const auto field = [](const char *name, qint64 v) { return Break([=](RowValues &rows) { put(rows, name, v); }); };
        add("control character", "SP1A", row(166, 7), {"code-characters code"});
        add("NUL before the end", "SP1A", row(167, 0), {"code-characters code"});
        add("undefined code-page byte", "SP1A", row(165, 0x81), {"code-characters code"});
        add("trailing NULs pad", "Fw  ", [](RowValues &rows) { rows[166] = rows[167] = 0; }, {});
        add("all blanks", "SP1A", field("code", 0x20202020), {"code-characters code"});
        add("all NULs", "SP1A", field("code", 0), {"code-characters code"});
        add("twin and four", "SP1A", row(5, 5 + 16 + 32), {"flag-pair four_engined"});
        add("gear inwards and outwards", "SP1A", row(6, 1 + 32 + 64), {"flag-pair gear_outwards"});
        add("turn and energy", "SP1A", row(7, 64 + 128), {"flag-pair energy_fighter"});
        add("light and heavy armour", "SP1A", row(8, 4 + 16 + 32), {"flag-pair heavy_armour"});
        add("seven gun groups", "F190", row(85, 7), {"gun-groups gun_group_count"});
        add("stall at max", "SP1A", field("stall_speed", 36200), {"speed-order stall_speed"});
        add("stall just below max", "SP1A", field("stall_speed", 36199), {});
        add("cruise and corner above max", "SP1A", field("max_speed", 26000),
            {"speed-order cruise_speed", "speed-order corner_speed"});
        add("cruise at max", "SP1A", field("cruise_speed", 36200), {});
        add("negative fuel", "SP1A", field("fuel_weight", -1), {"negative fuel_weight"});
        add("negative range", "SP1A", field("max_range", -132000), {"negative max_range"});
        add("negative line view", "SP1A", field("view_line", -5), {"negative view_line"});
        add("negative collision radius is no rule", "SP1A", field("collision_radius", -5), {});
        add("negative stall speed", "SP1A", field("stall_speed", -100), {"negative stall_speed"});
        add("german and british", "109E", row(6, 4 + 1), {"nations german"});
        add("three nations", "109E", row(6, 4 + 1 + 2), {"nations german"});
        add("group in use without guns", "109E", field("gun_2.number", 0), {"gun-count gun_2.number"});
        add("guns beyond the groups", "109E", field("gun_4.number", 2), {"gun-count gun_4.number"});
        add("medium below close", "SP1A", field("view_medium", 2000), {"view-order view_medium"});
        add("max below far", "SP1A", field("view_max", 100000), {"view-order view_max"});
        add("line view out of order is no rule", "SP1A", field("view_line", 1), {});
        add("crew without multi crewed", "SP1A", field("crew", 2), {"crew-flag multi_crewed"});
        add("crew of 256 over both rows", "SP1A", field("crew", 256), {"crew-flag multi_crewed"});
        add("multi crewed with one", "JU88", field("crew", 1), {"crew-flag multi_crewed"});
        add("position without a button", "109E", field("gun_2.position", 14), {"gun-codes gun_2.position"});
        add("sound and smoke without a choice", "SP1A",
            [](RowValues &rows) { put(rows, "gun_1.sound", 6), put(rows, "gun_1.smoke", 2); },
            {"gun-codes gun_1.sound", "gun-codes gun_1.smoke"});
        add("codes of an unused group", "SP1A", field("gun_3.position", 200), {});
        add("guns without ammunition", "109E", field("gun_1.ammunition", 0), {"no-ammunition gun_1.ammunition"});
    }

    void eachRecordRule()
    {
        QFETCH(QString, plane);
        QFETCH(Break, breakIt);
        QFETCH(QStringList, expected);
        RowValues rows = planeRows(plane);
        QCOMPARE(found(rows), QStringList{});
        breakIt(rows);
        QCOMPARE(found(rows), expected);
        // A rule left out finds nothing; the others still run.
        for (const QString &problem : expected) {
            const RuleId rule = *findRule(problem.section(u' ', 0, 0));
            QVERIFY(!found(rows, RuleSet::all().without(rule)).contains(problem));
            QCOMPARE(found(rows, RuleSet::none().with(rule)).contains(problem), true);
        }
    }

    // A flag pair's fix keeps the bit the record window's load keeps, and
    // leaves the record clean.
    void flagPairFixKeepsWhatTheLoadKeeps()
    {
        for (int array = 0; array < Record::kFlagRowCount; ++array)
            for (int byte = 0; byte < 256; ++byte) {
                RowValues rows = planeRows(QStringLiteral("SP1A"));
                rows[Record::kFlagRow1 + array - 1] = byte;
                QList<Problem> problems = checkRecord(rows, RuleSet::none().with(RuleId::FlagPair));
                if (FieldTable::normalisedFlags(array, quint8(byte)) == byte) {
                    QVERIFY(problems.isEmpty());
                    continue;
                }
                QCOMPARE(problems.size(), 1);
                QVERIFY(problems[0].message.contains(u"keeps"));
                applyEdits(rows, problems[0].fix);
                QCOMPARE(FieldTable::byteValue(rows, Record::kFlagRow1 + array),
                         FieldTable::normalisedFlags(array, quint8(byte)));
                QVERIFY(checkRecord(rows, RuleSet::none().with(RuleId::FlagPair)).isEmpty());
            }
    }

    // The gun-group fix counts the groups that have guns.
    void gunGroupsFixCountsArmedGroups()
    {
        RowValues rows = planeRows(QStringLiteral("B17G")); // three groups with guns
        put(rows, "gun_group_count", 200);
        const QList<Problem> problems = checkRecord(rows, RuleSet::all());
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems[0].fix, (QList<FieldEdit>{{QStringLiteral("gun_group_count"), QStringLiteral("3")}}));
        applyEdits(rows, problems[0].fix);
        QVERIFY(checkRecord(rows, RuleSet::all()).isEmpty());
    }

    // Every record of a shared code is reported, naming the others; the
    // file's short count is the file's problem; counts add up; the fixes of
    // one kind come back per record.
    void fleetRules()
    {
        QList<RowValues> records;
        for (const DemoFleet::Plane &plane : DemoFleet::planes())
            records.append(FieldTable::rowValues(DemoFleet::recordBytes(plane)));
        for (int record : {3, 9, 14})
            for (int k = 0; k < 4; ++k)
                records[record][Record::kCodeRow - 1 + k] = records[0][Record::kCodeRow - 1 + k];
        records[5][Record::kFlagRow1 - 1] = 5 + 16 + 32;
        records[6][Record::kFlagRow1 + 3 - 1] = 16 + 32;
        records[6][Record::kGunGroupCountRow - 1] = 7;
        FleetCheck check;
        checkFleetBytes(check, fleetOf(records, records.size() + 2));
        QCOMPARE(check.fileProblems().size(), 1);
        QCOMPARE(check.fileProblems()[0].rule, RuleId::ShortFleet);
        QVERIFY(check.fileProblems()[0].message.contains(QStringLiteral("promises %1").arg(records.size() + 2)));
        QCOMPARE(check.recordsWithProblems(), (QList<int>{0, 3, 5, 6, 9, 14}));
        QCOMPARE(check.problems(9)[0].rule, RuleId::DuplicateCode);
        QVERIFY2(check.problems(9)[0].message.startsWith(u"Records 0, 3 and 14 have the same code"),
                 qPrintable(check.problems(9)[0].message));
        QCOMPARE(check.count(Severity::Error), 4 + 1 + 2 + 1); // codes, the file, two pairs, gun groups
        QCOMPARE(check.count(Severity::Warning), 0);
        const QList<RecordFix> pairs = check.fixesOf(RuleId::FlagPair);
        QCOMPARE(pairs.size(), 2);
        QCOMPARE(pairs[0].record, 5);
        QCOMPARE(pairs[1].edits, (QList<FieldEdit>{{QStringLiteral("heavy_armour"), QStringLiteral("false")}}));

        // A fleet of many holders of one code names twelve and counts the rest.
        QList<RowValues> same(30, records[0]);
        checkFleetBytes(check, fleetOf(same));
        QVERIFY2(check.problems(0)[0].message.startsWith(u"Records 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 and 17 more"),
                 qPrintable(check.problems(0)[0].message));
        QCOMPARE(check.count(Severity::Error), 30);
    }

    // After random edits, re-checking only the edited records gives what a
    // check of the whole fleet gives, and the records it says changed cover
    // every record whose problems did.
    void recheckEqualsFullCheck()
    {
        QRandomGenerator random(20261208);
        QList<RowValues> records;
        const QList<DemoFleet::Plane> planes = DemoFleet::planes();
        for (int i = 0; i < 300; ++i) {
            DemoFleet::Plane plane = planes[i % planes.size()];
            plane.code = QStringLiteral("%1").arg(i, 4, 36, QLatin1Char('0')).toUpper();
            records.append(FieldTable::rowValues(DemoFleet::recordBytes(plane)));
        }
        const auto values = [&records](int i) { return records[i]; };
        FleetCheck live;
        live.reset(int(records.size()), values);
        const auto texts = [&live] {
            QStringList all;
            for (int i = 0; i < live.recordCount(); ++i) {
                QStringList messages;
                for (const Problem &problem : live.problems(i))
                    messages.append(problem.message);
                all.append(messages.join(u'|'));
            }
            return all;
        };
        for (int edit = 0; edit < 400; ++edit) {
            const QStringList before = texts();
            const int record = random.bounded(int(records.size()));
            RowValues &rows = records[record];
            const int kind = random.bounded(4);
            if (kind == 0) // a code from a small pool, so codes collide and part again
                for (int k = 0; k < 4; ++k)
                    rows[Record::kCodeRow - 1 + k] = 'A' + random.bounded(k == 3 ? 3 : 2);
            else if (kind == 1)
                rows[Record::kFlagRow1 - 1 + random.bounded(4)] = random.bounded(256);
            else
                rows[random.bounded(Record::kKnownLength)] = random.bounded(256);
            const QList<int> changed = edit % 2 ? live.update(record) : live.update(QList<int>{record});
            const QStringList after = texts();
            for (int i = 0; i < records.size(); ++i)
                QVERIFY2(after[i] == before[i] || changed.contains(i), qPrintable(QString::number(edit)));
            if (edit % 50 == 49) {
                FleetCheck full;
                full.reset(int(records.size()), values);
                QCOMPARE(everything(live), everything(full));
            }
        }
        QVERIFY(live.count(Severity::Error) > 0 && live.count(Severity::Warning) > 0);
    }
};

QTEST_GUILESS_MAIN(CheckTest)
#include "test_check.moc"
