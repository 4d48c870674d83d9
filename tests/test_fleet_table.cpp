// The fleet table, driven through the real windows: every aircraft as a row,
// sorted, filtered and edited in place over the record window's document.
#include "CliRun.h"
#include "WindowHarness.h"

#include "apps/fleet-table/FleetFilterBox.h"
#include "apps/fleet-table/FleetTableView.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "cli/Cli.h"
#include "apps/fleet-table/FleetTableModel.h"
#include "files/FleetCsv.h"
#include "files/FleetFile.h"
#include "record/NumberText.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QCompleter>
#include <QHeaderView>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QSettings>
#include <QStatusBar>

namespace {

// Triggers the record window's Fleet table action and handles pending events once, so the table
// window exists before findChild looks for it; returns null if none is found.
FleetTableWindow *openTable(WindowHarness &h)
{
    h.window->findChild<QAction *>(QStringLiteral("actionFleetTable"))->trigger();
    QApplication::processEvents();
    return h.window->findChild<FleetTableWindow *>(QStringLiteral("FleetTableWindow"));
}

int column(const QString &field)
{
    return FleetTableModel::columnOf(field);
}

// The row comes from rowOf because sorting and filtering move records away from their row numbers;
// EditRole gives the stored value rather than the shown text.
QString stored(FleetTableWindow *table, int record, const QString &field)
{
    const int row = table->model()->rowOf(record);
    return table->model()->index(row, column(field)).data(Qt::EditRole).toString();
}

// Selects a cell and types a value into its editor, committed with keys.
QLineEdit *typeIntoCell(FleetTableWindow *table, int record, const QString &field, const QString &text,
                        Qt::KeyboardModifiers commit = {})
{
    FleetTableView *view = table->view();
    const QModelIndex cell = table->model()->index(table->model()->rowOf(record), column(field));
    // The column is shown first, because a hidden column has no cell that can be opened for
    // editing.
    view->setColumnHidden(cell.column(), false);
    view->scrollTo(cell);
    // With no modifier the cell becomes the only selection; otherwise only the current index moves
    // (NoUpdate), so a multi-cell selection survives and a Ctrl+Return commit applies the value to
    // all selected cells, as setsSelectedCellsAsOneStepUndoneFromTheRecordWindow relies on.
    if (commit == Qt::NoModifier)
        view->setCurrentIndex(cell);
    else
        view->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
    // Returns null when F2 opens no line editor, so the callers' QVERIFY fails there.
    if (!editor)
        return nullptr;
    // Selecting everything makes the typed text replace the old value instead of being inserted
    // into it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // The editor is returned even when the commit is refused, so a caller can check that it is
    // still open, as editsCellsFlagsAndGunTypesThroughTheDocument does.
    QTest::keyClick(editor, Qt::Key_Return, commit);
    QApplication::processEvents();
    return editor;
}

// Compares only up to the shorter length; the callers check sizes separately.
QList<int> differingBytes(const QByteArray &a, const QByteArray &b)
{
    QList<int> at;
    for (int k = 0; k < std::min(a.size(), b.size()); ++k)
        if (a[k] != b[k])
            at << k;
    return at;
}

} // namespace

class FleetTableTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The user's remembered columns play no part.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    void opensWithEveryAircraftAndTheDefaultColumns()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        QVERIFY(table && table->isVisible());
        QCOMPARE(table->windowTitle(), QStringLiteral("Fleet table — planes.dat"));
        // The table must hold as many rows as the record window's List1 list has entries, and row
        // 2's second column must show that list's text for entry 2.
        const int count = h.listCount("List1");
        QCOMPARE(table->model()->rowCount(), count);
        QCOMPARE(table->findChild<QLabel *>("FleetTableStatus")->text(), QStringLiteral("%1 aircraft").arg(count));
        QCOMPARE(table->model()->index(2, 1).data().toString(), h.listText("List1", 2));
        QCOMPARE(table->model()->headerData(column("max_speed"), Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("max_speed"));
        // The max_speed cell shows a " · " separator in its display text, while EditRole elsewhere
        // reads the bare stored number.
        QVERIFY(table->model()->index(0, column("max_speed")).data().toString().contains(u" · "));
        QVERIFY(!table->view()->isColumnHidden(column("german")));
        // A default layout shows german and hides gun_1.type, and
        // pasteFillsShownColumnsFromAShownCell relies on gun_1.type being hidden.
        QVERIFY(table->view()->isColumnHidden(column("gun_1.type")));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    void sortsByHeaderClicksAsNumbers()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        QHeaderView *header = table->view()->horizontalHeader();
        const int speed = column("max_speed");
        // The section's viewport position is only meaningful once the column is scrolled into
        // view; the click lands 6 pixels inside its left edge.
        table->view()->scrollTo(table->model()->index(0, speed));
        const QPoint at(header->sectionViewportPosition(speed) + 6, header->height() / 2);
        // The first click sorts ascending and the second descending.
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(header->sortIndicatorOrder(), order);
            for (int row = 1; row < table->model()->rowCount(); ++row) {
                // Values are compared as doubles, so the order is numeric: as text, "10000" would
                // sort before "9000".
                const double a = table->model()->index(row - 1, speed).data(Qt::EditRole).toDouble();
                const double b = table->model()->index(row, speed).data(Qt::EditRole).toDouble();
                QVERIFY(order == Qt::AscendingOrder ? a <= b : a >= b);
            }
        }
    }

    void filtersByWordsComparisonsAndRefusesUnknownFields()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        auto *filter = table->findChild<QLineEdit *>("FleetFilter");
        auto *status = table->findChild<QLabel *>("FleetTableStatus");
        const int all = table->model()->rowCount();
        // Typing filters on each key; mixed case still matches, and two words must both hold, so
        // every remaining row has german and fighter set to true.
        QTest::keyClicks(filter, "German FIGHTER");
        const int german = table->model()->rowCount();
        QVERIFY(german > 0 && german < all);
        for (int row = 0; row < german; ++row) {
            QCOMPARE(table->model()->index(row, column("german")).data(Qt::EditRole).toString(), QStringLiteral("true"));
            QCOMPARE(table->model()->index(row, column("fighter")).data(Qt::EditRole).toString(), QStringLiteral("true"));
        }
        QCOMPARE(status->text(), QStringLiteral("%1 of %2 aircraft match").arg(german).arg(all));

        // Two comparisons side by side must both hold, just like two words.
        filter->setText(QStringLiteral("max_speed>40000 year<1943"));
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            QVERIFY(table->model()->index(row, column("max_speed")).data(Qt::EditRole).toInt() > 40000);
            QVERIFY(table->model()->index(row, column("year")).data(Qt::EditRole).toInt() < 1943);
        }
        const int fast = table->model()->rowCount();
        // An unknown field leaves the last good filter in force, names the field in
        // FleetQueryError and turns the text red, while the count stays unchanged.
        filter->setText(QStringLiteral("max_speed>40000 max_sped<3"));
        QCOMPARE(table->model()->rowCount(), fast); // the last good filter stays
        QCOMPARE(status->text(), QStringLiteral("%1 of %2 aircraft match").arg(fast).arg(all));
        QVERIFY(table->findChild<QLabel *>("FleetQueryError")->text().contains(QStringLiteral("max_sped")));
        QCOMPARE(filter->palette().color(QPalette::Text), QColor(Qt::red));

        // A bare word taken from entry 3's list text must match at least that record.
        filter->setText(h.listText("List1", 3).left(3).toLower()); // a piece of a code
        QVERIFY(table->model()->rowCount() >= 1);
        QTest::keyClick(filter, Qt::Key_Escape);
        QCOMPARE(filter->text(), QString());
        QCOMPARE(table->model()->rowCount(), all);

        // The command line selects the same records.
        Cli::Io io;
        // Cli::run runs in this process; it prints one line per selected record, so the line count
        // must equal the table's german count.
        QCOMPARE(Cli::run({"list", h.fleetPath(), "--where", "german fighter"}, io), 0);
        QCOMPARE(io.out.count('\n'), german);
        Cli::Io refused;
        QCOMPARE(Cli::run({"list", h.fleetPath(), "--where", "speed>3"}, refused), 2);
    }

    void editsCellsFlagsAndGunTypesThroughTheDocument()
    {
        WindowHarness h;
        h.chooseRecord(1);
        FleetTableWindow *table = openTable(h);
        // Record 1 is the one shown in the record window, so its Text3(3) box must follow the
        // table edit at once; the file becomes dirty and the edited cell gets a background.
        QVERIFY(typeIntoCell(table, 1, "max_speed", "42000"));
        QCOMPARE(h.box("Text3(3)")->text(), QStringLiteral("42000")); // the record window follows
        QVERIFY(h.dirty());
        QVERIFY(table->model()->index(1, column("max_speed")).data(Qt::BackgroundRole).isValid());

        // A flag by the keyboard: its exclusive partner goes.
        QVERIFY(typeIntoCell(table, 4, "twin_engined", "true"));
        FleetTableView *view = table->view();
        const QModelIndex four = table->model()->index(4, column("four_engined"));
        view->setColumnHidden(four.column(), false);
        view->setCurrentIndex(four);
        // Space toggles the flag cell to true, and the model clears twin_engined, which was set
        // just before.
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(stored(table, 4, "four_engined"), QStringLiteral("true"));
        QCOMPARE(stored(table, 4, "twin_engined"), QStringLiteral("false"));

        // A gun type presets its sound.
        QVERIFY(typeIntoCell(table, 2, "gun_1.type", "12"));
        // Typing gun type 12 must also store 2 as gun_1.sound.
        QCOMPARE(stored(table, 2, "gun_1.sound"), QStringLiteral("2"));

        // A refused value stays in its editor and writes nothing.
        const QString before = stored(table, 3, "mb_1");
        // The refused "300" leaves the editor open, names the value in the status bar and leaves
        // the stored value unchanged; Escape then closes the editor.
        QLineEdit *editor = typeIntoCell(table, 3, "mb_1", "300");
        QVERIFY(editor);
        QCOMPARE(view->indexWidget(table->model()->index(3, column("mb_1"))), editor); // still editing
        QVERIFY(table->statusBar()->currentMessage().contains(QStringLiteral("300")));
        QCOMPARE(stored(table, 3, "mb_1"), before);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    void setsSelectedCellsAsOneStepUndoneFromTheRecordWindow()
    {
        WindowHarness h;
        h.chooseRecord(0);
        FleetTableWindow *table = openTable(h);
        FleetTableView *view = table->view();
        const int speed = column("max_speed");
        QStringList before;
        for (int row = 0; row < 3; ++row) {
            before << stored(table, row, "max_speed");
            view->selectionModel()->select(table->model()->index(row, speed), QItemSelectionModel::Select);
        }
        // The Ctrl modifier keeps the three selected max_speed cells selected, so the relative
        // edit "*=1.05" multiplies each one by 1.05, with a halfway result rounded to the even
        // neighbour.
        QVERIFY(typeIntoCell(table, 0, "max_speed", "*=1.05", Qt::ControlModifier));
        for (int row = 0; row < 3; ++row)
            QCOMPARE(stored(table, row, "max_speed").toDouble(), Number::RoundHalfEven(before[row].toDouble() * 1.05));
        // Record 0 is shown in the record window, so its box must show the new value.
        QCOMPARE(h.box("Text3(3)")->text(), stored(table, 0, "max_speed"));

        // One undo in the record window must restore all three cells and leave the file clean, so
        // the three writes form a single undo step.
        h.window->findChild<QAction *>(QStringLiteral("actionUndo"))->trigger(); // the record window's undo
        for (int row = 0; row < 3; ++row)
            QCOMPARE(stored(table, row, "max_speed"), before[row]);
        QVERIFY(!h.dirty());

        // A pasted block is one step too; one that does not fit is not pasted at all.
        QApplication::clipboard()->setText(QStringLiteral("1941\t2\n1942\t3\n"));
        view->setCurrentIndex(table->model()->index(1, column("year")));
        QTest::keySequence(view, QKeySequence::Paste);
        QCOMPARE(stored(table, 1, "year"), QStringLiteral("1941"));
        QCOMPARE(stored(table, 2, "crew"), QStringLiteral("3"));
        // The answer is queued before the paste; pasting two rows at the last row would run past
        // the end, so nothing is pasted, and the single undo that follows leaves the file clean,
        // which shows the refused paste added no step.
        h.dialogs.answer(QMessageBox::Ok);
        view->setCurrentIndex(table->model()->index(table->model()->rowCount() - 1, column("year")));
        QTest::keySequence(view, QKeySequence::Paste);
        QTRY_VERIFY(!h.dialogs.pending());
        QVERIFY(h.dialogs.seen.last().text.startsWith(QStringLiteral("Nothing was pasted")));
        h.window->findChild<QAction *>(QStringLiteral("actionUndo"))->trigger();
        QVERIFY(!h.dirty());
    }

    // Spreadsheet error texts and numbers with words are no numbers; a
    // relative edit whose result is beyond any number does not fit, as a
    // typed value too large does not. Nothing is written either way.
    void refusesErrorTextsAndRelativeEditsThatDoNotFit()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        // Each text must be refused with the same sentence naming record 1, its code and the
        // field's label; the editor stays open, and Escape closes it before the next try.
        for (const QString &text : {"#N/A", "1940 AD", "8 guns", "n/a", "#VALUE!"}) {
            QLineEdit *editor = typeIntoCell(table, 1, "year", text);
            QCOMPARE(table->statusBar()->currentMessage(),
                     QStringLiteral("Not written: Aircraft 1 (HURI), Year: year takes a number, and \"%1\" is none.").arg(text));
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        // The pattern fixes only the start of a "does not fit" refusal; the field label may be any
        // text without a colon.
        const QRegularExpression doesNotFit(QStringLiteral("^Aircraft 1 \\(HURI\\), [^:]+: \"[^\"]+\" does not fit its bytes: "));
        // apply takes (record, column, text) triples and returns the refusal text, which is empty
        // when the edit is accepted, as the check at the end of
        // filterBoxCompletesMarksAndRemembers shows.
        QVERIFY(doesNotFit.match(table->model()->apply({{1, column("gun_1.number"), "9999"}}, {})).hasMatch());
        // Each text is a field name and an edit separated by a blank; multiplying a year of about
        // 1940 by 1e308 exceeds the largest double, and so does dividing by the subnormal 1e-320.
        for (const QString &edit : {"year *=1e308", "gun_1.ammunition *=1e308", "gun_1.type *=1e308", "gun_1.number /=1e-320"}) {
            const QString refusal = table->model()->apply({{1, column(edit.section(u' ', 0, 0)), edit.section(u' ', 1)}}, {});
            QVERIFY2(doesNotFit.match(refusal).hasMatch(), qPrintable(refusal));
        }
        // No refusal may dirty the file or leave an undo step.
        QVERIFY(!h.dirty() && !h.window->document().canUndo());
    }

    // A paste fills the columns shown from the current cell; with no current
    // cell, or one in a hidden column, it writes nothing.
    void pasteFillsShownColumnsFromAShownCell()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        FleetTableView *view = table->view();
        QApplication::clipboard()->setText(QStringLiteral("40000\t41000\tABCD\ttrue\ttrue\n"));
        const QModelIndex hidden = table->model()->index(1, column("gun_1.type"));
        QVERIFY(view->isColumnHidden(hidden.column()));
        for (const QString &why : {"the current cell is in the hidden column \"Gun group 1 type\". Click a cell of a "
                                   "shown column, then paste again.", "no cell is current. Click the cell"}) {
            // The first pass makes the hidden gun_1.type cell current and the second makes no cell
            // current; each must refuse with its own reason.
            view->selectionModel()->setCurrentIndex(why.startsWith(u"no") ? QModelIndex() : hidden,
                                                    QItemSelectionModel::ClearAndSelect);
            h.dialogs.answer(QMessageBox::Ok);
            QTest::keySequence(view, QKeySequence::Paste);
            QTRY_VERIFY(!h.dialogs.pending());
            QVERIFY2(h.dialogs.seen.last().text.startsWith(QStringLiteral("Nothing was pasted: ") + why),
                     qPrintable(h.dialogs.seen.last().text));
        }
        QVERIFY(!h.dirty());
        // From a shown cell: the block's fields and no other (the next shown column is Empty weight).
        QApplication::clipboard()->setText(QStringLiteral("40000\t1234\n"));
        view->setCurrentIndex(table->model()->index(1, column("max_speed")));
        const FieldTable::RowValues was = table->model()->values(1);
        QTest::keySequence(view, QKeySequence::Paste);
        QCOMPARE(FieldTable::differingFields(was, table->model()->values(1)),
                 (QList<const FieldTable::Field *>{FieldTable::find(u"max_speed"), FieldTable::find(u"empty_weight")}));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    // Copy and compare read the selection's ranges: overlapping ranges count
    // each cell once, a hidden column is left out, a cell not selected
    // stays empty in its row.
    void copiesAndComparesOverlappingRanges()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        FleetTableView *view = table->view();
        FleetTableModel *model = table->model();
        const int year = column("year"), crew = column("crew"), stall = column("stall_speed");
        // year, crew and stall_speed must be adjacent columns for the range year…stall_speed to
        // cover crew.
        QVERIFY(year + 1 == crew && crew + 1 == stall);
        view->setColumnHidden(crew, true);
        QItemSelection ranges;
        // The two ranges overlap at rows 2 and 3 in the year column; the copy must list each of
        // those cells once, leave out the hidden crew column, and leave stall speed empty for rows
        // 4 and 5, which only the second range covers.
        ranges.select(model->index(1, year), model->index(3, stall)); // year, (crew), stall speed
        ranges.select(model->index(2, year), model->index(5, year));
        view->selectionModel()->select(ranges, QItemSelectionModel::ClearAndSelect);
        QTest::keySequence(view, QKeySequence::Copy);
        QString expected;
        for (int record = 1; record <= 5; ++record)
            expected += stored(table, record, "year") + u'\t' + (record <= 3 ? stored(table, record, "stall_speed") : QString()) + u'\n';
        QCOMPARE(QApplication::clipboard()->text(), expected);

        // Five aircraft: compared; nine: refused with a message.
        QAction *compare = table->findChild<QAction *>(QStringLiteral("actionCompare"));
        compare->trigger();
        QTRY_VERIFY(table->findChild<QWidget *>(QStringLiteral("CompareWindow")));
        // select adds to the ranges that already cover rows 1 to 5, so rows 1 to 9 are selected:
        // nine aircraft, one more than compare accepts.
        ranges.select(model->index(4, year), model->index(9, year));
        view->selectionModel()->select(ranges, QItemSelectionModel::ClearAndSelect);
        h.dialogs.answer(QMessageBox::Ok);
        compare->trigger();
        QTRY_VERIFY(!h.dialogs.pending());
        QVERIFY(h.dialogs.seen.last().text.startsWith(QStringLiteral("Select cells of two to eight aircraft to compare "
                                                                     "(more than 8 are selected)")));
    }

    // The filter box completes the word being typed, marks a query that does
    // not parse where it is wrong, and keeps the queries that parsed.
    void filterBoxCompletesMarksAndRemembers()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        table->activateWindow();
        auto *filter = table->findChild<FleetFilterBox *>("FleetFilter");
        auto *status = table->findChild<QLabel *>("FleetTableStatus");
        QAction *find = table->findChild<QAction *>("actionTableFilter");
        find->trigger();
        QVERIFY(filter->hasFocus());
        QAbstractItemView *popup = filter->wordCompleter()->popup();
        // Each typed text opens the completion popup, and Down then Return take its first
        // candidate; the second candidate replaces the whole query, "max_speed > 600kph".
        for (const auto &[typed, offered] : {std::pair{"max_sp", "max_speed"}, std::pair{" > 600k", "max_speed > 600kph"}}) {
            QTest::keyClicks(filter, typed);
            QTRY_VERIFY(popup->isVisible());
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
            QCOMPARE(filter->text(), QString::fromLatin1(offered));
        }
        const int fast = table->model()->rowCount();

        // A query that does not parse: the core's message, the place marked.
        filter->setText(QStringLiteral("german or \"Max sped\" > 3"));
        const FleetQuery::Query wrong = FleetQuery::parse(filter->text());
        QCOMPARE(table->findChild<QLabel *>("FleetQueryError")->text(), wrong.error);
        QCOMPARE(status->text(), QStringLiteral("%1 of %2 aircraft match").arg(fast).arg(table->model()->recordCount()));
        QCOMPARE(filter->toolTip(), wrong.error);
        QCOMPARE(filter->markedRange(), (std::pair<int, int>{10, 10}));
        QCOMPARE(filter->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(table->model()->rowCount(), fast);
        filter->setText(QStringLiteral("german or bomber"));
        // A query that parses clears the mark, the tooltip and the error label.
        QVERIFY(filter->markedRange().second == 0 && filter->toolTip().isEmpty());
        QVERIFY(table->findChild<QLabel *>("FleetQueryError")->text().isEmpty());

        // Return keeps the filter and goes to the table; Escape clears it and goes there too.
        QTest::keyClick(filter, Qt::Key_Return);
        QVERIFY(table->view()->hasFocus());
        find->trigger();
        filter->setText(QStringLiteral("jet"));
        QTest::keyClick(filter, Qt::Key_Escape);
        QVERIFY(filter->text().isEmpty() && table->view()->hasFocus());
        QCOMPARE(table->model()->rowCount(), table->model()->recordCount());
        find->trigger();
        // A query that does not parse is not kept in history; Up walks back from the newest kept
        // query, and Down past the newest brings back the text that was being typed.
        QTest::keyClicks(filter, "year >"); // does not parse: not kept
        for (const auto &[key, shown] : {std::pair{Qt::Key_Up, "jet"}, {Qt::Key_Up, "german or bomber"},
                                         {Qt::Key_Down, "jet"}, {Qt::Key_Down, "year >"}}) {
            QTest::keyClick(filter, key);
            QCOMPARE(filter->text(), QString::fromLatin1(shown));
        }
        {
            // A second harness reads the history from the redirected settings, newest first.
            WindowHarness again; // remembered between runs
            QCOMPARE(openTable(again)->findChild<FleetFilterBox *>("FleetFilter")->history().mid(0, 2),
                     (QStringList{"jet", "german or bomber"}));
        }

        // "Filter by this value" narrows the query, a code with a blank included.
        QVERIFY(table->model()->apply({{3, FleetTableModel::kCodeColumn, "A B1"}}, {}).isEmpty());
        filter->setText(QStringLiteral("german or bomber or code=\"A B1\""));
        table->view()->setCurrentIndex(table->model()->index(table->model()->rowOf(3), FleetTableModel::kCodeColumn));
        // Filter by value puts the current query in parentheses and appends the quoted code term,
        // so only record 3 remains.
        table->findChild<QAction *>("actionFilterByValue")->trigger();
        QCOMPARE(filter->text(), QStringLiteral("(german or bomber or code=\"A B1\") code=\"A B1\""));
        QVERIFY(table->model()->rowCount() == 1 && table->model()->recordAt(0) == 3);
    }

    // An import through the window refuses what kestrix import refuses,
    // lists the first 1,000 refusals, counts them all, and changes nothing.
    void importRefusesSpreadsheetErrorTextsAndListsTheFirstThousand()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        // fieldsCodeFirst puts code first, so mid(1) takes every other field.
        QStringList fields; // every field but the code: flags refuse these texts too
        for (const FieldTable::Field *field : FieldTable::fieldsCodeFirst().mid(1))
            fields << field->name;
        const QStringList errors{"#N/A", "1940 AD", "8 guns", "n/a", "#VALUE!"};
        QByteArray csv = FleetCsv::line(QStringList{"index"} + fields);
        const int count = table->model()->recordCount();
        for (int record = 0; record < count; ++record) {
            QStringList cells{QString::number(record)};
            for (int f = 0; f < fields.size(); ++f)
                cells << errors[(record + f) % errors.size()];
            csv += FleetCsv::line(cells);
        }
        const QString path = h.folder() + QStringLiteral("/errors.csv");
        QVERIFY(DemoFleet::writeFile(path, csv));
        QString details;
        // The file dialog is answered with the CSV's path, and the refusal box is handled by
        // reading its detailed text and accepting it.
        h.dialogs.answerFile(path);
        h.dialogs.answerWith([&details](QWidget *modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("CsvRefusals"));
            details = qobject_cast<QMessageBox *>(modal)->detailedText();
            qobject_cast<QMessageBox *>(modal)->accept();
        });
        table->findChild<QAction *>(QStringLiteral("actionImportCsv"))->trigger();
        QTRY_VERIFY(!h.dialogs.pending());
        const QStringList lines = details.split(u'\n');
        // There are count × fields.size() refusals; 1,000 are listed and one more line counts the
        // rest, giving 1,001 lines.
        QCOMPARE(lines.size(), 1001);
        QVERIFY(details.contains(QStringLiteral("line 2, year \"%1\": year takes a number, and \"%1\" is none")
                                     .arg(errors[fields.indexOf("year") % errors.size()])));
        // The count of unlisted refusals is formatted with the locale's digit grouping.
        QCOMPARE(lines.last(), QStringLiteral("… and %1 more, not listed.").arg(QLocale().toString(count * fields.size() - 1000)));
        QVERIFY(!h.dirty() && !h.window->document().canUndo());
    }

    // Every menu and menu item of the table window has an access letter
    // (Undo and Redo name their step and are reached by their keys).
    void everyMenuItemHasAnAccessLetter()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        for (QAction *menu : table->menuBar()->actions()) {
            QVERIFY2(menu->text().contains(u'&'), qPrintable(menu->text()));
            // Emitting aboutToShow lets a menu that fills itself when shown list its items before
            // they are checked.
            menu->menu()->aboutToShow();
            for (QAction *item : menu->menu()->actions())
                if (!item->isSeparator() && item->objectName() != u"actionUndo" && item->objectName() != u"actionRedo")
                    QVERIFY2(item->text().contains(u'&'), qPrintable(item->text()));
        }
    }

    void savesEveryChangedRecordInPlaceWithABackup()
    {
        WindowHarness h;
        const QByteArray original = h.fileBytes();
        FleetTableWindow *table = openTable(h);
        QVERIFY(typeIntoCell(table, 2, "max_speed", "41000"));
        QVERIFY(typeIntoCell(table, 5, "year", "1944"));
        table->findChild<QAction *>(QStringLiteral("actionTableSave"))->trigger();
        const QByteArray saved = h.fileBytes();
        // Saving in place keeps the file size; only bytes within 168 of the start positions of
        // records 2 and 5 may differ, and at least one must differ.
        QCOMPARE(saved.size(), original.size());
        for (int at : differingBytes(original, saved)) {
            const qint64 first2 = FleetFile::recordPosition(2), first5 = FleetFile::recordPosition(5);
            QVERIFY((at >= first2 && at < first2 + 168) || (at >= first5 && at < first5 + 168));
        }
        QVERIFY(!differingBytes(original, saved).isEmpty());
        // The backup next to the file must hold the bytes from before the save.
        QCOMPARE(h.fileBytes(h.fleetPath() + ".bak"), original);
        QVERIFY(!h.dirty());
        QVERIFY(h.dialogs.unexpected.isEmpty());

        // Another program changes one of the edited records: the save asks
        // first, and Cancel writes nothing.
        QVERIFY(typeIntoCell(table, 2, "max_speed", "42000"));
        QVERIFY(typeIntoCell(table, 5, "year", "1945"));
        QByteArray changed = saved;
        // One byte of record 5 is overwritten on disk, as another program would do, while records
        // 2 and 5 hold new edits.
        changed[FleetFile::recordPosition(5) + 8] = char(0x77);
        QVERIFY(DemoFleet::writeFile(h.fleetPath(), changed));
        h.dialogs.answer(QMessageBox::Cancel);
        table->findChild<QAction *>(QStringLiteral("actionTableSave"))->trigger();
        QVERIFY(h.dialogs.texts().join('|').contains("was changed by another program"));
        // Cancel on the question must leave the changed file as it is and keep the edits pending.
        QCOMPARE(h.fileBytes(), changed);
        QVERIFY(h.dirty());
    }

    void closingAsksOnlyInTheRecordWindow()
    {
        WindowHarness h;
        const QByteArray original = h.fileBytes();
        FleetTableWindow *table = openTable(h);
        QVERIFY(typeIntoCell(table, 3, "crew", "4"));
        // Closing the table asks nothing, and the edit stays in the record window's document.
        table->close();
        QVERIFY(h.dialogs.seen.isEmpty());
        QVERIFY(h.dirty());
        h.dialogs.answer(QMessageBox::Ok);
        h.closeWindow();
        QTRY_VERIFY(!h.dialogs.pending());
        QCOMPARE(h.dialogs.seen.first().text, QStringLiteral("Save the changes before closing ?"));
        QVERIFY(!h.window->isVisible());
        // Ok on the record window's question saves, and the single crew edit changes exactly one
        // byte.
        QCOMPARE(differingBytes(original, h.fileBytes()).size(), 1);
    }

    // Random values typed into cells of the table and into the record
    // window's boxes give the same file.
    void tableEditsWriteWhatTheRecordWindowWrites()
    {
        // field names the column in the table and box the record window's control for the same
        // value, so both sides apply one list of edits.
        struct Edit {
            int record;
            QString field;
            QString box;
            QString value;
        };
        QRandomGenerator random(20);
        QList<Edit> edits;
        const int records = int(DemoFleet::planes().size());
        for (int round = 0; round < 16; ++round) {
            // Boxes 15 and 16 stand for crew (Text7) and year (Text8); 0 to 14 name a performance
            // field and its Text3(n) box. Crew values are 0 to 299, years 1930 to 1949, and other
            // values −90000 to 89999.
            const int box = random.bounded(17);
            edits.append({random.bounded(records),
                          box == 15 ? "crew" : box == 16 ? "year" : FieldTable::performanceBox(box).name,
                          box == 15 ? "Text7" : box == 16 ? "Text8" : QStringLiteral("Text3(%1)").arg(box),
                          QString::number(box == 15   ? random.bounded(0, 300)
                                          : box == 16 ? random.bounded(1930, 1950)
                                                      : random.bounded(-90000, 90000))});
        }
        // One window at a time: each harness answers every question it sees.
        QByteArray typedBytes;
        {
            WindowHarness typed;
            for (const Edit &edit : edits) {
                // The typed harness switches records only when needed; if the shown record has
                // edits, the question that appears is answered with Ok first.
                if (typed.window->shownRecord().id() != edit.record) {
                    if (typed.dirty())
                        typed.dialogs.answer(QMessageBox::Ok);
                    typed.chooseRecord(edit.record);
                }
                typed.typeInto(edit.box, edit.value);
            }
            // After Command3 is clicked, the typed harness's file bytes become the reference the
            // table's save must reproduce.
            typed.click("Command3");
            QVERIFY(typed.dialogs.unexpected.isEmpty());
            typedBytes = typed.fileBytes();
        }
        WindowHarness inTable;
        FleetTableWindow *table = openTable(inTable);
        for (const Edit &edit : edits)
            QVERIFY2(typeIntoCell(table, edit.record, edit.field, edit.value), qPrintable(edit.field));
        table->findChild<QAction *>(QStringLiteral("actionTableSave"))->trigger();
        QCOMPARE(inTable.fileBytes(), typedBytes);
        QVERIFY(inTable.dialogs.unexpected.isEmpty());
    }

    // The table shows the file as it is now: another program's change to a
    // record without edits shows at once; one under an edit is noticed, and
    // Reload reads the file again, so a later save keeps the other program's value.
    void anotherProgramsChangeReachesTheTable()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        QVERIFY(typeIntoCell(table, 3, "year", "1947"));
        // Record 8 has no table edit, so the change another program makes to it must appear in the
        // table once the file change is noticed.
        QCOMPARE(kestrix({"set", h.fleetPath() + ":#8", "max_speed=12345", "--no-backup"}).status, 0);
        QTRY_COMPARE(stored(table, 8, "max_speed"), QStringLiteral("12345"));
        QCOMPARE(kestrix({"set", h.fleetPath() + ":#3", "year=1950", "--no-backup"}).status, 0);
        QLabel *notice = table->findChild<QLabel *>(QStringLiteral("statusFileChanged"));
        // Record 3 holds a table edit, so this time the change is only announced by the notice,
        // and the edit stays.
        QTRY_VERIFY(notice && notice->isVisible());
        QCOMPARE(stored(table, 3, "year"), QStringLiteral("1947")); // the edit is not dropped unasked
        h.dialogs.answer(QMessageBox::Ok); // "Reload … Your edits are dropped."
        // Ok confirms that the edits are dropped; Reload then shows the value from disk and leaves
        // the file clean.
        QTest::mouseClick(table->findChild<QPushButton *>(QStringLiteral("reloadFromDisk")), Qt::LeftButton);
        QCOMPARE(stored(table, 3, "year"), QStringLiteral("1950"));
        QVERIFY(!h.dirty());
        QVERIFY(typeIntoCell(table, 5, "year", "1944"));
        table->findChild<QAction *>(QStringLiteral("actionTableSave"))->trigger();
        QVERIFY(h.dialogs.unexpected.isEmpty());
        const QString fleet = h.fleetPath();
        // The later save of record 5 must keep both of the other program's values, for records 3
        // and 8.
        QCOMPARE(kestrix({"show", fleet + ":#3"}).out.contains("\nyear 1950\n"), true);
        QCOMPARE(kestrix({"show", fleet + ":#5"}).out.contains("\nyear 1944\n"), true);
        QCOMPARE(kestrix({"show", fleet + ":#8"}).out.contains("\nmax_speed 12345 "), true);
    }

    // Choosing another aircraft asks about the shown record's edits only;
    // edits made in the table to other records stay, with their undo steps.
    void recordWindowAsksAboutItsOwnRecord()
    {
        WindowHarness h;
        h.chooseRecord(1);
        FleetTableWindow *table = openTable(h);
        QVERIFY(typeIntoCell(table, 4, "year", "1944"));
        QVERIFY(typeIntoCell(table, 6, "crew", "3"));
        h.window->activateWindow();
        // Record 1, the shown record, has no edit of its own, so switching asks nothing even
        // though the table has edited records 4 and 6.
        h.chooseRecord(7); // the shown record has no edit: nothing is asked
        QVERIFY(h.dialogs.seen.isEmpty());
        QCOMPARE(stored(table, 4, "year"), QStringLiteral("1944"));
        h.typeInto("Text8", "1939");
        h.dialogs.answer(QMessageBox::Cancel);
        // Cancel drops only record 7's typed year; the table's edits to records 4 and 6 stay, and
        // the file stays dirty.
        h.chooseRecord(2); // asked about record 7; Cancel drops its edit alone
        QCOMPARE(h.dialogs.seen.size(), 1);
        QCOMPARE(h.dialogs.seen.first().text, QStringLiteral("Save the changes before closing ?"));
        QVERIFY(stored(table, 7, "year") != QStringLiteral("1939"));
        QCOMPARE(stored(table, 4, "year"), QStringLiteral("1944"));
        QCOMPARE(stored(table, 6, "crew"), QStringLiteral("3"));
        QVERIFY(h.dirty());
        // Undo reverts the newest remaining step, record 6's crew, so the table's steps survived
        // the dropped edit.
        h.window->findChild<QAction *>(QStringLiteral("actionUndo"))->trigger();
        QVERIFY(stored(table, 6, "crew") != QStringLiteral("3"));
        // Shown in the record window, a record edited in the table keeps its edit.
        h.chooseRecord(4);
        // Showing record 4 in the record window must load its table edit, not the file's value.
        QCOMPARE(h.box("Text8")->text().trimmed(), QStringLiteral("1944"));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

private:
    // The settings folder lives as long as the test object, so it outlasts every slot that reads
    // or writes settings.
    QTemporaryDir m_settings;
};

// These tests open real windows, so they need a full GUI application.
QTEST_MAIN(FleetTableTest)
#include "test_fleet_table.moc"
