// The gun-group panel: choosing one of six groups, its value fields, the
// position, type, sound and smoke choices, and the rule that choosing a
// group never changes the group's stored bytes.
#include "WindowHarness.h"

#include <QClipboard>

namespace {

// Captions of the position buttons Option1(0) to Option1(13), indexed by position code;
// panelLayout checks each one against its button.
const QStringList kPositions{"None", "Wing", "Nose", "Tail", "Top Turret", "Rear cabin", "Top", "Ventral Rear",
                             "Ventral Front", "Ball Turret", "Left Waist", "Right waist", "Nose (flexible)",
                             "Front Turret"};
// Sound captions indexed by sound code. The default window has buttons for the first four only,
// and the single-plane window has buttons for all six.
const QStringList kSounds{"30 cal/7.9 mm MG", "50cal/13mm MG", "20 mm Cannon", "30mm Cannon", "Heavy slow",
                          "Heavy very slow"};
// Type codes that have a button Option2(code), in caption order. Index minus one is the sound a
// type presets: 2 gives 0, 4 gives 1, 12 gives 2 and 24 gives 3. Code 0 sets no sound.
const QList<int> kTypeCodes{0, 2, 4, 12, 24};

int base(int group)
{
    // One-based grid row of a group's first byte: group 1 starts at 89, and group 6 starts at 89 +
    // 60 = 149. File offsets in these tests are 4 + row - 1, because the file has four bytes
    // before the record.
    return 89 + 12 * (group - 1);
}

// The twelve bytes of a group, rows b..b+11.
void putGroup(QByteArray &record, int group, const std::array<int, 12> &bytes)
{
    // Within a group the offsets used here are: 0 count, 2 position, 4 and 5 damage low and high,
    // 6 and 7 ammunition low and high, 8 sound, 10 smoke. Offsets 1, 3, 9 and 11 are the high
    // bytes of one-byte fields.
    for (int k = 0; k < 12; ++k)
        setRow(record, base(group) + k, bytes[k]);
}

// Snapshot of every row's shown value. Two equal snapshots prove that no row of the record changed
// in between.
QStringList values(const WindowHarness &h)
{
    QStringList list;
    // The record has 168 rows, and the list index is row - 1.
    for (int row = 1; row <= 168; ++row)
        list << h.value(row);
    return list;
}

// The ids of the checked buttons of an option array, e.g. "Option2".
QList<int> checkedOptions(const WindowHarness &h, const QString &array)
{
    // Returned in ascending id order. The list is empty when no button in the array is checked.
    QList<int> ids;
    // Ids up to 30 cover type code 24. Ids with no button, such as most numbers between type
    // codes, are skipped by the null check.
    for (int id = 0; id <= 30; ++id) {
        auto *button = h.window->findChild<QRadioButton *>(QStringLiteral("%1(%2)").arg(array).arg(id));
        if (button && button->isChecked())
            ids << id;
    }
    return ids;
}

QString text(const WindowHarness &h, const char *name)
{
    // Count, damage and ammunition are line edits, while position and sound are labels, so the
    // label lookup is the fallback.
    if (auto *edit = h.window->findChild<QLineEdit *>(QString::fromLatin1(name)))
        return edit->text();
    return h.label(QString::fromLatin1(name))->text();
}

// What the panel shows for the chosen group.
struct Shown {
    // In order, the texts of Text1, Label3, Gundamage, Text2 and Label5.
    QString count, position, damage, ammunition, sound;
    // Checked ids of the position, type and sound arrays. An empty list means the stored code has
    // no button or none is chosen.
    QList<int> positionOption, typeOption, soundOption;
    // Tri-state, so a stored smoke byte other than 0 or 1 can show as partly checked.
    Qt::CheckState smoke;
};
Shown shown(const WindowHarness &h)
{
    // The initializer follows the field order of Shown, so the expected values in each test read
    // in that order too.
    return {text(h, "Text1"), text(h, "Label3"), text(h, "Gundamage"), text(h, "Text2"), text(h, "Label5"),
            checkedOptions(h, "Option1"), checkedOptions(h, "Option2"), checkedOptions(h, "Option3"),
            h.find<QCheckBox>("smoke")->checkState()};
}
// Compares field by field, so a failure names the field that differs.
void compareShown(const Shown &actual, const Shown &expected)
{
    QCOMPARE(actual.count, expected.count);
    QCOMPARE(actual.position, expected.position);
    QCOMPARE(actual.damage, expected.damage);
    QCOMPARE(actual.ammunition, expected.ammunition);
    QCOMPARE(actual.sound, expected.sound);
    QCOMPARE(actual.positionOption, expected.positionOption);
    QCOMPARE(actual.typeOption, expected.typeOption);
    QCOMPARE(actual.soundOption, expected.soundOption);
    QCOMPARE(actual.smoke, expected.smoke);
}

// A single-plane file holding one record.
QByteArray singlePlaneFile(const QByteArray &record)
{
    return QByteArray("\x01\x00\x00\x00", 4) + record;
}

} // namespace

// Each slot builds its own WindowHarness, so no window state carries from one test to the next.
class GunGroupsTest : public QObject
{
    Q_OBJECT
private slots:
    // Before any record is chosen, every frame is hidden. The captions and the nesting of the
    // editors inside their frames are checked here.
    void panelLayout()
    {
        WindowHarness h;
        for (const char *name : {"Frame1", "FGG", "FGC", "FGS", "Text2"})
            QVERIFY2(!h.find(name)->isVisible(), name);
        QCOMPARE(h.find<QGroupBox>("Frame1")->title(), QString("Gun Group"));
        QCOMPARE(h.find<QGroupBox>("FGS")->title(), QString("Sound"));
        for (int group = 1; group <= 6; ++group)
            QCOMPARE(h.find<QRadioButton>(QStringLiteral("Option4(%1)").arg(group))->text(),
                     QString::number(group));
        for (int code = 0; code < 14; ++code)
            QCOMPARE(h.find<QRadioButton>(QStringLiteral("Option1(%1)").arg(code))->text(), kPositions[code]);
        const QStringList types{"None", "30 cal/7.9 mm MG", "50cal/13mm MG", "20 mm Cannon", "30mm Cannon"};
        for (int i = 0; i < kTypeCodes.size(); ++i)
            QCOMPARE(h.find<QRadioButton>(QStringLiteral("Option2(%1)").arg(kTypeCodes[i]))->text(), types[i]);
        // The default window has exactly five type buttons and four sound buttons. The
        // single-plane window has six sound buttons, as checked later in this file.
        QCOMPARE(h.window->findChildren<QRadioButton *>(QRegularExpression("^Option2\\(")).size(), 5);
        QCOMPARE(h.window->findChildren<QRadioButton *>(QRegularExpression("^Option3\\(")).size(), 4);
        for (int code = 0; code < 4; ++code)
            QCOMPARE(h.find<QRadioButton>(QStringLiteral("Option3(%1)").arg(code))->text(), kSounds[code]);
        QCOMPARE(h.label("Label1(0)")->text(), QString("Number"));
        QCOMPARE(h.label("Label4(0)")->text(), QString("Ammo Count"));
        QCOMPARE(h.find<QCheckBox>("smoke")->text(), QString("Smoke"));
        QVERIFY(h.find("Frame1")->isAncestorOf(h.box("Text6")));
        QVERIFY(h.find("FGG")->isAncestorOf(h.box("Text1")));
        QVERIFY(h.find("FGG")->isAncestorOf(h.box("Text2")));
        QVERIFY(h.find("FGG")->isAncestorOf(h.label("Label3")));
        QVERIFY(h.find("FGC")->isAncestorOf(h.box("Gundamage")));
        QVERIFY(h.find("FGS")->isAncestorOf(h.label("Label5")));

        // A record shows the group buttons, none chosen, the group frames still hidden.
        h.chooseRecord(0);
        QVERIFY(h.find("Frame1")->isVisible());
        QCOMPARE(checkedOptions(h, "Option4"), QList<int>());
        for (const char *name : {"FGG", "FGC", "FGS"})
            QVERIFY2(!h.find(name)->isVisible(), name);
        h.click("Option4(1)");
        for (const char *name : {"FGG", "FGC", "FGS", "Text2"})
            QVERIFY2(h.find(name)->isVisible(), name);
        // The title has two blanks before the group number.
        QCOMPARE(h.find<QGroupBox>("FGG")->title(), QString("Gungroup  1"));
    }

    // A group fills from its own twelve rows and leaves every row as it was;
    // the type's sound preset does not replace the stored sound.
    void groupFillsFromItsRows_data()
    {
        // Groups 1 and 6 are the first and last bases, rows 89 and 149.
        QTest::addColumn<int>("group");
        QTest::newRow("group 1") << 1;
        QTest::newRow("group 6") << 6;
    }
    void groupFillsFromItsRows()
    {
        QFETCH(int, group);
        QList<QByteArray> records = demoRecords();
        // Every group gets distinct values, so reading a neighbour's rows would show a count such
        // as 21 to 26 instead of 7.
        for (int g = 1; g <= 6; ++g)
            putGroup(records[0], g, {20 + g, 0, 1, 0, 2, 0, 10 + g, 0, 0, 0, 0, 0});
        // The group under test holds count 7, position 9, type 4, ammunition 232 + 3 × 256 = 1000,
        // sound 3 and smoke 1. Each of these has a button, hence the expected checked ids {9}, {4}
        // and {3}.
        putGroup(records[0], group, {7, 0, 9, 0, 4, 0, 232, 3, 3, 0, 1, 0});
        WindowHarness h(DemoFleet::fleetBytes(records));
        h.chooseRecord(0);
        QVERIFY(!h.dirty());
        const QStringList before = values(h);

        h.click(QStringLiteral("Option4(%1)").arg(group));
        // A type with a button shows with a leading blank (" 4"). The stored sound 3 stays, even
        // though type 4 would preset sound 1.
        compareShown(shown(h), {"7", "9", " 4", "1000", "3", {9}, {4}, {3}, Qt::Checked});
        QCOMPARE(h.find<QGroupBox>("FGG")->title(), QStringLiteral("Gungroup  %1").arg(group));
        // Row b at the top, unless the grid's last page is showing.
        const int lastVisible = h.grid()->rowAt(h.grid()->viewport()->height() - 1) + 1;
        QVERIFY(h.topRow() == base(group) || (h.topRow() < base(group) && (lastVisible == 0 || lastVisible == 168)));
        // Loading the group changes the dirty flag but no row value.
        QCOMPARE(values(h), before);
        QVERIFY(h.dirty()); // loading a group always marks the record
        QCOMPARE(checkedOptions(h, "Option4"), QList<int>{group});
    }

    // Edge bytes have no button to show: the labels show the stored numbers,
    // the smoke box is partly checked, and nothing changes until the user chooses.
    void edgeBytesAreShownAndKept()
    {
        QList<QByteArray> records = demoRecords();
        // Group 3 holds count 4 with high byte 1, position 20 with no button, type 12 with high
        // byte 1 (damage 12 + 256 = 268), sound 7 with no button, and smoke 3.
        putGroup(records[0], 3, {4, 1, 20, 2, 12, 1, 0, 0, 7, 3, 3, 5});
        WindowHarness h(DemoFleet::fleetBytes(records));
        const QByteArray file = h.fileBytes();
        h.chooseRecord(0);
        const QStringList before = values(h);
        // Group 1 of the demo record has buttons for all its values, so the click leaves one
        // position, type and sound button checked.
        h.click("Option4(1)"); // buttons selected first, to be cleared by the edge group
        compareShown(shown(h), {"8", "1", " 2", "300", "0", {1}, {2}, {0}, Qt::Unchecked});
        h.click("Option4(3)");
        // Count shows only its low byte, "4". Damage 268 is not a type code, so it has no leading
        // blank and no type button. Position and sound labels show 20 and 7 with no button
        // checked.
        compareShown(shown(h), {"4", "20", "268", "0", "7", {}, {}, {}, Qt::PartiallyChecked});
        QCOMPARE(values(h), before);

        const int b = base(3);
        // From partly checked, one click goes to checked and writes 1; the next goes to unchecked
        // and writes 0.
        h.click("smoke");
        QCOMPARE(h.find<QCheckBox>("smoke")->checkState(), Qt::Checked);
        QCOMPARE(h.value(b + 10), QString("1"));
        h.click("smoke");
        QCOMPARE(h.find<QCheckBox>("smoke")->checkState(), Qt::Unchecked);
        QCOMPARE(h.value(b + 10), QString("0"));
        h.click("Option1(3)");
        QCOMPARE(h.label("Label3")->text(), QString("3"));
        QCOMPARE(h.value(b + 2), QString("3"));
        h.click("Option3(1)");
        QCOMPARE(h.label("Label5")->text(), QString("1"));
        QCOMPARE(h.value(b + 8), QString("1"));
        // High bytes of the one-byte fields are never written.
        for (int k : {1, 3, 9, 11})
            QCOMPARE(h.value(b + k), h.cell(b + k, 1));

        // Saves the file. Only the three bytes the user changed may differ, so the high bytes 1,
        // 2, 1, 3 and 5 and damage 268 go back unchanged.
        h.click("Command3");
        QByteArray expected = file;
        // Smoke was 3 and is now 0, the final state after two clicks.
        expected[4 + b + 10 - 1] = 0;
        expected[4 + b + 2 - 1] = 3;
        expected[4 + b + 8 - 1] = 1;
        QCOMPARE(h.fileBytes(), expected);
    }

    // Choosing a group and saving writes the file back byte for byte.
    void choosingAGroupSavesUnchanged_data()
    {
        QTest::addColumn<QByteArray>("fleet");
        QTest::addColumn<int>("record");
        // Record 16 of the demo fleet is a record whose groups are all shown by buttons, so the
        // plain path is covered too.
        QTest::newRow("three groups") << DemoFleet::demoFleet() << 16;
        QList<QByteArray> records = demoRecords();
        putGroup(records[2], 1, {2, 0, 20, 0, 12, 1, 60, 0, 7, 0, 3, 0});   // damage 268, position 20, sound 7, smoke 3
        putGroup(records[2], 2, {2, 0, 2, 0, 12, 0, 232, 3, 0, 0, 1, 0});   // type 12 with sound 0
        // Odd offsets are nonzero throughout, so any write of a one-byte field's high byte would
        // show in the saved file.
        putGroup(records[2], 3, {1, 9, 13, 8, 24, 7, 255, 255, 5, 4, 1, 6}); // high bytes everywhere
        // All 255 gives damage and ammunition of 65535 and codes with no button anywhere.
        putGroup(records[2], 4, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255});
        putGroup(records[2], 5, {0, 0, 0, 0, 4, 0, 0, 0, 3, 0, 2, 0});
        QTest::newRow("edge bytes") << DemoFleet::fleetBytes(records) << 2;
    }
    void choosingAGroupSavesUnchanged()
    {
        QFETCH(QByteArray, fleet);
        QFETCH(int, record);
        WindowHarness h(fleet);
        h.chooseRecord(record);
        // The file is saved after each group click, so a write made while loading any one group
        // would break the byte comparison.
        for (int group = 1; group <= 6; ++group) {
            const QStringList before = values(h);
            h.click(QStringLiteral("Option4(%1)").arg(group));
            QCOMPARE(values(h), before);
            h.click("Command3");
            QCOMPARE(h.fileBytes(), fleet);
        }
        // None of these clicks or saves raised a dialog.
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    void typeAndPositionButtons()
    {
        WindowHarness h; // record 0, group 1: "30 cal" with sound 0
        h.chooseRecord(0);
        h.click("Option4(1)");
        const int b = base(1);
        // A type click writes the code to b+4, zero to b+5, and presets the sound from kTypeCodes:
        // 12 is at index 3, so sound 2.
        h.click("Option2(12)");
        QCOMPARE(h.value(b + 4), QString("12"));
        QCOMPARE(h.value(b + 5), QString("0"));
        QCOMPARE(h.box("Gundamage")->text(), QString(" 12"));
        QCOMPARE(checkedOptions(h, "Option2"), QList<int>{12});
        QCOMPARE(checkedOptions(h, "Option3"), QList<int>{2});
        QCOMPARE(h.label("Label5")->text(), QString("2"));
        QCOMPARE(h.value(b + 8), QString("2"));

        h.click("Option3(3)");
        // Type 0 has index 0, so it presets no sound, and the sound 3 chosen just before stays.
        h.click("Option2(0)");
        QCOMPARE(h.value(b + 4), QString("0"));
        QCOMPARE(h.box("Gundamage")->text(), QString(" 0"));
        QCOMPARE(checkedOptions(h, "Option3"), QList<int>{3});
        QCOMPARE(h.value(b + 8), QString("3"));

        for (int type : {2, 4, 24}) {
            h.click(QStringLiteral("Option2(%1)").arg(type));
            QCOMPARE(h.value(b + 4), QString::number(type));
            // Each of these types does overwrite the sound: 2 gives 0, 4 gives 1 and 24 gives 3.
            QCOMPARE(h.value(b + 8), QString::number(kTypeCodes.indexOf(type) - 1));
        }

        // 13 is the highest position code with a button.
        h.click("Option1(13)");
        QCOMPARE(h.label("Label3")->text(), QString("13"));
        QCOMPARE(h.value(b + 2), QString("13"));
        h.click("Option1(3)");
        QCOMPARE(h.label("Label3")->text(), QString("3"));
        QCOMPARE(h.value(b + 2), QString("3"));
        QCOMPARE(checkedOptions(h, "Option1"), QList<int>{3});
    }

    // The damage box and the type buttons keep each other in step.
    void damageBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("type");
        // Expected low and high damage rows after the text is pasted.
        QTest::addColumn<QStringList>("rows"); // b+4, b+5
        QTest::newRow("1") << "1" << "1" << QList<int>{} << QStringList{"1", "0"};
        QTest::newRow("12") << "12" << " 12" << QList<int>{12} << QStringList{"12", "0"};
        QTest::newRow("0") << "0" << " 0" << QList<int>{0} << QStringList{"0", "0"};
        QTest::newRow("3") << "3" << "3" << QList<int>{} << QStringList{"3", "0"};
        QTest::newRow("12.0") << "12.0" << " 12" << QList<int>{12} << QStringList{"12", "0"};
        // 300 = 1 × 256 + 44, so the low row gets 44 and the high row gets 1. Since 300 is no type
        // code, the box keeps the text without a leading blank.
        QTest::newRow("300") << "300" << "300" << QList<int>{} << QStringList{"44", "1"};
        // A fraction goes to the low row as typed, with the high row 0.
        QTest::newRow("2.5") << "2.5" << "2.5" << QList<int>{} << QStringList{"2.5", "0"};
        // Only the leading number counts, so "24mm" becomes type 24 and the box is rewritten as "
        // 24".
        QTest::newRow("24 and letters") << "24mm" << " 24" << QList<int>{24} << QStringList{"24", "0"};
        // An empty box counts as 0, which checks the None button and shows " 0".
        QTest::newRow("cleared") << "" << " 0" << QList<int>{0} << QStringList{"0", "0"};
    }
    void damageBox()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QList<int>, type);
        QFETCH(QStringList, rows);
        QList<QByteArray> records = demoRecords();
        // Group 2 starts with damage 44 + 256 = 300, type 44, and sound 1.
        putGroup(records[0], 2, {2, 0, 1, 0, 44, 1, 0, 0, 1, 0, 0, 0});
        WindowHarness h(DemoFleet::fleetBytes(records));
        h.chooseRecord(0);
        h.click("Option4(2)");
        const int b = base(2);
        h.paste("Gundamage", text);
        QCOMPARE(h.box("Gundamage")->text(), shown);
        QCOMPARE(checkedOptions(h, "Option2"), type);
        QCOMPARE(QStringList({h.value(b + 4), h.value(b + 5)}), rows);
        // Pressing Enter after the paste writes nothing new and moves no button.
        h.pressEnter("Gundamage");
        QCOMPARE(QStringList({h.value(b + 4), h.value(b + 5)}), rows);
        QCOMPARE(checkedOptions(h, "Option2"), type);
    }

    // Typed key by key, one value after the other.
    void damageTypedInTurn()
    {
        WindowHarness h;
        h.chooseRecord(0);
        h.click("Option4(1)");
        const int b = base(1);
        // Each call replaces the whole text, so the values follow each other without mixing.
        h.typeInto("Gundamage", "1");
        QCOMPARE(checkedOptions(h, "Option2"), QList<int>());
        QCOMPARE(QStringList({h.value(b + 4), h.value(b + 5)}), QStringList({"1", "0"}));
        h.typeInto("Gundamage", "12");
        QCOMPARE(checkedOptions(h, "Option2"), QList<int>{12});
        QCOMPARE(QStringList({h.value(b + 4), h.value(b + 5)}), QStringList({"12", "0"}));
        h.typeInto("Gundamage", "300");
        QCOMPARE(checkedOptions(h, "Option2"), QList<int>());
        // As with a paste, a typed 300 splits into 44 and 1 and clears the type button.
        QCOMPARE(QStringList({h.value(b + 4), h.value(b + 5)}), QStringList({"44", "1"}));
        h.typeInto("Gundamage", "");
        // Emptying the box writes 0 to both rows and checks the None button.
        QCOMPARE(checkedOptions(h, "Option2"), QList<int>{0});
        QCOMPARE(QStringList({h.value(b + 4), h.value(b + 5)}), QStringList({"0", "0"}));
    }

    // Tabbing through the damage box types nothing, so the sound the user
    // chose after the type stays.
    void tabThroughTheDamageBoxKeepsTheSound()
    {
        WindowHarness h;
        h.chooseRecord(0);
        h.click("Option4(1)");
        const int b = base(1);
        // Type 12 presets sound 2, which the next click overrides with 3.
        h.click("Option2(12)");
        h.click("Option3(3)");
        QCOMPARE(h.value(b + 8), QString("3"));
        QLineEdit *damage = h.box("Gundamage");
        damage->setFocus();
        // Focus leaves the box in both directions without any key typed. Neither leaving
        // re-applies type 12's sound preset.
        QTest::keyClick(damage, Qt::Key_Tab);
        QVERIFY(!damage->hasFocus());
        damage->setFocus();
        QTest::keyClick(damage, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!damage->hasFocus());
        QCOMPARE(checkedOptions(h, "Option3"), QList<int>{3});
        QCOMPARE(h.value(b + 8), QString("3"));
        QCOMPARE(damage->text(), QString(" 12"));
    }

    // Every type code brings box and buttons to rest: at most one button,
    // the right one, and the rows hold the code.
    void typeCodesSettle()
    {
        WindowHarness h;
        h.chooseRecord(0);
        h.click("Option4(4)");
        const int b = base(4);
        // Codes 0 to 30 are pasted into group 4, covering every named code and the gaps between
        // them.
        for (int code = 0; code <= 30; ++code) {
            h.paste("Gundamage", QString::number(code));
            const bool named = kTypeCodes.contains(code);
            QCOMPARE(checkedOptions(h, "Option2"), named ? QList<int>{code} : QList<int>{});
            // Only a named code gets the leading blank; any other code stays as pasted.
            QCOMPARE(h.box("Gundamage")->text(), (named ? QStringLiteral(" ") : QString()) + QString::number(code));
            QCOMPARE(h.value(b + 4), QString::number(code));
            // None of these codes exceeds 255, so the high row is always 0.
            QCOMPARE(h.value(b + 5), QString("0"));
        }
        for (int code : kTypeCodes) {
            h.click(QStringLiteral("Option2(%1)").arg(code));
            QCOMPARE(checkedOptions(h, "Option2"), QList<int>{code});
            // Clicking a button rewrites the box with the code and a leading blank.
            QCOMPARE(h.box("Gundamage")->text(), QStringLiteral(" %1").arg(code));
        }
    }

    void countAndAmmunition()
    {
        WindowHarness h;
        h.chooseRecord(0);
        h.click("Option4(2)");
        const int b = base(2);
        // Count takes the leading number of the text: "4x" gives 4, and an empty box gives 0.
        h.typeInto("Text1", "4x");
        QCOMPARE(h.value(b), QString("4"));
        h.typeInto("Text1", "");
        QCOMPARE(h.value(b), QString("0"));
        h.typeInto("Text1", "3");
        h.pressEnter("Text1");
        QCOMPARE(h.value(b), QString("3"));

        h.typeInto("Text2", "500");
        // 500 = 1 × 256 + 244.
        QCOMPARE(QStringList({h.value(b + 6), h.value(b + 7)}), QStringList({"244", "1"}));
        h.typeInto("Text2", "");
        // Unlike the count, an empty ammunition box writes nothing; the rows keep 244 and 1.
        QCOMPARE(QStringList({h.value(b + 6), h.value(b + 7)}), QStringList({"244", "1"}));
        h.typeInto("Text2", "255.9");
        // The fraction is dropped, not rounded: 255.9 gives 255, with high 0.
        QCOMPARE(QStringList({h.value(b + 6), h.value(b + 7)}), QStringList({"255", "0"}));
        h.typeInto("Text2", "65535");
        h.pressEnter("Text2");
        // 65535 fills both bytes.
        QCOMPARE(QStringList({h.value(b + 6), h.value(b + 7)}), QStringList({"255", "255"}));

        h.click("Command3");
        const QByteArray file = h.fileBytes();
        // File offsets follow 4 + row - 1, with the row's first byte read as unsigned.
        QCOMPARE(int(quint8(file.at(4 + b - 1))), 3);
        QCOMPARE(int(quint8(file.at(4 + b + 6 - 1))), 255);
        QCOMPARE(int(quint8(file.at(4 + b + 7 - 1))), 255);
    }

    // Group 6's editors write rows 149 to 159 and nothing else.
    void groupSixWritesItsRows()
    {
        WindowHarness h;
        const QByteArray file = h.fileBytes();
        h.chooseRecord(0);
        QStringList expected = values(h);
        h.click("Option4(6)");
        h.typeInto("Text1", "3");
        h.click("Option1(13)");
        // Type 24 presets sound 3, which the later click on sound button 1 overrides. So row 157
        // holds 1.
        h.click("Option2(24)");
        h.typeInto("Text2", "500");
        h.click("Option3(1)");
        h.click("smoke");
        // Row numbers are one-based. Rows 150, 152 and 158, the high bytes of count, position and
        // sound, and the smoke high byte at row 160, must stay as loaded. Ammunition 500 gives 244
        // and 1.
        const std::map<int, int> written{{149, 3}, {151, 13}, {153, 24}, {154, 0}, {155, 244},
                                         {156, 1}, {157, 1}, {159, 1}};
        for (const auto &[row, value] : written)
            expected[row - 1] = QString::number(value);
        QCOMPARE(values(h), expected);

        h.click("Command3");
        QByteArray bytes = file;
        for (const auto &[row, value] : written)
            bytes[4 + row - 1] = char(value);
        QCOMPARE(h.fileBytes(), bytes);
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // Groups keep their own rows: 2, 5 and 2 again show group 2's values,
    // with the edit made before the switch.
    void switchingGroups()
    {
        QList<QByteArray> records = demoRecords();
        // Group 2 holds ammunition 44 + 256 = 300 and smoke 1.
        putGroup(records[0], 2, {2, 0, 4, 0, 12, 0, 44, 1, 3, 0, 1, 0});
        // Group 5 holds ammunition 0 + 2 × 256 = 512 and smoke 0.
        putGroup(records[0], 5, {6, 0, 13, 0, 24, 0, 0, 2, 0, 0, 0, 0});
        WindowHarness h(DemoFleet::fleetBytes(records));
        h.chooseRecord(0);
        const QStringList loaded = values(h);
        h.click("Option4(2)");
        compareShown(shown(h), {"2", "4", " 12", "300", "3", {4}, {12}, {3}, Qt::Checked});
        // Edited before switching away; the value must survive two switches.
        h.typeInto("Text1", "9");
        h.click("Option4(5)");
        compareShown(shown(h), {"6", "13", " 24", "512", "0", {13}, {24}, {0}, Qt::Unchecked});
        QCOMPARE(h.find<QGroupBox>("FGG")->title(), QString("Gungroup  5"));
        h.click("Option4(2)");
        compareShown(shown(h), {"9", "4", " 12", "300", "3", {4}, {12}, {3}, Qt::Checked});
        QStringList expected = loaded;
        // Row base(2) is 101, so list index 100 holds the new count.
        expected[base(2) - 1] = "9";
        QCOMPARE(values(h), expected);
    }

    // A new record returns the panel to no group chosen.
    void recordLoadClearsTheChoice()
    {
        WindowHarness h;
        h.chooseRecord(0);
        h.click("Option4(3)");
        // Choosing a group marks the record dirty, so choosing another record raises one question,
        // answered here with Cancel.
        h.dialogs.answer(QMessageBox::Cancel);
        h.chooseRecord(1);
        // Exactly one dialog appeared.
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(checkedOptions(h, "Option4"), QList<int>());
        QVERIFY(h.find("Frame1")->isVisible());
        for (const char *name : {"FGG", "FGC", "FGS"})
            QVERIFY2(!h.find(name)->isVisible(), name);
        // Afterwards no group is chosen, the group frames are hidden, and the record is not dirty.
        QVERIFY(!h.dirty());
        h.click("Option4(3)");
        QCOMPARE(checkedOptions(h, "Option4"), QList<int>{3});
        QVERIFY(h.find("FGG")->isVisible());
        QCOMPARE(h.find<QGroupBox>("FGG")->title(), QString("Gungroup  3"));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // The single-plane program has six sounds; there, a saved file stays
    // open with its group chosen, so the dirty flag of a type choice and of
    // a typed damage shows.
    void singlePlaneSoundsAndDirtyFlag()
    {
        QByteArray record = DemoFleet::recordBytes(DemoFleet::planes().at(0));
        // Group 1 has sound 5, which has a button only in the six-sound window.
        putGroup(record, 1, {1, 0, 2, 0, 4, 0, 100, 0, 5, 0, 0, 0});
        // Group 2 has sound 6, which has no button even there.
        putGroup(record, 2, {1, 0, 2, 0, 4, 0, 100, 0, 6, 0, 0, 0});
        // The file holds this one record after the four-byte prefix.
        WindowHarness h(singlePlaneFile(record), WindowConfig::singlePlane(), QStringLiteral("PLANE05.DAT"));
        QCOMPARE(h.window->findChildren<QRadioButton *>(QRegularExpression("^Option3\\(")).size(), 6);
        for (int code = 0; code < 6; ++code)
            QCOMPARE(h.find<QRadioButton>(QStringLiteral("Option3(%1)").arg(code))->text(), kSounds[code]);
        // The file answer is queued before the click on Label20, so no unexpected dialog is
        // raised.
        h.dialogs.answerFile(h.fleetPath());
        h.click("Label20");
        QVERIFY(h.dialogs.unexpected.isEmpty());
        const QByteArray file = h.fileBytes();

        h.click("Option4(1)");
        QCOMPARE(checkedOptions(h, "Option3"), QList<int>{5});
        QCOMPARE(h.label("Label5")->text(), QString("5"));
        h.click("Option4(2)");
        // Sound 6 has no button, so none is checked and the label shows the stored number.
        QCOMPARE(checkedOptions(h, "Option3"), QList<int>());
        QCOMPARE(h.label("Label5")->text(), QString("6"));
        QVERIFY(h.dirty());
        // Clicking Label21 clears the dirty flag. The bytes are unchanged, because choosing a
        // group wrote nothing.
        h.click("Label21");
        QVERIFY(!h.dirty());
        QCOMPARE(h.fileBytes(), file);

        const int b = base(2);
        // Type 0 presets no sound, so b+8 keeps 6, yet the record still becomes dirty.
        h.click("Option2(0)"); // changes no sound, still an edit
        QVERIFY(h.dirty());
        QCOMPARE(h.value(b + 8), QString("6"));
        h.click("Label21");
        QVERIFY(!h.dirty());
        h.typeInto("Gundamage", "3");
        QVERIFY(h.dirty());
        h.click("Option3(4)");
        QCOMPARE(h.value(b + 8), QString("4"));
        // Saved bytes differ only at b+4, damage 3, and b+8, sound 4. The damage high byte was
        // already 0.
        h.click("Label21");
        QByteArray expected = file;
        expected[4 + b + 4 - 1] = 3;
        expected[4 + b + 8 - 1] = 4;
        QCOMPARE(h.fileBytes(), expected);
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }
};

QTEST_MAIN(GunGroupsTest)
#include "test_gun_groups.moc"
