// Choosing an aircraft in List1 loads its record into the grid and from
// the grid into the typed editors.
#include "WindowHarness.h"

#include "record/NumberText.h"

namespace {

// A demo fleet whose record 0 has some rows replaced.
QByteArray fleetWithRows(const QList<QPair<int, int>> &rows, int record = 0)
{
    QList<QByteArray> records = demoRecords();
    for (const auto &[row, value] : rows)
        setRow(records[record], row, value);
    return DemoFleet::fleetBytes(records);
}

} // namespace

// Each slot builds its own WindowHarness over a fleet file, chooses a record through List1 and
// checks the grid, editors, labels and dirty flag, so no slot depends on another's state.
class RecordLoadTest : public QObject
{
    Q_OBJECT
private slots:
    // Columns 0 to 2 come from the record's place in the file; Label7 names
    // the script after the list index.
    void recordFillsTheGrid_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("script");
        QTest::newRow("first") << 0 << " 0.oaw";
        QTest::newRow("second") << 1 << " 1.oaw";
        QTest::newRow("twelfth") << 11 << " 11.oaw";
        // Index 20 is the last record of the demo fleet, the same one keyboardChoiceLoads reaches
        // with End.
        QTest::newRow("last") << 20 << " 20.oaw";
    }
    void recordFillsTheGrid()
    {
        QFETCH(int, index);
        QFETCH(QString, script);
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet);
        h.chooseRecord(index);
        QCOMPARE(h.label("Label7")->text(), script);
        // Records follow a 4-byte head and are 216 bytes long, so index 11 starts at 4 + 216 * 11
        // = 2380; row r is the byte at position + r - 1, and column 0 shows that offset counted
        // from 1.
        const int position = 4 + 216 * index;
        // Only rows 1 to 168 of each 216-byte record appear in the grid.
        for (int row = 1; row <= 168; ++row) {
            const QString byte = QString::number(quint8(fleet.at(position + row - 1)));
            QCOMPARE(h.cell(row, 0), QString::number(position + row));
            QCOMPARE(h.cell(row, 1), byte);
            // Column 1 holds the stored byte and value(row) the editor's write-back; ByteValue
            // compares them as numbers rather than as text.
            QCOMPARE(Number::ByteValue(h.value(row)), std::optional<quint8>(byte.toInt()));
            QCOMPARE(h.cell(row, 4), QString::number(row));
        }
        QCOMPARE(h.listCurrent("List1"), index);
        QVERIFY(!h.dirty());
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    void firstRecordsPlaces()
    {
        WindowHarness h;
        h.chooseRecord(0);
        // Record 0 row 168 is file offset 4 + 167 = 171, shown as 172; record 1 row 1 is 4 + 216 =
        // 220, shown as 221.
        QCOMPARE(h.cell(1, 0), QStringLiteral("5"));
        QCOMPARE(h.cell(168, 0), QStringLiteral("172"));
        h.chooseRecord(1);
        QCOMPARE(h.cell(1, 0), QStringLiteral("221"));
        QCOMPARE(h.label("Label7")->text(), QStringLiteral(" 1.oaw"));
    }

    // The 32-bit values and their unit captions.
    void performanceValuesAndUnits_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QList<int>>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unitLabel");
        QTest::addColumn<QString>("unit");
        // Bytes are little-endian and signed, so {48, 117, 0, 0} is 48 + 117 * 256 = 30000 and
        // {255, 255, 255, 255} is -1.
        QTest::newRow("all ones") << 0 << QList<int>{255, 255, 255, 255} << "-1" << "Label10(0)" << "-0.02 kph";
        QTest::newRow("30000") << 0 << QList<int>{48, 117, 0, 0} << "30000" << "Label10(0)" << " 482.79 kph";
        QTest::newRow("100") << 0 << QList<int>{100, 0, 0, 0} << "100" << "Label10(0)" << " 1.6 kph";
        QTest::newRow("45000 max speed") << 3 << QList<int>{200, 175, 0, 0} << "45000" << "Label10(3)" << " 724.18 kph";
        QTest::newRow("zero cruise") << 1 << QList<int>{0, 0, 0, 0} << "0" << "Label10(1)" << " 0 kph";
        QTest::newRow("largest") << 2 << QList<int>{255, 255, 255, 127} << "2147483647" << "Label10(2)"
                                 << " 34559454.33 kph";
        // 2100 / 21 gives 100 ft and 2000 / 21 gives 95.238... ft; the far negative row follows
        // the same division.
        QTest::newRow("close 2100") << 8 << QList<int>{52, 8, 0, 0} << "2100" << "Label9(8)" << " 100ft/ 30.4m";
        QTest::newRow("close 2000") << 8 << QList<int>{208, 7, 0, 0} << "2000" << "Label9(8)"
                                    << " 95.2380952380952ft/ 29m";
        QTest::newRow("collision 2100") << 14 << QList<int>{52, 8, 0, 0} << "2100" << "Label9(14)"
                                        << " 100ft/ 30.4m";
        QTest::newRow("far negative") << 10 << QList<int>{0, 0, 0, 128} << "-2147483648" << "Label9(10)"
                                      << "-102261126.095238ft/-31169191.3m";
    }
    void performanceValuesAndUnits()
    {
        QFETCH(int, box);
        QFETCH(QList<int>, bytes);
        QFETCH(QString, text);
        QFETCH(QString, unitLabel);
        QFETCH(QString, unit);
        // Box b spans four rows from 13 + 4 * b, so box 0 is rows 13 to 16, box 8 rows 45 to 48
        // and box 14 rows 69 to 72.
        const int first = 13 + 4 * box;
        QList<QPair<int, int>> rows;
        for (int k = 0; k < 4; ++k)
            rows.append({first + k, bytes[k]});
        // Record 2 is changed and chosen, so the others keep their demo bytes.
        WindowHarness h(fleetWithRows(rows, 2));
        h.chooseRecord(2);
        QCOMPARE(h.box(QStringLiteral("Text3(%1)").arg(box))->text(), text);
        QCOMPARE(h.label(unitLabel)->text(), unit);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(h.value(first + k), QString::number(bytes[k]));
        QVERIFY(!h.dirty());
    }

    void yearCrewAndGroupCount_data()
    {
        QTest::addColumn<QList<int>>("year");  // rows 9, 10
        QTest::addColumn<QList<int>>("crew");  // rows 11, 12
        QTest::addColumn<int>("groups");       // row 85
        QTest::addColumn<QString>("yearText");
        QTest::addColumn<QString>("crewText");
        // Year {156, 7} is 156 + 7 * 256 = 1948; crew {1, 1} in the largest case is 257.
        QTest::newRow("1948") << QList<int>{156, 7} << QList<int>{2, 0} << 3 << " 1948" << " 2";
        QTest::newRow("zero") << QList<int>{0, 0} << QList<int>{0, 0} << 0 << " 0" << " 0";
        QTest::newRow("largest") << QList<int>{255, 255} << QList<int>{1, 1} << 255 << " 65535" << " 257";
    }
    void yearCrewAndGroupCount()
    {
        QFETCH(QList<int>, year);
        QFETCH(QList<int>, crew);
        QFETCH(int, groups);
        QFETCH(QString, yearText);
        QFETCH(QString, crewText);
        WindowHarness h(fleetWithRows({{9, year[0]}, {10, year[1]}, {11, crew[0]}, {12, crew[1]}, {85, groups}}));
        h.chooseRecord(0);
        QCOMPARE(h.box("Text8")->text(), yearText);
        QCOMPARE(h.box("Text7")->text(), crewText);
        QCOMPARE(h.box("Text6")->text(), QString::number(groups));
        // Row 11 is left out here and compared below as a number through ByteValue rather than as
        // text.
        for (int row : {9, 10, 12})
            QCOMPARE(h.value(row), h.cell(row, 1));
        QCOMPARE(Number::ByteValue(h.value(11)), std::optional<quint8>(crew[0]));
        QVERIFY(!h.dirty());
    }

    // The code characters go into column 3 of rows 165-168 and into Text5.
    void planeCode()
    {
        // Rows 165 to 168 hold the four code bytes; 0x80 and 0xE9 show as the euro sign and
        // e-acute, as in the Windows-1252 code page.
        WindowHarness h(fleetWithRows({{165, 0x80}, {166, 'x'}, {167, ' '}, {168, 0xE9}}, 1));
        h.chooseRecord(1);
        const QString code = QString::fromUtf16(u"\u20ACx \u00E9");
        QCOMPARE(h.box("Text5")->text(), code);
        for (int k = 0; k < 4; ++k)
            QCOMPARE(h.cell(165 + k, 3), QString(code.at(k)));
        QCOMPARE(h.value(165), QStringLiteral("128"));
        QCOMPARE(h.value(168), QStringLiteral("233"));
        QCOMPARE(h.cell(164, 3), QStringLiteral("MB 4"));
        QVERIFY(!h.dirty());
    }

    void flagBytes()
    {
        // Byte 5 has bits 0 and 2 set, so only Check1(0) and Check1(2) are ticked.
        WindowHarness h(fleetWithRows({{5, 5}}, 0) /* Fighter and Flyable */);
        h.chooseRecord(0);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(h.checked(QStringLiteral("Check1(%1)").arg(i)), i == 0 || i == 2);

        // Both boxes of the exclusive pair set: the lower one wins in column 2.
        WindowHarness pair(fleetWithRows({{5, 48}}, 3));
        pair.chooseRecord(3);
        QVERIFY(pair.checked("Check1(4)"));
        QVERIFY(!pair.checked("Check1(5)"));
        // 48 sets bits 4 and 5; the write-back keeps only bit 4, giving 16, while column 1 still
        // shows the stored 48 and the record does not count as edited.
        QCOMPARE(pair.value(5), QStringLiteral("16"));
        QCOMPARE(pair.cell(5, 1), QStringLiteral("48"));
        QVERIFY(!pair.dirty());
    }

    // Every demo record, loaded one after another, ends with the editors'
    // write-backs reproducing the loaded bytes and the flag clear.
    void writeBacksReproduceTheRecord()
    {
        WindowHarness h;
        const int count = h.listCount("List1");
        // Records are chosen out of order, forward and back, so each load starts from a different
        // previous record.
        for (int index : {0, 5, 20, 3, 19, 12}) {
            h.chooseRecord(index);
            for (int row = 1; row <= 168; ++row)
                QVERIFY2(Number::ByteValue(h.value(row)) == Number::ByteValue(h.cell(row, 1)),
                         qPrintable(QStringLiteral("record %1 row %2: %3 / %4")
                                        .arg(index).arg(row).arg(h.cell(row, 1), h.value(row))));
            QVERIFY(!h.dirty());
        }
        // Every record in List1 is checked against the demo fleet's plane codes.
        for (int index = 0; index < count; ++index) {
            h.chooseRecord(index);
            QCOMPARE(h.box("Text5")->text(), DemoFleet::planes().at(index).code);
            QVERIFY(!h.dirty());
        }
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // After a load: editors open, Frame1 shown with no group chosen, the
    // group frames hidden, even when a group was chosen in the last record.
    void loadResetsTheGunGroupChoice()
    {
        WindowHarness h;
        h.chooseRecord(16);
        QVERIFY(h.find("Editors")->isEnabled());
        QVERIFY(h.box("Text5")->isEnabled());
        QVERIFY(h.grid()->isEnabled());
        QVERIFY(h.find<QGroupBox>("Frame1")->isVisible());
        for (const char *frame : {"FGG", "FGC", "FGS"})
            QVERIFY(!h.find<QGroupBox>(frame)->isVisible());

        // Choosing group 2 shows the FGG frame, giving the next load a chosen group to reset.
        h.click("Option4(2)");
        QVERIFY(h.checked("Option4(2)"));
        QVERIFY(h.find<QGroupBox>("FGG")->isVisible());
        // The dirty flag is cleared so the final dirty check sees only what the reload does.
        h.window->document().clearDirty();

        h.chooseRecord(17);
        for (int g = 1; g <= 6; ++g)
            QVERIFY(!h.checked(QStringLiteral("Option4(%1)").arg(g)));
        for (const char *frame : {"FGG", "FGC", "FGS"})
            QVERIFY(!h.find<QGroupBox>(frame)->isVisible());
        QVERIFY(h.find<QGroupBox>("Frame1")->isVisible());
        // A gun group of 0 matches no Option4 button being checked.
        QCOMPARE(h.window->shownRecord().gunGroup(), 0);
        QVERIFY(!h.dirty());
    }

    // A choice by keyboard loads as a click does.
    void keyboardChoiceLoads()
    {
        WindowHarness h;
        QAbstractItemView *list = h.list("List1");
        h.chooseRecord(4);
        list->setFocus();
        // Down moves from record 4 to 5, whose first row is at 4 + 216 * 5 + 1 = 1085.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(h.box("Text5")->text(), QStringLiteral("P47D"));
        QCOMPARE(h.cell(1, 0), QString::number(4 + 216 * 5 + 1));
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(h.label("Label7")->text(), QStringLiteral(" 20.oaw"));
        QCOMPARE(h.box("Text5")->text(), QStringLiteral("Fw  "));
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(h.box("Text5")->text(), QStringLiteral("SP1A"));
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // The fleet file gone or cut short after start-up: the user is told, the
    // record on screen stays, and the list goes back to it.
    void unreadableRecordKeepsTheView_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("file removed") << true << false;
        QTest::newRow("file cut short") << false << false;
        QTest::newRow("file removed, keyboard") << true << true;
    }
    void unreadableRecordKeepsTheView()
    {
        QFETCH(bool, remove);
        QFETCH(bool, byKeyboard);
        WindowHarness h;
        QAbstractItemView *list = h.list("List1");
        h.chooseRecord(2);
        const QByteArray fleet = h.fileBytes();
        // Removing the file, or cutting it to 4 + 216 * 5 = 1084 bytes so that only records 0 to 4
        // remain, leaves record 9 unreadable; the keyboard case removes the file, so record 3 is
        // unreadable as well.
        if (remove)
            QVERIFY(QFile::remove(h.fleetPath()));
        else
            QVERIFY(DemoFleet::writeFile(h.fleetPath(), fleet.left(4 + 216 * 5)));
        // The Ok answer is queued for the one warning the failed load shows.
        h.dialogs.answer(QMessageBox::Ok);
        if (byKeyboard) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Down);
            // Processing events lets any queued handling of the key press finish before the
            // checks.
            QApplication::processEvents();
        } else {
            h.chooseRecord(9);
        }
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen.first().kind, QStringLiteral("warning"));
        // The text and first offset are still record 2's, so the failed load changed nothing on
        // screen.
        QCOMPARE(h.box("Text5")->text(), QStringLiteral("109E"));
        QCOMPARE(h.cell(1, 0), QString::number(4 + 216 * 2 + 1));
        // Both the selection and the current row are back on record 2, whichever way the choice
        // was made.
        QCOMPARE(h.listSelected("List1"), 2);
        QCOMPARE(list->currentIndex().row(), 2);
        QVERIFY(!h.dirty());
    }
};

QTEST_MAIN(RecordLoadTest)
#include "test_record_load.moc"
