// Patches in the core, without the tool: made from random records, written
// and read back, applied and taken back out byte for byte; the three-way
// rule on a third fleet; and the patch files the reader refuses.
#include "demo/DemoFleet.h"
#include "patch/PatchJson.h"
#include "patch/PatchMake.h"
#include "patch/PatchPlan.h"
#include "record/RecordLayout.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

using Fleet = QList<QByteArray>; // rows 1..168 of each record

// The returned callable holds the fleet by reference, so the fleet has to outlive every call. Each
// caller here passes it straight into make or plan while the fleet is still in scope.
Patch::RecordAt at(const Fleet &fleet)
{
    return [&fleet](int i) { return fleet[i]; };
}

// The fleet the plan leaves: its changed records put in.
Fleet applied(Fleet fleet, const Patch::Plan &plan)
{
    // The fleet is taken by value, so the caller's copy stays as it was. Each changed record
    // replaces the whole record at its index, and records the plan does not name keep their bytes.
    for (const Patch::ChangedRecord &record : plan.records)
        fleet[record.index] = record.bytes;
    return fleet;
}

// Each demo record is cut to Record::kKnownLength, so demo fleets have records of the same length
// as the random fleets that make and plan see in the first test.
Fleet demo()
{
    Fleet fleet;
    for (const DemoFleet::Plane &plane : DemoFleet::planes())
        fleet.append(DemoFleet::recordBytes(plane).first(Record::kKnownLength));
    return fleet;
}

Patch::Parsed parsed(const QByteArray &text)
{
    return Patch::parse(text);
}

// The fields are spliced into the text raw instead of being built as a JSON object. This lets a
// row give the same key twice, which an object would merge. The default names 109E at fleet index
// 2, while the reader's messages count patch records from 1.
QByteArray onePatch(const QByteArray &fields, const QByteArray &record = "\"code\": \"109E\", \"index\": 2")
{
    return "{\"kestrix-patch\": 1, \"records\": [{" + record + ", \"fields\": {" + fields + "}}]}";
}

} // namespace

class PatchTest : public QObject
{
    Q_OBJECT

private slots:
    // The fixed seed makes all 300 rounds repeat exactly. Each round checks the path a patch
    // takes: make, write, parse, write again, plan forward over a, plan again over b, and plan in
    // reverse over b.
    void randomFleetsRoundTripByteForByte()
    {
        QRandomGenerator random(4242);
        for (int round = 0; round < 300; ++round) {
            Fleet a;
            for (int i = 0; i < 6; ++i) {
                QByteArray record(Record::kKnownLength, '\0');
                for (char &byte : record)
                    byte = char(random.bounded(256));
                a.append(record);
            }
            Fleet b = a;
            // bounded(1, 12) gives 1 to 11 edits. An edit can write back the byte already there,
            // or hit a byte another edit already changed, so some rounds differ little or not at
            // all, and every check must also hold for a patch with no records.
            for (int edits = random.bounded(1, 12); edits > 0; --edits)
                b[random.bounded(6)][random.bounded(Record::kKnownLength)] = char(random.bounded(256));
            // Through the file's text, as a modder passes it on; read and written again, the same text.
            const QByteArray text = Patch::toJson(Patch::make(6, at(a), at(b)));
            const Patch::Parsed patch = Patch::parse(text);
            QVERIFY2(patch.ok(), qPrintable(patch.error));
            // The parsed records must write back as the identical text. This holds only if toJson
            // always gives the same text and parse keeps everything toJson writes.
            QCOMPARE(Patch::toJson(patch.records), text);
            const Patch::Plan forward = Patch::plan(patch.records, 6, at(a));
            QVERIFY(forward.ok());
            QCOMPARE(applied(a, forward), b);
            // Over b, every field already has its "to" value, so the plan has neither changes nor
            // records to put in.
            const Patch::Plan again = Patch::plan(patch.records, 6, at(b));
            QVERIFY(again.ok() && again.changes.isEmpty() && again.records.isEmpty());
            const Patch::Plan back = Patch::plan(patch.records, 6, at(b), Patch::Direction::Reverse);
            QVERIFY(back.ok());
            QCOMPARE(applied(b, back), a);
        }
    }

    // Record 2 gets both bits of one exclusive flag pair, and record 1 gets a new gun type with
    // the gun's sound untouched. The patch must name exactly these edits, one record entry each.
    void changesNoCascadeAndFlagsByTheirBit()
    {
        Fleet a = demo(), b = demo();
        b[2][4] = char(b[2][4] | 0x30); // both bits of the exclusive pair 4/5 of the first flag byte
        b[1][Record::gunGroupBase(1) + Record::Gun::kType - 1] = 24; // a gun type, its sound left as it was
        const Patch::Records patch = Patch::make(a.size(), at(a), at(b));
        QCOMPARE(patch.size(), 2);
        QStringList names;
        // patch[1] is record 2's entry, and record 1's gun change comes first, which holds only if
        // make lists records in fleet order. Each set bit is a field of its own, named by its bit.
        for (const Patch::FieldChange &change : patch[1].fields)
            names << change.field->name;
        QCOMPARE(names, QStringList({"twin_engined", "four_engined"}));
        // The plan puts both bits of the pair in as the patch gives them, so the result is b byte
        // for byte.
        QCOMPARE(applied(a, Patch::plan(patch, a.size(), at(a))), b);
    }

    void thirdFleetGetsTheChangesOrConflicts()
    {
        const Fleet a = demo();
        Fleet b = a;
        // Only the low byte at max speed's row changes, from whatever 109E had to 0x11.
        b[2][Record::performanceRow(3) - 1] = char(0x11);                 // 109E max_speed
        b[1][Record::kYearRow - 1] = char(quint8(b[1][Record::kYearRow - 1]) + 1); // HURI year
        const Patch::Records patch = Patch::make(a.size(), at(a), at(b));

        // Another modder's fleet: reordered, HURI already as the patch has it.
        Fleet c = a;
        // With 0 and 2 swapped, 109E sits at index 0 while the patch's index hint says 2, so the
        // plan must find it by its code. HURI already carries the new year, so it counts as
        // applied rather than as a change.
        c.swapItemsAt(0, 2);
        c[1] = b[1];
        const Patch::Plan plan = Patch::plan(patch, c.size(), at(c));
        QVERIFY(plan.ok());
        QCOMPARE(plan.changes.size(), 1);
        QCOMPARE(plan.changes[0].record, 0);
        QCOMPARE(plan.applied.size(), 1);
        Fleet expected = c;
        // The whole of b[2] is expected at index 0, because c[0] began as a[2] and the patch
        // changes only max speed there.
        expected[0] = b[2];
        QCOMPARE(applied(c, plan), expected);

        // A max speed of its own, and a fleet without the HURI.
        c[0][Record::performanceRow(3) - 1] = char(0x22);
        c[1].replace(Record::kCodeOffset, 4, "XXXX");
        const Patch::Plan conflicts = Patch::plan(patch, c.size(), at(c));
        // Conflicts come in patch order: HURI, record 1 of the fleet, comes before 109E.
        QCOMPARE(conflicts.conflicts.size(), 2);
        QCOMPARE(conflicts.conflicts[0].reason, QString("no record has this code"));
        QCOMPARE(conflicts.conflicts[1].field->name, QString("max_speed"));
        // The demo 109E has max speed 34800, whose low byte is 240. With that byte set to 0x22
        // (34), the value shown is 34800 − 240 + 34 = 34594.
        QCOMPARE(conflicts.conflicts[1].current, QString::number(34800 - (34800 & 0xFF) + 0x22));
    }

    void sharedCodesNeedTheIndexHint()
    {
        Fleet a = demo();
        // With two records named 109E, the code alone no longer names one record. The patch made
        // from a and b carries index 5, which picks the second one.
        a[5].replace(Record::kCodeOffset, 4, "109E"); // records 2 and 5 share a code
        Fleet b = a;
        b[5][0] = char(99); // plane number of the second 109E
        const Patch::Records patch = Patch::make(a.size(), at(a), at(b));
        QCOMPARE(applied(a, Patch::plan(patch, a.size(), at(a))), b);
        Patch::Records moved = patch;
        // Index 7 is neither of the records that share the code, so the plan refuses with a
        // conflict instead of guessing between 2 and 5.
        moved[0].index = 7;
        const Patch::Plan plan = Patch::plan(moved, a.size(), at(a));
        QCOMPARE(plan.conflicts.size(), 1);
        QCOMPARE(plan.conflicts[0].reason, QString("records 2, 5 share this code and the patch's index 7 names none of them"));
    }

    // Each row gives only part of the expected message, because the test checks with contains.
    // Several rows leave out the "record 1 (109E) of the patch:" prefix.
    void refusesWhatIsNoPatch_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << QByteArray("{\"kestrix-patch\": 1,") << "it is not JSON";
        QTest::newRow("no patch") << QByteArray("{\"code\": \"109E\"}") << "it is JSON but no Kestrix patch";
        QTest::newRow("format") << QByteArray("{\"kestrix-patch\": 2, \"records\": []}")
                                << "it is a Kestrix patch of format 2, and this kestrix reads format 1 only";
        QTest::newRow("unknown field") << onePatch("\"max_sped\": {\"from\": 1, \"to\": 2}")
                                       << "record 1 (109E) of the patch: there is no field \"max_sped\"";
        // 256 is one more than a one-byte field can hold.
        QTest::newRow("does not fit") << onePatch("\"plane_number\": {\"from\": 1, \"to\": 256}")
                                      << "record 1 (109E) of the patch: plane_number \"to\": \"256\" is not a whole number from 0 to 255";
        QTest::newRow("flag as number") << onePatch("\"fighter\": {\"from\": 1, \"to\": false}")
                                        << "fighter \"from\": 1 is not true or false";
        QTest::newRow("code too long") << onePatch("\"code\": {\"from\": \"109E\", \"to\": \"109EE\"}")
                                       << "code \"to\": \"109EE\" is not four characters long";
        // A raw row name is refused where a named field covers that row. Row 2 is accepted in the
        // last test because no field covers it.
        QTest::newRow("covered row") << onePatch("\"row_13\": {\"from\": 1, \"to\": 2}")
                                     << "row_13 belongs to a named field";
        QTest::newRow("field twice") << onePatch("\"year\": {\"from\": 1, \"to\": 2}, \"year\": {\"from\": 1, \"to\": 3}")
                                     << "record 1 (109E) of the patch: \"year\" is given twice";
        // Neither record gives an index, so both names resolve to the same 109E and the second is
        // refused.
        QTest::newRow("record twice")
            << QByteArray("{\"kestrix-patch\": 1, \"records\": [{\"code\": \"109E\", \"fields\": {}}, "
                          "{\"code\": \"109E\", \"fields\": {}}]}")
            << "record 2 (109E) of the patch names the same record as an earlier one";
        // A code change's "from" must be the code the record is named by in the patch.
        QTest::newRow("renamed from elsewhere") << onePatch("\"code\": {\"from\": \"HURI\", \"to\": \"HUR2\"}")
                                                << "its code changes from HURI, but it is named 109E";
        QTest::newRow("unknown key") << QByteArray("{\"kestrix-patch\": 1, \"records\": [], \"author\": \"me\"}")
                                     << "\"author\" is no key of a patch";
    }
    void refusesWhatIsNoPatch()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const Patch::Parsed patch = parsed(text);
        QVERIFY2(patch.error.contains(error), qPrintable(patch.error));
    }

    // The exact text is pinned: four-space indents, one field per line as an inline object, fields
    // in row order, and a final newline. Plane number sits at row 1, so it comes before row_2. The
    // demo 109E has 0 in both rows.
    void fileIsOneFieldALineInRecordOrder()
    {
        const Fleet a = demo();
        Fleet b = a;
        b[2][Record::kPlaneNumberRow - 1] = char(7);
        b[2][1] = char(9); // row 2, which no field covers
        QCOMPARE(Patch::toJson(Patch::make(a.size(), at(a), at(b))),
                 QByteArray("{\n"
                            "    \"kestrix-patch\": 1,\n"
                            "    \"records\": [\n"
                            "        {\n"
                            "            \"code\": \"109E\",\n"
                            "            \"index\": 2,\n"
                            "            \"fields\": {\n"
                            "                \"plane_number\": {\"from\": 0, \"to\": 7},\n"
                            "                \"row_2\": {\"from\": 0, \"to\": 9}\n"
                            "            }\n"
                            "        }\n"
                            "    ]\n"
                            "}\n"));
    }
};

// Only core classes are used here, so no GUI application is needed.
QTEST_GUILESS_MAIN(PatchTest)
#include "test_patch.moc"
