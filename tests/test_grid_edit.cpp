// Editing the damage bytes and MB 1-4 through the grid's edit box Text4,
// and the row jumps of the field editors.
#include "WindowHarness.h"

namespace {

// All five columns of every row, to show that nothing changed.
QStringList gridTexts(const WindowHarness &h)
{
    QStringList texts;
    for (int row = 1; row <= 168; ++row)
        for (int column = 0; column < 5; ++column)
            texts << h.cell(row, column);
    return texts;
}

// A window with record 3 (F190) open: damage bytes 50, 55, ... and MB 1, 0, 2, 0.
struct OpenRecord {
    OpenRecord()
    {
        h.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        h.chooseRecord(3);
    }
    WindowHarness h;
};

} // namespace

class GridEditTest : public QObject
{
    Q_OBJECT
private slots:
    void editBoxHiddenUntilNeeded()
    {
        WindowHarness h;
        QVERIFY(!h.box("Text4")->isVisible());
        h.chooseRecord(0);
        QVERIFY(!h.box("Text4")->isVisible());
    }

    // Only rows 73-84 and 161-164 open the edit box, from any column; a
    // click elsewhere hides it. A click never changes a cell or the flag.
    void clickOpensTheBoxOnEditableRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << 1 << 2 << false;
        QTest::newRow("72") << 72 << 2 << false;
        QTest::newRow("73") << 73 << 2 << true;
        QTest::newRow("78") << 78 << 2 << true;
        QTest::newRow("84") << 84 << 2 << true;
        QTest::newRow("85") << 85 << 2 << false;
        QTest::newRow("90") << 90 << 2 << false;
        QTest::newRow("160") << 160 << 2 << false;
        QTest::newRow("161") << 161 << 2 << true;
        QTest::newRow("164") << 164 << 2 << true;
        QTest::newRow("165") << 165 << 2 << false;
        QTest::newRow("168") << 168 << 2 << false;
        QTest::newRow("76, label column") << 76 << 3 << true;
        QTest::newRow("163, position column") << 163 << 0 << true;
        QTest::newRow("85, label column") << 85 << 3 << false;
    }
    void clickOpensTheBoxOnEditableRows()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, shown);
        OpenRecord open;
        WindowHarness &h = open.h;
        QLineEdit *text4 = h.box("Text4");
        h.clickGridRow(74); // the box open on another row first
        QVERIFY(text4->isVisible());
        QCOMPARE(text4->text(), QStringLiteral("45"));
        const QStringList before = gridTexts(h);

        h.clickGridRow(row, column);
        QCOMPARE(h.currentRow(), row);
        QCOMPARE(text4->isVisible(), shown);
        if (shown) {
            QCOMPARE(text4->text(), h.value(row));
            QVERIFY(text4->hasFocus());
        }
        QCOMPARE(gridTexts(h), before);
        QVERIFY(!h.dirty());
    }

    // Enter puts the text, as typed, into column 2 of the row; column 1
    // keeps the loaded value; the box closes and the flag is set.
    void enterWritesTheValue_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::newRow("fuselage 40") << 75 << "40" << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << 75 << "40" << int(Qt::Key_Enter);
        QTest::newRow("hydraulics 0") << 73 << "0" << int(Qt::Key_Return);
        QTest::newRow("engine 4 255") << 84 << "255" << int(Qt::Key_Return);
        QTest::newRow("MB 1 blanks kept") << 161 << " 7 " << int(Qt::Key_Return);
        QTest::newRow("MB 4") << 164 << "128" << int(Qt::Key_Return);
    }
    void enterWritesTheValue()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(int, key);
        OpenRecord open;
        WindowHarness &h = open.h;
        const QString loaded = h.cell(row, 1);
        h.clickGridRow(row);
        h.typeInto("Text4", typed);
        QCOMPARE(h.value(row), loaded); // nothing happens before Enter
        QVERIFY(!h.dirty());
        QTest::keyClick(h.box("Text4"), Qt::Key(key));
        QCOMPARE(h.value(row), typed);
        QCOMPARE(h.cell(row, 1), loaded);
        QVERIFY(!h.box("Text4")->isVisible());
        QVERIFY(h.dirty());
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // Text typed and not confirmed is dropped by the next grid click.
    void clickDropsTheTypedText()
    {
        OpenRecord open;
        WindowHarness &h = open.h;
        h.clickGridRow(75);
        h.typeInto("Text4", "99");
        h.clickGridRow(90);
        QVERIFY(!h.box("Text4")->isVisible());
        QCOMPARE(h.value(75), QStringLiteral("50"));
        QVERIFY(!h.dirty());
        h.clickGridRow(75);
        QCOMPARE(h.box("Text4")->text(), QStringLiteral("50"));

        // A click on another editable row takes that row's value instead.
        h.typeInto("Text4", "99");
        h.clickGridRow(162);
        QCOMPARE(h.box("Text4")->text(), QStringLiteral("0"));
        h.typeInto("Text4", "3");
        h.pressEnter("Text4");
        QCOMPARE(h.value(75), QStringLiteral("50"));
        QCOMPARE(h.value(162), QStringLiteral("3"));
    }

    // Enter writes into the grid's current row at that moment, even when the
    // current row was moved by keyboard after the click.
    void enterWritesIntoTheCurrentRow_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("target");
        QTest::newRow("75 then down") << 75 << int(Qt::Key_Down) << 76;
        QTest::newRow("84 then down") << 84 << int(Qt::Key_Down) << 85;
        QTest::newRow("161 then up") << 161 << int(Qt::Key_Up) << 160;
        QTest::newRow("162 then up") << 162 << int(Qt::Key_Up) << 161;
    }
    void enterWritesIntoTheCurrentRow()
    {
        QFETCH(int, clicked);
        QFETCH(int, key);
        QFETCH(int, target);
        OpenRecord open;
        WindowHarness &h = open.h;
        const QString clickedValue = h.value(clicked);
        h.clickGridRow(clicked);
        h.typeInto("Text4", "42");
        h.grid()->setFocus();
        QTest::keyClick(h.grid(), Qt::Key(key));
        QCOMPARE(h.currentRow(), target);
        const bool boxRow = (target >= 73 && target <= 84) || (target >= 161 && target <= 164);
        // Off the box's rows the box goes with its text: nothing is written.
        QCOMPARE(h.box("Text4")->isVisible(), boxRow);
        const QString targetValue = h.value(target);
        h.pressEnter("Text4");
        QCOMPARE(h.value(target), boxRow ? QStringLiteral("42") : targetValue);
        QCOMPARE(h.value(clicked), clickedValue);
        QCOMPARE(h.dirty(), boxRow);
    }

    // A text that is no whole number from 0 to 255 is refused at Enter: a
    // warning, the cell keeps its value, the box stays open for a correction.
    void refusedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("256") << "256";
        QTest::newRow("-1") << "-1";
        QTest::newRow("letters") << "abc";
        QTest::newRow("fraction") << "12.5";
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << " ";
        QTest::newRow("digits apart") << "1 2";
        QTest::newRow("hex") << "&H1F";
        QTest::newRow("trailing letters") << "12abc";
    }
    void refusedText()
    {
        QFETCH(QString, typed);
        OpenRecord open;
        WindowHarness &h = open.h;
        h.clickGridRow(163);
        h.typeInto("Text4", typed);
        h.dialogs.answer(QMessageBox::Ok);
        h.pressEnter("Text4");
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen[0].kind, QStringLiteral("warning"));
        QVERIFY2(h.dialogs.seen[0].text.contains(QStringLiteral("\"%1\"").arg(typed)),
                 qPrintable(h.dialogs.seen[0].text));
        QCOMPARE(h.value(163), QStringLiteral("2"));
        QVERIFY(h.box("Text4")->isVisible());
        QCOMPARE(h.box("Text4")->text(), typed);
        QVERIFY(!h.dirty());

        h.typeInto("Text4", "17");
        h.pressEnter("Text4");
        QCOMPARE(h.value(163), QStringLiteral("17"));
        QVERIFY(!h.box("Text4")->isVisible());
        QVERIFY(h.dirty());
        QCOMPARE(h.dialogs.seen.size(), 1);
    }

    // Before a record is open the grid has nothing to edit, so no edit can
    // be made that closing would then offer to save.
    void noEditBeforeARecordIsOpen()
    {
        WindowHarness h;
        const QStringList before = gridTexts(h);
        h.clickGridRow(75);
        if (h.box("Text4")->isVisible()) {
            h.typeInto("Text4", "5");
            h.pressEnter("Text4");
        }
        QCOMPARE(gridTexts(h), before);
        QVERIFY(!h.dirty());
        h.closeWindow();
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // Each jump makes its row the top visible row and changes neither the
    // current row nor any cell.
    void rowJumps_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("top");
        QTest::newRow("Command1") << "Command1" << 73;
        QTest::newRow("Year label") << "Label2(1)" << 89;
        QTest::newRow("Text8") << "Text8" << 9;
        QTest::newRow("Text7") << "Text7" << 11;
        QTest::newRow("Text6") << "Text6" << 85;
        for (int i = 0; i < 15; ++i)
            QTest::addRow("Text3(%d)", i) << QStringLiteral("Text3(%1)").arg(i) << 4 * i + 13;
    }
    void rowJumps()
    {
        QFETCH(QString, control);
        QFETCH(int, top);
        OpenRecord open;
        WindowHarness &h = open.h;
        h.clickGridRow(30);
        h.grid()->scrollToBottom();
        const QStringList before = gridTexts(h);

        h.click(control);
        QCOMPARE(h.topRow(), top);
        QCOMPARE(h.currentRow(), 30);
        QCOMPARE(gridTexts(h), before);
        QVERIFY(!h.box("Text4")->isVisible());
        QVERIFY(!h.dirty());

        // From the top as well.
        h.grid()->scrollToTop();
        h.click(control);
        QCOMPARE(h.topRow(), top);
        QCOMPARE(h.currentRow(), 30);
    }
};

QTEST_MAIN(GridEditTest)
#include "test_grid_edit.moc"
