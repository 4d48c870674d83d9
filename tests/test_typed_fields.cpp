// The typed fields of a record: the fifteen performance and view boxes with
// their unit texts, year, crew, plane code and gun group count, driven
// through the window as a user types, and checked in the grid and on disk.
#include "WindowHarness.h"

#include "record/NumberText.h"

#include <QClipboard>

namespace {

// Types one character, also one that has no key on the test keyboard.
void typeChar(QWidget *widget, QChar c)
{
    // Sends a click with Qt::Key_unknown but carries the character as the event text, so the line
    // edit inserts it from the text alone; this is how characters such as U+20AC or U+0100 get
    // typed.
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Reads the window's values of rows firstRow to firstRow + count - 1 as strings; for example,
// values(h, 25, 4) gives rows 25 to 28, the four rows of box 3.
QStringList values(const WindowHarness &h, int firstRow, int count)
{
    QStringList list;
    for (int row = firstRow; row < firstRow + count; ++row)
        list << h.value(row);
    return list;
}

// Turns numbers into the decimal strings the harness values are compared with, so texts({200,
// 175}) gives "200" and "175".
QStringList texts(std::initializer_list<int> numbers)
{
    QStringList list;
    for (int n : numbers)
        list << QString::number(n);
    return list;
}

// Four bytes come before the records, each record takes 216 bytes, and rows count from 1. For
// example, record 0, row 85 is file byte 4 + 0 + 84 = 88.
int fileByte(const QByteArray &file, int recordIndex, int row)
{
    return quint8(file.at(4 + 216 * recordIndex + row - 1));
}

// Boxes 0 to 6 keep their unit text in the Label10 array and boxes 7 and up in Label9, with the
// same index. So box 3 maps to "Label10(3)" and box 8 to "Label9(8)".
QString unitLabelName(int box)
{
    return box <= 6 ? QStringLiteral("Label10(%1)").arg(box) : QStringLiteral("Label9(%1)").arg(box);
}

} // namespace

// Each slot builds its own WindowHarness, so no window state carries from one test to the next.
// Most tests call chooseRecord first, because the editors are disabled until a record is chosen.
class TypedFieldsTest : public QObject
{
    Q_OBJECT
private slots:
    // Only the first and last of the performance boxes are checked, together with the year, crew,
    // code and gun count boxes.
    void editorsWaitForTheFirstRecord()
    {
        WindowHarness h;
        for (const char *name : {"Text3(0)", "Text3(14)", "Text5", "Text6", "Text7", "Text8"})
            QVERIFY2(!h.box(name)->isEnabled(), name);
        h.chooseRecord(0);
        for (const char *name : {"Text3(0)", "Text3(14)", "Text5", "Text6", "Text7", "Text8"})
            QVERIFY2(h.box(name)->isEnabled(), name);
    }

    void boxLabels()
    {
        // The captions are in box order. The caption of box 0 sits on Label4(15), because
        // Label4(0) carries "Ammo Count".
        const QStringList captions{"Stall speed", "Cruise speed", "Corner speed", "Max speed", "Empty wt",
                                   "Fuel burn rate", "Wt of fuel", "Max range", "Close", "Medium",
                                   "Far", "Line", "Max", "Nation value", "Collision radius"};
        WindowHarness h;
        for (int i = 0; i < 15; ++i) {
            // Maps box 0 to label index 15 and every other box to its own index.
            const QString name = QStringLiteral("Label4(%1)").arg(i == 0 ? 15 : i);
            QCOMPARE(h.label(name)->text(), captions[i]);
            // The buddy ties each caption to its box, so the label's mnemonic moves focus into the
            // right Text3 box.
            QCOMPARE(h.label(name)->buddy(), h.box(QStringLiteral("Text3(%1)").arg(i)));
        }
        QCOMPARE(h.label("Label4(0)")->text(), QString("Ammo Count"));
        QCOMPARE(h.label("Label6")->text(), QString("Code"));
        QCOMPARE(h.label("Label12")->text(), QString("Crew"));
        QCOMPARE(h.label("Label2(1)")->text(), QString("Year"));

        // With the single-plane configuration, box 13 is captioned differently from the default
        // window.
        WindowHarness single(DemoFleet::demoFleet(), WindowConfig::singlePlane());
        QCOMPARE(single.label("Label4(13)")->text(), QString("External default"));
    }

    // The load runs the boxes' own handling: the write-backs give the loaded
    // bytes again (the crew text keeps its blank) and the record is clean.
    void loadWritesBackTheLoadedBytes()
    {
        // Rows 13 to 16 set to 255 make box 0 read -1, because the four bytes are little-endian
        // two's complement.
        QList<QByteArray> records = demoRecords();
        for (int row : {13, 14, 15, 16})
            setRow(records[0], row, 255);
        // Box 8 starts at row 13 + 4 * 8 = 45, and the bytes 208 and 7 make 7 * 256 + 208 = 2000.
        setRow(records[0], 45, 208);
        setRow(records[0], 46, 7);
        // The year rows 9 and 10 hold 7 * 256 + 156 = 1948.
        setRow(records[0], 9, 156);
        setRow(records[0], 10, 7);
        WindowHarness h(DemoFleet::fleetBytes(records));
        h.chooseRecord(0);
        // Loading runs the boxes' change handling but must not leave the record marked as changed.
        QVERIFY(!h.dirty());
        // Every value matches the grid's column 1 except row 11, where the crew value keeps the
        // blank from the box text.
        for (int row = 1; row <= 168; ++row)
            if (row != 11)
                QCOMPARE(h.value(row), h.cell(row, 1));
        QCOMPARE(h.value(11), QString(" 1"));
        QCOMPARE(h.cell(11, 1), QString("1"));
        QCOMPARE(h.box("Text3(0)")->text(), QString("-1"));
        QCOMPARE(h.label("Label10(0)")->text(), QString("-0.02 kph"));
        QCOMPARE(h.box("Text3(8)")->text(), QString("2000"));
        // The feet figure is the stored value divided by 21, so 2000 / 21 gives 95.238…; the 21000
        // and 100 rows in the data below follow the same rule.
        QCOMPARE(h.label("Label9(8)")->text(), QString(" 95.2380952380952ft/ 29m"));
        QCOMPARE(h.label("Label10(4)")->text(), QString(" 2395 Kg"));
        QCOMPARE(h.label("Label9(7)")->text(), QString(" 395 Miles / 635Km"));
        // Fuel burn, box 5, has no unit text, so its label stays empty.
        QCOMPARE(h.label("Label10(5)")->text(), QString());
        // The year box shows a leading blank, like the crew box at the next check.
        QCOMPARE(h.box("Text8")->text(), QString(" 1948"));
        QCOMPARE(h.box("Text7")->text(), QString(" 1"));
        QCOMPARE(h.box("Text5")->text(), QString("SP1A"));
        QCOMPARE(h.box("Text6")->text(), QString("1"));

        // Saved untouched, the record is the file again.
        const QByteArray before = h.fileBytes();
        // Command3 saves. The file must match the loaded bytes exactly, which proves the
        // write-backs changed nothing.
        h.click("Command3");
        QCOMPARE(h.fileBytes(), before);
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // Box n stores a little-endian 32-bit value in rows 13 + 4n to 16 + 4n. Each data row lists
    // the typed text, the expected unit text and those four rows afterwards.
    void performanceBox_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");      // null: the box has no unit text
        QTest::addColumn<QStringList>("bytes"); // empty: the four rows keep their values

        // Halves round to even, so 12.5 stores 12 while 13.5 stores 14.
        QTest::newRow("12.5 rounds to even") << 0 << "12.5" << " 0.2 kph" << texts({12, 0, 0, 0});
        QTest::newRow("13.5 rounds to even") << 1 << "13.5" << " 0.21 kph" << texts({14, 0, 0, 0});
        // 45000 = 175 * 256 + 200, so the low byte comes first.
        QTest::newRow("speed 45000") << 3 << "45000" << " 724.18 kph" << texts({200, 175, 0, 0});
        // 40000 = 156 * 256 + 64.
        QTest::newRow("speed 40000") << 3 << "40000" << " 643.72 kph" << texts({64, 156, 0, 0});
        QTest::newRow("-1") << 2 << "-1" << "-0.02 kph" << texts({255, 255, 255, 255});
        QTest::newRow("weight 2000") << 4 << "2000" << " 907 Kg" << texts({208, 7, 0, 0});
        QTest::newRow("fuel weight 2000") << 6 << "2000" << " 907 Kg" << texts({208, 7, 0, 0});
        QTest::newRow("fuel burn, no label") << 5 << "1234" << QString() << texts({210, 4, 0, 0});
        // 5 * 16777216 + 230 * 65536 + 158 * 256 + 192 = 99000000, so all four rows get used.
        QTest::newRow("range 99000000") << 7 << "99000000" << " 750 Miles / 1206Km"
                                        << texts({192, 158, 230, 5});
        QTest::newRow("distance 21000") << 8 << "21000" << " 1000ft/ 304.8m" << texts({8, 82, 0, 0});
        QTest::newRow("distance 100") << 14 << "100" << " 4.76190476190476ft/ 1.4m" << texts({100, 0, 0, 0});
        // Blanks around the number are ignored, and 42 / 21 gives the 2ft of the unit text.
        QTest::newRow("blanks around") << 13 << " 42 " << " 2ft/ 0.6m" << texts({42, 0, 0, 0});
        QTest::newRow("highest") << 12 << "2147483647" << " 102261126.047619ft/ 31169191.2m"
                                 << texts({255, 255, 255, 127});
        // Rounding half to even turns -2147483648.5 into -2147483648, which still fits in 32 bits
        // and stores as 0, 0, 0, 128.
        QTest::newRow("lowest, half to even") << 0 << "-2147483648.5" << "-34559454.36 kph"
                                               << texts({0, 0, 0, 128});
        // Texts that make no 32-bit number leave the rows; the unit text
        // still follows the leading number.
        QTest::newRow("empty") << 3 << "" << " 0 kph" << QStringList();
        QTest::newRow("letters") << 3 << "abc" << " 0 kph" << QStringList();
        QTest::newRow("trailing letters") << 3 << "12abc" << " 0.19 kph" << QStringList();
        QTest::newRow("above the range") << 3 << "2147483648" << " 34559454.34 kph" << QStringList();
        // 2147483647.5 rounds to the even 2147483648, one past the top of the range, so the rows
        // stay as they were.
        QTest::newRow("rounds above the range") << 3 << "2147483647.5" << " 34559454.33 kph" << QStringList();
        // Below the range the rows stay, yet the unit text still converts the out-of-range number.
        QTest::newRow("below the range") << 4 << "-2147483649" << "-974098584 Kg" << QStringList();
    }

    void performanceBox()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(QStringList, bytes);

        WindowHarness h;
        h.chooseRecord(0);
        // The first of the box's four rows; box 14, for example, starts at row 69.
        const int row = 13 + 4 * box;
        const QStringList before = values(h, row, 4);
        const QString name = QStringLiteral("Text3(%1)").arg(box);
        // Pastes the whole text at once, so only the final text's handling is checked.
        h.paste(name, text);

        // An empty expected list means the four rows keep their previous values.
        QCOMPARE(values(h, row, 4), bytes.isEmpty() ? before : bytes);
        QCOMPARE(h.label(unitLabelName(box))->text(), unit.isNull() ? QString() : unit);
        // The record is marked changed even when no row changed, as in the "empty" and "letters"
        // cases.
        QVERIFY(h.dirty());
        // Nothing outside the box's rows moved.
        for (int r = 1; r <= 168; ++r)
            if ((r < row || r > row + 3) && r != 11)
                QCOMPARE(h.value(r), h.cell(r, 1));
    }

    // A unit text is of no use cut off: each shows in full inside the window,
    // the longest distance text included.
    void unitTextsShowInFull()
    {
        WindowHarness h;
        h.chooseRecord(0);
        // Each typed value is meant to give that box a long unit text. Box 5 gets "0" because it
        // has no unit text, and the loop below skips it.
        const QStringList typed{"45000", "-2147483648", "45000", "45000", "-2147483648", "0", "2000",
                                "-2147483648", "2000", "100", "2000", "100", "2000", "-2147483647", "2147483647"};
        for (int i = 0; i < 15; ++i)
            h.paste(QStringLiteral("Text3(%1)").arg(i), typed[i]);
        for (int i = 0; i < 15; ++i) {
            if (i == 5)
                continue;
            QLabel *unit = h.label(unitLabelName(i));
            const int needed = unit->fontMetrics().horizontalAdvance(unit->text());
            // QTRY_VERIFY2 retries until its timeout, since label widths are only right after the
            // layout has processed the new text.
            QTRY_VERIFY2(unit->contentsRect().width() >= needed, // once the layout has settled
                     qPrintable(QStringLiteral("%1 \"%2\" is %3 px wide, needs %4")
                                    .arg(unitLabelName(i), unit->text())
                                    .arg(unit->contentsRect().width())
                                    .arg(needed)));
            // Maps the label's rectangle into window coordinates and requires it to lie wholly
            // inside the window.
            const QRect onWindow(unit->mapTo(h.window.get(), QPoint(0, 0)), unit->size());
            QVERIFY2(h.window->rect().contains(onWindow), qPrintable(unitLabelName(i)));
            QLineEdit *box = h.box(QStringLiteral("Text3(%1)").arg(i));
            // The box itself must also be wider than the typed number it holds.
            QVERIFY(box->width() > box->fontMetrics().horizontalAdvance(box->text()));
        }
    }

    // A minus sign alone is a negative number on its way: nothing happens,
    // on change or on Enter; the next digit writes.
    void minusAloneThenDigit()
    {
        WindowHarness h;
        h.chooseRecord(0);
        // Saving first clears the changed mark, so the later checks show that "-" alone does not
        // set it.
        h.click("Command3"); // a clean record
        QVERIFY(!h.dirty());
        const QStringList before = values(h, 25, 4);
        const QString unit = h.label("Label10(3)")->text();
        h.typeInto("Text3(3)", "-");
        h.pressEnter("Text3(3)");
        QCOMPARE(values(h, 25, 4), before);
        QCOMPARE(h.label("Label10(3)")->text(), unit);
        QVERIFY(!h.dirty());
        // The digit makes the text "-5", which is written as 251, 255, 255, 255 and marks the
        // record changed.
        QTest::keyClick(h.box("Text3(3)"), Qt::Key_5);
        QCOMPARE(values(h, 25, 4), texts({251, 255, 255, 255}));
        QCOMPARE(h.label("Label10(3)")->text(), QString("-0.09 kph"));
        QVERIFY(h.dirty());
    }

    // Enter writes again what the change wrote and marks the record changed,
    // without touching the unit text; the keys all reach their boxes.
    void enterRepeatsTheWrite()
    {
        QList<QByteArray> records = demoRecords();
        // Crew row 11 is set to 2 while row 12 keeps the demo value.
        setRow(records[0], 11, 2);
        WindowHarness h(DemoFleet::fleetBytes(records));
        h.chooseRecord(0);
        // After a save the crew value reads back as the box text, blank included.
        h.click("Command3");
        // The record read back holds the crew as its box shows it.
        QCOMPARE(h.box("Text7")->text(), QString(" 2"));
        QCOMPARE(h.value(11), QString(" 2"));
        QVERIFY(!h.dirty());

        h.box("Text7")->setFocus();
        // Enter rewrites the crew: row 11 stays " 2", row 12 is set to 0, the record becomes
        // changed, and focus stays in the box.
        h.pressEnter("Text7");
        QCOMPARE(h.value(11), QString(" 2"));
        QCOMPARE(h.value(12), QString("0"));
        QVERIFY(h.dirty());
        QCOMPARE(h.box("Text7")->text(), QString(" 2"));
        QCOMPARE(QApplication::focusWidget(), h.box("Text7"));

        // Each pass saves first so the changed mark starts cleared. Enter must then set it while
        // leaving every row, the box text and the box 0 unit text unchanged.
        for (const char *name : {"Text3(0)", "Text3(5)", "Text3(9)", "Text8", "Text6"}) {
            h.click("Command3");
            QVERIFY(!h.dirty());
            const QString before = h.box(name)->text();
            const QStringList rows = values(h, 1, 168);
            const QString unit = h.label("Label10(0)")->text();
            h.box(name)->setFocus();
            h.pressEnter(name);
            QVERIFY2(h.dirty(), name);
            QCOMPARE(h.box(name)->text(), before);
            QCOMPARE(values(h, 1, 168), rows);
            QCOMPARE(h.label("Label10(0)")->text(), unit);
            QCOMPARE(QApplication::focusWidget(), h.box(name));
        }

        // Typed keys arrive unfiltered, letters and all.
        h.typeInto("Text8", "19x4");
        QCOMPARE(h.box("Text8")->text(), QString("19x4"));
        // Keys go in one at a time and each change writes. The last text, "19x4", stores its
        // leading number 19 as 19, 0.
        QCOMPARE(values(h, 9, 2), texts({19, 0}));
    }

    void year_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        // 1944 = 7 * 256 + 152.
        QTest::newRow("1944") << "1944" << texts({152, 7});
        // The fraction is not rounded before the value is split into two rows, so the low row
        // holds "152.5".
        QTest::newRow("not rounded before the split") << "1944.5" << QStringList{"152.5", "7"};
        // Only the leading number counts: 1950 = 7 * 256 + 158.
        QTest::newRow("leading number") << "1950 AD" << texts({158, 7});
        QTest::newRow("empty") << "" << texts({0, 0});
    }
    void year()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        WindowHarness h;
        h.chooseRecord(0);
        h.paste("Text8", text);
        QCOMPARE(values(h, 9, 2), rows);
        QVERIFY(h.dirty());
    }

    void gunGroupCount()
    {
        WindowHarness h;
        h.chooseRecord(0);
        // Only the leading number is written, so "3x" stores 3, and an empty box stores 0.
        h.typeInto("Text6", "3x");
        QCOMPARE(h.value(85), QString("3"));
        QVERIFY(h.dirty());
        h.typeInto("Text6", "");
        QCOMPARE(h.value(85), QString("0"));
        h.typeInto("Text6", "2");
        h.click("Command3");
        // The saved file holds the last count typed at the record's row 85.
        QCOMPARE(fileByte(h.fileBytes(), 0, 85), 2);
    }

    // The code is written only when the box holds four characters, and only
    // characters the code page can store.
    void planeCode()
    {
        WindowHarness h;
        h.chooseRecord(0);
        // Saving first gives a clean record and fixes the code rows to compare against.
        h.click("Command3");
        const QStringList codes = values(h, 165, 4);
        QLineEdit *code = h.box("Text5");

        // With three characters nothing is written. The grid's column 3 still shows "S", the first
        // character of the loaded code.
        h.typeInto("Text5", "ABC");
        QCOMPARE(code->text(), QString("ABC"));
        QCOMPARE(values(h, 165, 4), codes);
        QCOMPARE(h.cell(165, 3), QString("S"));
        QVERIFY(!h.dirty());

        // The fourth character completes the code: rows 165 to 168 get 65 to 68, and the grid's
        // column 3 shows each character.
        QTest::keyClick(code, 'D');
        QCOMPARE(values(h, 165, 4), texts({65, 66, 67, 68}));
        for (int k = 0; k < 4; ++k)
            QCOMPARE(h.cell(165 + k, 3), QString(QChar(u'A' + k)));
        QVERIFY(h.dirty());

        // A fifth character stays in the box and writes nothing: only four make a code.
        QTest::keyClick(code, 'E');
        QCOMPARE(code->text(), QString("ABCDE"));
        QCOMPARE(values(h, 165, 4), texts({65, 66, 67, 68}));
        // The first Backspace takes the box back to "ABCD". The second, below, leaves "ABC"
        // without writing anything.
        QTest::keyClick(code, Qt::Key_Backspace);

        // Deleting one leaves the rows; a character of the code page above 127 writes its byte.
        QTest::keyClick(code, Qt::Key_Backspace);
        QCOMPARE(values(h, 165, 4), texts({65, 66, 67, 68}));
        // The code page maps U+20AC to byte 128, and that byte is written to the last row.
        typeChar(code, QChar(0x20AC));
        QCOMPARE(code->text(), QString("ABC") + QChar(0x20AC));
        QCOMPARE(values(h, 165, 4), texts({65, 66, 67, 128}));
        QCOMPARE(h.cell(168, 3), QString(QChar(0x20AC)));

        // A character outside the code page changes nothing.
        QTest::keyClick(code, Qt::Key_Backspace);
        // U+0100 has no byte in the code page, so neither the rows nor the grid change.
        typeChar(code, QChar(0x0100));
        QCOMPARE(code->text(), QString("ABC") + QChar(0x0100));
        QCOMPARE(values(h, 165, 4), texts({65, 66, 67, 128}));
        QCOMPARE(h.cell(168, 3), QString(QChar(0x20AC)));

        h.click("Command3");
        const QByteArray file = h.fileBytes();
        // Rows 165 to 168 of record 0 start at file offset 4 + 164.
        QCOMPARE(file.mid(4 + 164, 4), QByteArray("ABC\x80"));
        // After the save the box shows the code as read back, so the U+0100 that was typed becomes
        // U+20AC.
        QCOMPARE(code->text(), QString("ABC") + QChar(0x20AC));
    }

    // Whatever bytes a code holds, the code box gives them back unchanged.
    void codeBytesSurviveTheLoad_data()
    {
        // Each data row is a four-byte code written into record 1 before the window loads it.
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("blanks") << QByteArray("Fw  ");
        // The explicit length keeps both nul bytes, which the char pointer constructor would stop
        // at.
        QTest::newRow("nul bytes") << QByteArray("A\0\0B", 4);
        QTest::newRow("control characters") << QByteArray("\t\n\r\x1b");
        QTest::newRow("undefined in the code page") << QByteArray("\x81\x8d\x8f\x90");
        QTest::newRow("high bytes") << QByteArray("\x80\x9f\xa0\xff");
    }
    void codeBytesSurviveTheLoad()
    {
        QFETCH(QByteArray, code);
        QList<QByteArray> records = demoRecords();
        for (int k = 0; k < 4; ++k)
            setRow(records[1], 165 + k, quint8(code.at(k)));
        WindowHarness h(DemoFleet::fleetBytes(records));
        const QByteArray before = h.fileBytes();
        h.chooseRecord(1);
        // The box holds exactly four characters even for nul, control or undefined bytes, so
        // loading it triggers no write.
        QCOMPARE(h.box("Text5")->text().size(), 4);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(h.value(165 + k), QString::number(quint8(code.at(k))));
        QVERIFY(!h.dirty());
        h.click("Command3");
        QCOMPARE(h.fileBytes(), before);
        // Unlike the earlier check of unexpected dialogs, no dialog of any kind may appear here.
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // The crew box shows rows 11-12 as one 16-bit value; what is typed goes
    // into row 11 as typed, a value above 255 over both rows.
    void crew_data()
    {
        // The loaded crew shows as high * 256 + 5; for example, high = 1 gives " 261".
        QTest::addColumn<int>("high");          // row 12 as loaded (row 11 holds 5)
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");  // rows 11 and 12 afterwards
        QTest::addColumn<bool>("saves");
        // The typed text goes into row 11 as it stands, blank included, and row 12 is cleared to
        // 0.
        QTest::newRow("blank and 2") << 0 << " 2" << QStringList{" 2", "0"} << true;
        QTest::newRow("2 over a high byte") << 1 << "2" << QStringList{"2", "0"} << true;
        QTest::newRow("255") << 1 << "255" << QStringList{"255", "0"} << true;
        // 300 = 1 * 256 + 44, so the value is spread over both rows.
        QTest::newRow("300") << 0 << "300" << texts({44, 1}) << true;
        QTest::newRow("65535") << 1 << "65535" << texts({255, 255}) << true;
        // 65536 does not fit in 16 bits. The text goes into row 11 as typed, row 12 keeps its
        // loaded 1, and saving is refused.
        QTest::newRow("65536") << 1 << "65536" << QStringList{"65536", "1"} << false;
        QTest::newRow("letters") << 1 << "2x" << QStringList{"2x", "1"} << false;
        QTest::newRow("negative") << 0 << "-1" << QStringList{"-1", "0"} << false;
        QTest::newRow("empty") << 1 << "" << QStringList{"", "1"} << false;
    }
    void crew()
    {
        QFETCH(int, high);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QFETCH(bool, saves);

        QList<QByteArray> records = demoRecords();
        setRow(records[2], 11, 5);
        setRow(records[2], 12, high);
        WindowHarness h(DemoFleet::fleetBytes(records));
        h.chooseRecord(2);
        // The box shows a leading blank followed by the 16-bit value of rows 11 and 12.
        QCOMPARE(h.box("Text7")->text(), QString(" %1").arg(high * 256 + 5));
        const QByteArray before = h.fileBytes();

        h.paste("Text7", text);
        QCOMPARE(values(h, 11, 2), rows);
        QVERIFY(h.dirty());

        // The harness answers Ok to the warning that is expected when the save is refused.
        if (!saves)
            h.dialogs.answer(QMessageBox::Ok);
        h.click("Command3");
        if (saves) {
            QByteArray expected = before;
            expected[4 + 216 * 2 + 10] = char(quint8(rows[0].toDouble()));
            expected[4 + 216 * 2 + 11] = char(quint8(rows[1].toInt()));
            QCOMPARE(h.fileBytes(), expected);
            QVERIFY(h.dialogs.seen.isEmpty());
        } else {
            QCOMPARE(h.fileBytes(), before);
            // A refused save shows exactly one warning, leaves the file as it was, and keeps the
            // record marked as changed.
            QCOMPARE(h.dialogs.seen.size(), 1);
            QCOMPARE(h.dialogs.seen[0].kind, QString("warning"));
            QVERIFY(h.dirty());
        }
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // A crew above 255 loads into a state that saves unchanged.
    void crewAboveByteSavesUnchanged()
    {
        QList<QByteArray> records = demoRecords();
        setRow(records[3], 11, 5);
        setRow(records[3], 12, 1);
        WindowHarness h(DemoFleet::fleetBytes(records));
        const QByteArray before = h.fileBytes();
        h.chooseRecord(3);
        // The crew box shows 1 * 256 + 5 = 261, while rows 11 and 12 keep their separate bytes.
        QCOMPARE(h.box("Text7")->text(), QString(" 261"));
        QCOMPARE(values(h, 11, 2), texts({5, 1}));
        QVERIFY(!h.dirty());
        h.click("Command3");
        QCOMPARE(h.fileBytes(), before);
        QCOMPARE(h.box("Text7")->text(), QString(" 261"));
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // Every typed field edited, saved and loaded again: the file holds
    // exactly the new bytes and nothing else changed.
    void roundTrip()
    {
        WindowHarness h;
        const QByteArray before = h.fileBytes();
        const int record = 4;
        h.chooseRecord(record);

        // Includes a negative value and values that need three bytes, so every byte position is
        // exercised.
        const std::array<qint32, 15> numbers{12345, 23456, 34567, 45678, 9999, -5, 1500, 66000000,
                                             2100, 22000, 110000, 220000, 440000, 700, 500};
        for (int i = 0; i < 15; ++i)
            h.typeInto(QStringLiteral("Text3(%1)").arg(i), QString::number(numbers[i]));
        h.typeInto("Text8", "1950");
        h.typeInto("Text7", "3");
        h.typeInto("Text6", "2");
        h.typeInto("Text5", "ZQ9x");
        h.click("Check1(3)"); // Jet
        h.click("Check2(6)"); // Gear Outwards, which clears Gear Inwards
        h.click("Check3(7)"); // Energy fighter off
        h.click("Check4(5)"); // Heavy armour, which clears Light Armour
        h.click("Command3");
        // The save goes through without any dialog and clears the changed mark.
        QVERIFY(h.dialogs.seen.isEmpty());
        QVERIFY(!h.dirty());

        QByteArray expected = before;
        const auto put = [&expected, record](int row, int value) {
            expected[4 + 216 * record + row - 1] = char(quint8(value));
        };
        for (int i = 0; i < 15; ++i) {
            // The expected four bytes for each box come from Number::Int32Bytes and go into rows
            // 13 + 4i to 16 + 4i.
            const std::array<quint8, 4> bytes = Number::Int32Bytes(numbers[i]);
            for (int k = 0; k < 4; ++k)
                put(13 + 4 * i + k, bytes[k]);
        }
        // The year 1950 is written as 158 and 7, which is 7 * 256 + 158.
        put(9, 158);
        put(10, 7);
        put(11, 3);
        put(85, 2);
        for (int k = 0; k < 4; ++k)
            put(165 + k, QByteArray("ZQ9x").at(k));
        // The flag rows are written as the loaded demo byte adjusted by the bits the clicks above
        // set or clear. Row 6, for example, becomes 38 - 32 + 64 = 70.
        put(5, 5 + 8);
        put(6, 38 - 32 + 64);
        put(7, 0);
        put(8, 212 - 16 + 32);
        QCOMPARE(h.fileBytes(), expected);

        // Loaded again from the file, the boxes show what was typed.
        h.chooseRecord(0);
        h.chooseRecord(record);
        QVERIFY(h.dialogs.seen.isEmpty());
        for (int i = 0; i < 15; ++i)
            QCOMPARE(h.box(QStringLiteral("Text3(%1)").arg(i))->text(), QString::number(numbers[i]));
        QCOMPARE(h.box("Text8")->text(), QString(" 1950"));
        QCOMPARE(h.box("Text7")->text(), QString(" 3"));
        QCOMPARE(h.box("Text6")->text(), QString("2"));
        QCOMPARE(h.box("Text5")->text(), QString("ZQ9x"));
        // The list entry for the record keeps its text, so typing a new code does not rename it.
        QCOMPARE(h.listText("List1", record), QString("P51D"));
        QVERIFY(h.checked("Check1(3)") && h.checked("Check2(6)") && !h.checked("Check2(5)"));
        QVERIFY(!h.checked("Check3(7)") && h.checked("Check4(5)") && !h.checked("Check4(4)"));
    }
};

QTEST_MAIN(TypedFieldsTest)
#include "test_typed_fields.moc"
