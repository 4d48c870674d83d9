// The four attribute flag bytes (rows 5-8) as check boxes in frames F1-F4:
// clicks, exclusive pairs, frame captions, the load's order and saving.
#include "WindowHarness.h"

namespace {

// Indexed as kCaptions[array - 1][bit], so frame F1 holds row 5's bits and F4 row 8's;
// boxesAndFrames compares each box's text with these exactly, read as Latin-1.
const char *const kCaptions[4][8] = {
    {"Fighter", "Bomber", "Flyable", "Jet", "Twin engined", "Four engined", "Rocket (V1)", "German"},
    {"British", "American", "Inline engine", "Float Plane", "Gear Back", "Gear Inwards", "Gear Outwards",
     "Nose wheel"},
    {"Counter rotating props", "Counter clockwise prop", "Gravity fed carburettor", "Simple Flaps",
     "Dive bomber", "Attack plane", "Turn fighter", "Energy fighter"},
    {"Defensive gun", "Multi crewed", "Combat flaps", "Automatic slats", "Light Armour", "Heavy armour",
     "Fixed U/C", "Computed gunsight"},
};

// Object names take the frame number 1-4 and the bit 0-7, e.g. boxName(2, 5) gives "Check2(5)",
// the "Gear Inwards" box.
QString boxName(int array, int bit)
{
    return QStringLiteral("Check%1(%2)").arg(array).arg(bit);
}

// Once a record is chosen, the tests expect this title to read the flag byte's decimal value;
// boxesAndFrames expects it empty while no fleet is loaded.
QString frameCaption(const WindowHarness &h, int array)
{
    return h.find<QGroupBox>(QStringLiteral("F%1").arg(array))->title();
}

// A fleet whose record 0 holds the given four flag bytes.
QByteArray fleetWithFlags(const std::array<int, 4> &flags)
{
    // flags[0] goes to row 5 and flags[3] to row 8, the rows shown in frames F1 to F4.
    QList<QByteArray> records = demoRecords();
    for (int i = 0; i < 4; ++i)
        setRow(records[0], 5 + i, flags[i]);
    return DemoFleet::fleetBytes(records);
}

} // namespace

class FlagsTest : public QObject
{
    Q_OBJECT
private slots:
    // Built with no fleet: every frame has an empty title and its eight boxes stacked by bit, F4
    // also holds Text7 and Text8, and Check1(0) is expected disabled.
    void boxesAndFrames()
    {
        WindowHarness h;
        for (int array = 1; array <= 4; ++array) {
            auto *frame = h.find<QGroupBox>(QStringLiteral("F%1").arg(array));
            QCOMPARE(frame->title(), QString());
            int previousY = -1;
            for (int bit = 0; bit < 8; ++bit) {
                auto *box = h.find<QCheckBox>(boxName(array, bit));
                QCOMPARE(box->text(), QString::fromLatin1(kCaptions[array - 1][bit]));
                QVERIFY(frame->isAncestorOf(box));
                QVERIFY(box->y() > previousY); // one under the other, index 0 on top
                previousY = box->y();
            }
        }
        auto *f4 = h.find<QGroupBox>("F4");
        QVERIFY(f4->isAncestorOf(h.box("Text7")));
        QVERIFY(f4->isAncestorOf(h.box("Text8")));
        QVERIFY(!h.find<QCheckBox>("Check1(0)")->isEnabled());
    }

    // Each box stands for its bit; the frame caption and row follow every click.
    void everyBoxIsItsBit()
    {
        // All four bytes start at 0, so each click sets exactly one bit: array 3, bit 6 should
        // make row 7 read 64.
        WindowHarness h(fleetWithFlags({0, 0, 0, 0}));
        h.chooseRecord(0);
        for (int array = 1; array <= 4; ++array)
            for (int bit = 0; bit < 8; ++bit) {
                const QString name = boxName(array, bit);
                h.click(name);
                QVERIFY2(h.checked(name), qPrintable(name));
                QCOMPARE(h.value(4 + array), QString::number(1 << bit));
                QCOMPARE(frameCaption(h, array), QString::number(1 << bit));
                // Column 1 keeps the byte as it was loaded (0 here), so a click is expected to
                // change only the value column.
                QCOMPARE(h.cell(4 + array, 1), QString("0"));
                h.click(name);
                QCOMPARE(h.value(4 + array), QString("0"));
                QCOMPARE(frameCaption(h, array), QString("0"));
            }
    }

    // Each row gives a frame and the bit indices of its exclusive pair, e.g. frame 1, bits 4 and
    // 5, which kCaptions names "Twin engined" and "Four engined".
    void exclusivePairs_data()
    {
        QTest::addColumn<int>("array");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("Twin / Four engined") << 1 << 4 << 5;
        QTest::newRow("Gear Inwards / Outwards") << 2 << 5 << 6;
        QTest::newRow("Turn / Energy fighter") << 3 << 6 << 7;
        QTest::newRow("Light / Heavy armour") << 4 << 4 << 5;
    }

    // At most one of a pair is checked, whichever is clicked; the other
    // boxes keep their state and unchecking leaves the partner alone.
    void exclusivePairs()
    {
        QFETCH(int, array);
        QFETCH(int, low);
        QFETCH(int, high);
        const int row = 4 + array;
        const QString lowBox = boxName(array, low);
        const QString highBox = boxName(array, high);
        // Bit 0 is set in each byte, so the test can see that clicks on the pair leave other bits
        // alone.
        WindowHarness h(fleetWithFlags({1, 1, 1, 1})); // bit 0 set in every byte
        h.chooseRecord(0);
        // Command3 is the button loadKeepsTheLowerOfAPair clicks before it reads the file back;
        // the record must not be dirty after it, so the edits below are the only changes.
        h.click("Command3");
        QVERIFY(!h.dirty());

        h.click(lowBox);
        QVERIFY(h.dirty());
        // Frame 1, low bit 4: 1 + 16 = 17.
        QCOMPARE(h.value(row), QString::number(1 + (1 << low)));
        // Checking the partner clears the low bit: frame 1 then reads 1 + 32 = 33.
        h.click(highBox);
        QVERIFY(h.checked(highBox) && !h.checked(lowBox));
        QCOMPARE(h.value(row), QString::number(1 + (1 << high)));
        QCOMPARE(frameCaption(h, array), QString::number(1 + (1 << high)));
        h.click(lowBox);
        QVERIFY(h.checked(lowBox) && !h.checked(highBox));
        QCOMPARE(h.value(row), QString::number(1 + (1 << low)));
        QCOMPARE(frameCaption(h, array), QString::number(1 + (1 << low)));

        // Clicking the checked low box unchecks it without checking the partner, leaving only bit
        // 0.
        h.click(lowBox);
        QVERIFY(!h.checked(lowBox) && !h.checked(highBox));
        QCOMPARE(h.value(row), QString("1"));
        // Two clicks turn the high box on and then off, and the low box must stay unchecked
        // through both.
        h.click(highBox);
        h.click(highBox);
        QVERIFY(!h.checked(lowBox) && !h.checked(highBox));
        QVERIFY(h.checked(boxName(array, 0)));
        h.click(boxName(array, 0));
        QCOMPARE(h.value(row), QString("0"));
        QCOMPARE(frameCaption(h, array), QString("0"));

        // Other bytes and columns stay as they were.
        for (int other = 5; other <= 8; ++other) {
            QCOMPARE(h.cell(other, 1), QString("1"));
            if (other != row)
                QCOMPARE(h.value(other), QString("1"));
        }
    }

    // 17 is Fighter (bit 0) plus Twin engined (bit 4); checking Four engined (bit 5) clears bit 4:
    // 17 - 16 + 32 = 33.
    void fighterTwinThenFour()
    {
        WindowHarness h(fleetWithFlags({17, 0, 0, 0}));
        h.chooseRecord(0);
        QCOMPARE(h.value(5), QString("17"));
        QCOMPARE(frameCaption(h, 1), QString("17"));
        h.click("Check1(5)");
        QVERIFY(!h.checked("Check1(4)"));
        QCOMPARE(h.value(5), QString("33"));
        QCOMPARE(frameCaption(h, 1), QString("33"));
    }

    // The load sets bit 7 down to 0, so a byte with both bits of a pair set
    // ends with the lower one: the grid and, once saved, the file lose the higher bit.
    void loadKeepsTheLowerOfAPair()
    {
        // Each loaded byte sets both bits of its pair (48 is bits 4 and 5, 96 bits 5 and 6, 192
        // bits 6 and 7) plus unrelated bits; the shown byte keeps only the lower bit, e.g. 53
        // becomes 21.
        const std::array<int, 4> loaded{48 + 5, 96 + 2, 192 + 8, 48 + 128};
        const std::array<int, 4> shown{16 + 5, 32 + 2, 64 + 8, 16 + 128};
        const std::array<int, 4> low{4, 5, 6, 4};
        WindowHarness h(fleetWithFlags(loaded));
        h.chooseRecord(0);
        // Dropping the higher bit on load does not mark the record dirty.
        QVERIFY(!h.dirty());
        for (int array = 1; array <= 4; ++array) {
            const int row = 4 + array;
            for (int bit = 0; bit < 8; ++bit)
                QCOMPARE(h.checked(boxName(array, bit)), bool(shown[array - 1] & (1 << bit)));
            QVERIFY(h.checked(boxName(array, low[array - 1])));
            QVERIFY(!h.checked(boxName(array, low[array - 1] + 1)));
            QCOMPARE(h.value(row), QString::number(shown[array - 1]));
            // Column 1 still holds the file's byte, e.g. 53, while the value column shows 21.
            QCOMPARE(h.cell(row, 1), QString::number(loaded[array - 1]));
            QCOMPARE(frameCaption(h, array), QString::number(shown[array - 1]));
        }

        h.click("Command3");
        // Record 0 starts after the file's 4 leading bytes and row r sits at offset r - 1 inside
        // it, so row 4 + array is at byte 4 + 4 + array - 1.
        const QByteArray file = h.fileBytes();
        for (int array = 1; array <= 4; ++array)
            QCOMPARE(int(quint8(file.at(4 + 4 + array - 1))), shown[array - 1]);
        // Neither the load nor the save may show a dialog.
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // Each loaded byte shows as its boxes and frame caption, whatever the
    // previous record left in them.
    void loadShowsEachByte()
    {
        // Record 1's bytes are set where record 0's are clear (e.g. 0 against 255 - 32), and
        // switching between them twice checks that every box is both set and cleared from the byte
        // rather than kept from the previous record.
        QList<QByteArray> records = demoRecords();
        const std::array<int, 4> first{5, 255 - 32, 1, 128};
        const std::array<int, 4> second{218, 0, 126, 255 - 16};
        for (int i = 0; i < 4; ++i) {
            setRow(records[0], 5 + i, first[i]);
            setRow(records[1], 5 + i, second[i]);
        }
        WindowHarness h(DemoFleet::fleetBytes(records));
        for (int pass = 0; pass < 2; ++pass)
            for (int index : {0, 1}) {
                h.chooseRecord(index);
                const std::array<int, 4> &bytes = index == 0 ? first : second;
                for (int array = 1; array <= 4; ++array) {
                    for (int bit = 0; bit < 8; ++bit)
                        QCOMPARE(h.checked(boxName(array, bit)), bool(bytes[array - 1] & (1 << bit)));
                    QCOMPARE(h.value(4 + array), QString::number(bytes[array - 1]));
                    QCOMPARE(frameCaption(h, array), QString::number(bytes[array - 1]));
                }
                // Only showing a record must not mark it dirty.
                QVERIFY(!h.dirty());
            }
        // Row 5 holding 5: Fighter and Flyable, nothing else.
        h.chooseRecord(0);
        // 5 is bits 0 and 2.
        QVERIFY(h.checked("Check1(0)") && h.checked("Check1(2)"));
        QVERIFY(h.dialogs.seen.isEmpty());
    }
};

QTEST_MAIN(FlagsTest)
#include "test_flags.moc"
