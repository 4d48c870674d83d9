// Start-up of KestrixFPD: the fleet file of the current folder, the count,
// the aircraft lists, the caption and the empty record grid.
#include "WindowHarness.h"

#include <QHeaderView>
#include <QMap>
#include <QStyle>

namespace {

QList<QByteArray> fleetOf(int records)
{
    // Builds a fleet of the wanted size by cycling through the demo records, so fleetOf(25) with
    // 21 demo records gives demo records 0 to 20, then 0 to 3 again; zero gives an empty list.
    const QList<QByteArray> demo = demoRecords();
    QList<QByteArray> list;
    for (int i = 0; i < records; ++i)
        list.append(demo.at(i % demo.size()));
    return list;
}

// Collects the column-0 text of every top-level row of the view's model, in model order, so a test
// can compare the list's contents directly.
QStringList items(const QAbstractItemView *list)
{
    QStringList texts;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        texts << list->model()->index(i, 0).data().toString();
    return texts;
}

// Cycles the demo plane codes in the same order as fleetOf, so demoCodes(n) is what the lists
// should show for the first n records of fleetOf.
QStringList demoCodes(int count)
{
    QStringList codes;
    const QList<DemoFleet::Plane> planes = DemoFleet::planes();
    for (int i = 0; i < count; ++i)
        codes << planes.at(i % planes.size()).code;
    return codes;
}

// A start-up in a folder the test prepares itself (for folders the harness
// cannot make: no fleet file, a folder in its place, several spellings).
struct FolderStart {
    // Member order matters here: dir is built first, so prepare sees the empty temporary folder
    // before the process moves into it and the window is made. dialogs is built before window, so
    // any message raised by startUp is recorded.
    explicit FolderStart(const std::function<void(const QDir &)> &prepare)
        : oldFolder(QDir::currentPath())
    {
        // prepare runs before the folder becomes current, so whatever it creates is already there
        // when startUp looks for the fleet file.
        prepare(QDir(dir.path()));
        QDir::setCurrent(dir.path());
        window = std::make_unique<KestrixWindow>(WindowConfig::fleet());
        startedUp = window->startUp();
    }
    ~FolderStart()
    {
        // The window goes first while the temporary folder is still current; the folder is
        // restored next, and dir removes the temporary folder only afterwards, as members are
        // destroyed in reverse order.
        window.reset();
        QDir::setCurrent(oldFolder);
    }
    QTemporaryDir dir;
    QString oldFolder;
    DialogAnswerer dialogs;
    std::unique_ptr<KestrixWindow> window;
    bool startedUp = false;
};

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    // The header count decides how many codes are listed, not the file length.
    void listsAsManyAsTheHeaderCounts_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("count");
        // The count comes from the header, so five records that follow a count of 0 list nothing.
        QTest::newRow("count 0, records follow") << 5 << 0;
        QTest::newRow("empty fleet") << 0 << 0;
        // Only three of the 21 records are listed: the header count limits the lists, not the file
        // length.
        QTest::newRow("count 3 of 21 records") << 21 << 3;
        QTest::newRow("count 1") << 21 << 1;
        QTest::newRow("every record") << 21 << 21;
    }
    void listsAsManyAsTheHeaderCounts()
    {
        QFETCH(int, records);
        QFETCH(int, count);
        // fleetBytes is given the count separately from the records, so the header may disagree
        // with how many records follow.
        WindowHarness h(DemoFleet::fleetBytes(fleetOf(records), count));
        QVERIFY(h.startedUp);
        QCOMPARE(h.label("Label18")->text(), QString::number(count));
        QCOMPARE(h.listTexts("List1"), demoCodes(count));
        // Both lists must show the same codes, so each is checked against the same expected list.
        QCOMPARE(h.listTexts("List2"), demoCodes(count));
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // Codes are listed as read: blanks kept, bytes 0x80-0x9F as Windows-1252.
    void codesAreListedAsRead()
    {
        QList<QByteArray> records = fleetOf(3);
        // Rows 165 to 168 hold the four code bytes; this record's code ends in two blanks, which
        // must survive into the list text.
        const QList<int> blanks{70, 119, 32, 32};      // "Fw  "
        // Under Windows-1252, 0x80 reads as U+20AC, 0x9F as U+0178 and 0xE9 as U+00E9; 0x81 has no
        // character there and is expected to come through as U+0081.
        const QList<int> high{0x80, 0x9F, 0xE9, 0x81}; // euro, Y diaeresis, e acute, undefined
        const QList<int> leading{32, 65, 66, 32};      // " AB "
        for (int k = 0; k < 4; ++k) {
            setRow(records[0], 165 + k, blanks[k]);
            setRow(records[1], 165 + k, high[k]);
            setRow(records[2], 165 + k, leading[k]);
        }
        WindowHarness h(DemoFleet::fleetBytes(records));
        const QStringList expected{QStringLiteral("Fw  "), QString::fromUtf16(u"\u20AC\u0178\u00E9\u0081"),
                                   QStringLiteral(" AB ")};
        QCOMPARE(h.listTexts("List1"), expected);
        QCOMPARE(h.listTexts("List2"), expected);
        // The length check shows that the trailing blanks of "Fw  " are kept rather than trimmed.
        QCOMPARE(h.listText("List1", 0).size(), 4);
    }

    void captionIsExact()
    {
        WindowHarness h;
        // The caption is a fixed text padded with exactly 112 spaces before the build text, so any
        // change in padding fails the comparison.
        const QString caption = QStringLiteral("Kestrix (Full planes.dat)") + QString(112, QLatin1Char(' '))
            + QStringLiteral("Build:   12th May 2010");
        QCOMPARE(h.window->windowTitle(), caption);
        QCOMPARE(h.window->objectName(), QStringLiteral("Kestrix"));
    }

    // Nothing is chosen or open: empty value columns, labels and row numbers
    // in place, the editors waiting for a record, the flag clear.
    void gridWaitsForARecord()
    {
        WindowHarness h;
        QVERIFY(h.list("List1")->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!h.dirty());
        QCOMPARE(h.grid()->model()->rowCount(), 168);
        QCOMPARE(h.grid()->model()->columnCount(), 5);
        // Columns 0 to 2 stay empty until a record is chosen; column 4 already holds the row
        // number 1 to 168.
        for (int row = 1; row <= 168; ++row) {
            for (int column = 0; column <= 2; ++column)
                QVERIFY2(h.cell(row, column).isEmpty(), qPrintable(QStringLiteral("row %1").arg(row)));
            QCOMPARE(h.cell(row, 4), QString::number(row));
        }
        for (int column = 0; column < 5; ++column) {
            // A header with text is allowed only when the horizontal header is hidden, so no
            // header text is ever visible.
            const QString header = h.grid()->model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY(header.isEmpty() || h.grid()->horizontalHeader()->isHidden());
        }
        QVERIFY(!h.find("Editors")->isEnabled());
        QVERIFY(!h.box("Text5")->isEnabled());
        QVERIFY(!h.find<QGroupBox>("FGG")->isVisible());
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // Column 3: the label of each field's first row, blank elsewhere.
    void rowLabels()
    {
        // A row missing from this map is expected to have an empty label, because QMap::value
        // returns an empty QString for an absent key.
        QMap<int, QString> labels{
            {1, "Pln No"},        {5, "Pln chr"},       {9, "Year"},           {11, "Crew"},
            {13, "Stall speed"},  {17, "Cruise speed"}, {21, "Corner speed"},  {25, "Max speed"},
            {29, "Weight"},       {33, "Fuel burn"},    {37, "Fuel Wt"},       {41, "Range"},
            {45, "Close View"},   {49, "Med View"},     {53, "Far View"},      {57, "Line View"},
            {61, "Max View"},     {65, "Default ext view"}, {69, "Collision Radius"},
            {73, "Hydraulics"},   {74, "Pilot"},        {75, "Fuselage"},      {76, "Tail"},
            {77, "R Wing"},       {78, "R ailerons"},   {79, "L Wing"},        {80, "L Ailerons"},
            {81, "Engine 1"},     {82, "Engine 2"},     {83, "Engine 3"},      {84, "Engine 4"},
            {85, "Gun Groups"},   {161, "MB 1"},        {162, "MB 2"},         {163, "MB 3"},
            {164, "MB 4"},
        };
        const char *suffixes[] = {" Number", " Position", " Type", " Ammunition", " Sound", " Smoke"};
        for (int g = 1; g <= 6; ++g)
            for (int f = 0; f < 6; ++f)
                labels.insert(89 + 12 * (g - 1) + 2 * f, QStringLiteral(" %1%2").arg(g).arg(suffixes[f]));
        WindowHarness h;
        for (int row = 1; row <= 168; ++row)
            QVERIFY2(h.cell(row, 3) == labels.value(row),
                     qPrintable(QStringLiteral("row %1: \"%2\"").arg(row).arg(h.cell(row, 3))));
    }

    // One scale for all five widths: the proportions of 390:320:320:1200:320
    // hold, and no cell text of a loaded record is cut off.
    void columnWidthsShowEveryText()
    {
        // Record 152 has the widest positions a listed record can show here.
        QList<QByteArray> records = fleetOf(153);
        // Row 75 is set to 255 and row 13 to 188, so these rows hold three-digit values that the
        // width checks below must fit.
        setRow(records[152], 75, 255);
        setRow(records[152], 13, 188);
        WindowHarness h(DemoFleet::fleetBytes(records));
        QTableView *view = h.grid();
        const int twips[5] = {390, 320, 320, 1200, 320};
        // The scale is taken from column 3, the widest column; if column 3 is 600 px, the scale is
        // 0.5 and column 0 must be 195 px, give or take a pixel.
        const double scale = double(view->columnWidth(3)) / 1200;
        for (int column = 0; column < 5; ++column)
            QVERIFY2(qAbs(view->columnWidth(column) - twips[column] * scale) <= 1.0,
                     qPrintable(QStringLiteral("column %1 is %2 px").arg(column).arg(view->columnWidth(column))));

        h.chooseRecord(152);
        // Record 152 starts at byte 4 + 216 × 152 = 32836, so row 1 shows 32837, the longest
        // position text these tests produce.
        QCOMPARE(h.cell(1, 0), QStringLiteral("32837"));
        const QFontMetrics metrics(view->font());
        // The allowance is the style's focus-frame margin plus one pixel on each side, plus one
        // pixel for a shown grid line, added to the text's advance.
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        const int gridLine = view->showGrid() ? 1 : 0;
        for (int column = 0; column < 5; ++column) {
            for (int row = 1; row <= 168; ++row) {
                const QString text = h.cell(row, column);
                QVERIFY2(metrics.horizontalAdvance(text) + margins + gridLine <= view->columnWidth(column),
                         qPrintable(QStringLiteral("\"%1\" in row %2, column %3").arg(text).arg(row).arg(column)));
            }
        }
        // The texts the widths were chosen for.
        for (const QString &text : {QStringLiteral("8888888")})
            QVERIFY(metrics.horizontalAdvance(text) + margins + gridLine <= view->columnWidth(0));
        for (int column : {1, 2, 4})
            QVERIFY(metrics.horizontalAdvance(QStringLiteral("888")) + margins + gridLine <= view->columnWidth(column));
        // All five columns must also fit side by side in the viewport, so nothing has to scroll
        // horizontally.
        QVERIFY(view->viewport()->width() >= view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2)
                    + view->columnWidth(3) + view->columnWidth(4));
    }

    void noFleetFileIsReported()
    {
        // An empty file name means no fleet file is written, so start-up must fail with exactly
        // one critical message.
        WindowHarness h(QByteArray(), WindowConfig::fleet(), QString());
        QVERIFY(!h.startedUp);
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen.first().kind, QStringLiteral("critical"));
        // The message must name the folder with the platform's native separators.
        QVERIFY2(h.dialogs.seen.first().text.contains(QDir::toNativeSeparators(h.folder())),
                 qPrintable(h.dialogs.seen.first().text));
    }

    // A folder of that name is not a fleet file.
    void folderNamedLikeTheFleetFileIsNotOne()
    {
        // A directory called planes.dat is found by name but is not a readable file, so it must be
        // refused just like a missing one.
        FolderStart start([](const QDir &dir) { dir.mkdir(QStringLiteral("planes.dat")); });
        QVERIFY(!start.startedUp);
        QCOMPARE(start.dialogs.seen.size(), 1);
        QCOMPARE(start.dialogs.seen.first().kind, QStringLiteral("critical"));
        QVERIFY(start.dialogs.seen.first().text.contains(QDir::toNativeSeparators(start.dir.path())));
    }

    // Only records whose 168 known bytes lie inside the file are listed;
    // the count is unsigned 16-bit and shown as the header holds it.
    void shortFileListsWhatItHolds_data()
    {
        QTest::addColumn<int>("records");
        // extra is how many bytes of one more 216-byte record remain after the file is cut short.
        QTest::addColumn<int>("extra"); // bytes of one more, partial record
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("listed");
        QTest::newRow("5 of 8") << 5 << 0 << 8 << 5;
        QTest::newRow("known bytes of the last record whole") << 5 << 168 << 6 << 6;
        QTest::newRow("last known byte missing") << 5 << 167 << 6 << 5;
        QTest::newRow("header alone") << 0 << 0 << 2 << 0;
        // 0x8003 is 32771: a header whose high byte is 128 must read as unsigned, never as
        // negative.
        QTest::newRow("high byte 128") << 3 << 0 << 0x8003 << 3;
        QTest::newRow("largest count") << 4 << 0 << 65535 << 4;
    }
    void shortFileListsWhatItHolds()
    {
        QFETCH(int, records);
        QFETCH(int, extra);
        QFETCH(int, count);
        QFETCH(int, listed);
        // One more record is built when extra is set; chopping 216 - extra bytes then leaves only
        // extra bytes of it.
        QByteArray file = DemoFleet::fleetBytes(fleetOf(records + (extra ? 1 : 0)), count);
        if (extra)
            file.chop(216 - extra);
        WindowHarness h(file);
        // For example, "header alone" (0 of 2) and both large counts ask first; "5 of 8" gives 10,
        // which is not below 8, so the window opens and warns "5 of 8".
        if (listed * 2 < count) { // fewer than half: asked before the window shows; Cancel opens nothing
            QVERIFY(!h.startedUp);
            QCOMPARE(h.dialogs.seen.size(), 1);
            QCOMPARE(h.dialogs.seen.first().kind, QStringLiteral("question"));
            QVERIFY(h.dialogs.seen.first().text.contains(QStringLiteral("promises %1 aircraft, but only %2 lie in it").arg(count).arg(listed)));
            return;
        }
        QVERIFY(h.startedUp);
        QCOMPARE(h.label("Label18")->text(), QString::number(count));
        QCOMPARE(h.listCount("List1"), listed);
        QCOMPARE(h.listCount("List2"), listed);
        if (listed < count) {
            QCOMPARE(h.dialogs.seen.size(), 1);
            QCOMPARE(h.dialogs.seen.first().kind, QStringLiteral("warning"));
            const QString text = h.dialogs.seen.first().text;
            QVERIFY2(text.contains(QStringLiteral("%1 of %2").arg(listed).arg(count)), qPrintable(text));
        } else {
            QVERIFY(h.dialogs.seen.isEmpty());
        }
        if (listed > 0) { // the last listed record opens
            h.chooseRecord(listed - 1);
            // A record at index i starts at 4 + 216 × i, and column 0 shows file positions counted
            // from 1, so row 1 shows that start plus 1.
            QCOMPARE(h.cell(1, 0), QString::number(4 + 216 * (listed - 1) + 1));
            // Row 168 column 1 must equal the file's byte at the record start + 167, which proves
            // a partially present record still loads its last known byte.
            QCOMPARE(h.cell(168, 1), QString::number(quint8(file.at(4 + 216 * (listed - 1) + 167))));
            QCOMPARE(h.dialogs.seen.size(), listed < count ? 1 : 0);
        }
    }

    // Every listed record opens at its own place, past 16-bit positions too.
    void farRecordsOpenAtTheirPlace_data()
    {
        QTest::addColumn<int>("index");
        // Record 151 starts at 32620, still within a signed 16-bit range; 152 starts at 32836, the
        // first past 32767; 159 is the last of the 160 records.
        QTest::newRow("151") << 151;
        QTest::newRow("152") << 152;
        QTest::newRow("159") << 159;
    }
    void farRecordsOpenAtTheirPlace()
    {
        QFETCH(int, index);
        QList<QByteArray> records = fleetOf(160);
        for (int i = 0; i < records.size(); ++i) {
            // Each record gets its own four-character code, "R000" to "R159", so the code shown in
            // Text5 proves which record was read.
            const QByteArray code = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')).toLatin1();
            for (int k = 0; k < 4; ++k)
                setRow(records[i], 165 + k, code.at(k));
            setRow(records[i], 75, i);
        }
        WindowHarness h(DemoFleet::fleetBytes(records));
        QCOMPARE(h.listCount("List1"), 160);
        h.chooseRecord(index);
        // The position is computed in qint64 so the expected text cannot wrap, whatever the index.
        const qint64 position = 4 + 216 * qint64(index);
        QCOMPARE(h.cell(1, 0), QString::number(position + 1));
        QCOMPARE(h.cell(168, 0), QString::number(position + 168));
        QCOMPARE(h.box("Text5")->text(), QStringLiteral("R%1").arg(index, 3, 10, QLatin1Char('0')));
        QCOMPARE(h.value(75), QString::number(index));
        // Label7 shows a file name built from the record's index.
        QCOMPARE(h.label("Label7")->text(), QStringLiteral(" %1.oaw").arg(index));
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // The fleet file is found whatever the letter case of its name, and the
    // save writes into the file that was read.
    void fleetFileFoundInAnyCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("lower") << "planes.dat";
        QTest::newRow("upper") << "PLANES.DAT";
        QTest::newRow("mixed") << "Planes.Dat";
        QTest::newRow("odd") << "pLaNeS.dAt";
    }
    void fleetFileFoundInAnyCase()
    {
        QFETCH(QString, name);
        const QByteArray fleet = DemoFleet::demoFleet();
        WindowHarness h(fleet, WindowConfig::fleet(), name);
        QVERIFY(h.startedUp);
        QCOMPARE(h.listCount("List1"), 21);
        h.chooseRecord(4);
        QCOMPARE(h.box("Text5")->text(), QStringLiteral("P51D"));
        h.clickGridRow(75);
        h.typeInto("Text4", "99");
        h.pressEnter("Text4");
        h.click("Command3");
        QByteArray expected = fleet;
        // Row 75 of record 4 is byte 74 of that record, at 4 + 216 × 4 + 74 in the file; no other
        // byte may change.
        expected[4 + 216 * 4 + 74] = char(99);
        QCOMPARE(h.fileBytes(), expected);
        // The first save backs the file up beside it, under the same spelling.
        QCOMPARE(QDir(h.folder()).entryList(QDir::Files, QDir::Name), (QStringList{name, name + ".bak"}));
        QVERIFY(h.dialogs.seen.isEmpty());
    }

    // With several spellings in the folder, reading and writing reach one file.
    void severalSpellingsUseOneFile()
    {
        QList<QByteArray> other = fleetOf(2);
        for (int k = 0; k < 4; ++k)
            setRow(other[1], 165 + k, "ZZZZ"[k]);
        const QByteArray otherFleet = DemoFleet::fleetBytes(other);
        const QByteArray fleet = DemoFleet::fleetBytes(fleetOf(3));
        FolderStart start([&](const QDir &dir) {
            // PLANES.DAT is written first and planes.dat second; if both names reach one file, the
            // second write replaces the first and only the two-record fleet remains.
            DemoFleet::writeFile(dir.filePath(QStringLiteral("PLANES.DAT")), fleet);
            DemoFleet::writeFile(dir.filePath(QStringLiteral("planes.dat")), otherFleet);
        });
        QVERIFY(start.startedUp);
        auto *list1 = start.window->findChild<QAbstractItemView *>(QStringLiteral("List1"));
        const QStringList listed = items(list1);
        // Three codes mean the three-record PLANES.DAT was read; otherwise the list must be
        // exactly the two codes of the other file.
        const bool readUpper = listed.size() == 3;
        QVERIFY(readUpper || listed == QStringList({QStringLiteral("SP1A"), QStringLiteral("ZZZZ")}));
        list1->setCurrentIndex(list1->model()->index(1, 0));
        // Pending events are processed so the choice of record 1 takes effect before the crew box
        // is edited.
        QApplication::processEvents();
        start.window->findChild<QLineEdit *>(QStringLiteral("Text7"))->setText(QStringLiteral("9"));
        start.window->findChild<QPushButton *>(QStringLiteral("Command3"))->click();
        auto read = [&](const QString &name) {
            QFile file(QDir(start.dir.path()).filePath(name));
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        };
        // The edit lands in the file that was read; the other spelling keeps its bytes.
        QByteArray expectedRead = readUpper ? fleet : otherFleet;
        // Text7 writes into row 11, which is byte 10 of record 1, at 4 + 216 + 10 in the file that
        // was read.
        expectedRead[4 + 216 + 10] = char(9);
        QCOMPARE(read(readUpper ? QStringLiteral("PLANES.DAT") : QStringLiteral("planes.dat")), expectedRead);
        QCOMPARE(read(readUpper ? QStringLiteral("planes.dat") : QStringLiteral("PLANES.DAT")),
                 readUpper ? otherFleet : fleet);
        // Text5 shows record 1's code from the file that was read: HURI from the three-record
        // fleet, ZZZZ from the other.
        QCOMPARE(start.window->findChild<QLineEdit *>(QStringLiteral("Text5"))->text(),
                 readUpper ? QStringLiteral("HURI") : QStringLiteral("ZZZZ"));
        QVERIFY(start.dialogs.seen.isEmpty());
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
