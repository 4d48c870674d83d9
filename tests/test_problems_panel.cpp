// The live check in the windows: the fleet table's Problems panel, its marks
// and fixes, and the record window's problem line, driven as a user drives
// them; and the panel against kestrix check on random fleets.
#include "CliRun.h"
#include "WindowHarness.h"
#include "SinglePlaneFiles.h"

#include "apps/fleet-table/FleetTableModel.h"
#include "apps/fleet-table/FleetTableView.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "apps/fleet-table/ProblemsModel.h"
#include "apps/fleet-table/ProblemsPanel.h"
#include "cli/CodeEscapes.h"
#include "files/FleetFile.h"

#include <QAction>
#include <QRandomGenerator>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>

namespace {

// The action belongs to the record window. Processing events lets whatever the trigger posted run
// before the table window is looked up by its object name.
FleetTableWindow *openTable(WindowHarness &h)
{
    h.window->findChild<QAction *>(QStringLiteral("actionFleetTable"))->trigger();
    QApplication::processEvents();
    return h.window->findChild<FleetTableWindow *>(QStringLiteral("FleetTableWindow"));
}

ProblemsPanel *panelOf(FleetTableWindow *table)
{
    return table->findChild<ProblemsPanel *>(QStringLiteral("ProblemsPanel"));
}

// A cell typed into and committed with Enter, as a user edits the table.
void typeIntoCell(FleetTableWindow *table, int record, const QString &field, const QString &text)
{
    // Scrolling first keeps the cell on screen. Selecting all makes the typed text replace the old
    // value instead of adding to it. Return commits the edit, and the final processEvents lets the
    // panel and the marks follow the commit before the caller checks them.
    FleetTableView *view = table->view();
    const QModelIndex cell = table->model()->index(table->model()->rowOf(record), FleetTableModel::columnOf(field));
    view->scrollTo(cell);
    view->setCurrentIndex(cell);
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// The panel's rows as kestrix check prints them: index, code, severity, rule, field, message.
QStringList panelLines(ProblemsPanel *panel)
{
    // Every column is read through kCheckTextRole and joined with tabs, so each line can be
    // compared whole with a line of kestrix check.
    const ProblemsModel *model = panel->model();
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < ProblemsModel::ColumnCount; ++column)
            cells << model->index(row, column).data(ProblemsModel::kCheckTextRole).toString();
        lines << cells.join(u'\t');
    }
    return lines;
}

QString problemsCount(FleetTableWindow *table)
{
    return table->findChild<QToolButton *>(QStringLiteral("ProblemsCount"))->text();
}

// A record counts as marked when its index cell carries a decoration. A record hidden by a filter
// gets row -1, hence an invalid index and no decoration, so it reads as unmarked.
bool marked(FleetTableWindow *table, int record)
{
    const QModelIndex index = table->model()->index(table->model()->rowOf(record), FleetTableModel::kIndexColumn);
    return !index.data(Qt::DecorationRole).isNull();
}

int flagByte(const Document &document, int record)
{
    // values is indexed from 0 while rows count from 1, hence the -1.
    return int(document.values(record)[Record::kFlagRow1 - 1]);
}

// The change is made to the plane descriptions before their bytes are built, so fields stay
// consistent with each other. The records are not cut to the known length.
QList<QByteArray> demoWith(const std::function<void(QList<DemoFleet::Plane> &)> &change)
{
    QList<DemoFleet::Plane> planes = DemoFleet::planes();
    change(planes);
    QList<QByteArray> records;
    for (const DemoFleet::Plane &plane : planes)
        records.append(DemoFleet::recordBytes(plane));
    return records;
}

// Demo records with random bytes changed and codes from a small pool, some shared.
QByteArray randomFleet(QRandomGenerator &random)
{
    // SP1A appears twice so drawn codes collide more often. The tab and the NUL test the escaping
    // of codes. QByteArray(ptr, 4) takes exactly four bytes, so the NUL inside "Q\0RS" is kept.
    static const char *const kCodes[] = {"SP1A", "SP1A", "X\tYZ", "    ", "P51D", "Q\0RS"};
    const QList<DemoFleet::Plane> planes = DemoFleet::planes();
    QList<QByteArray> records;
    // Each fleet has 1 to 40 records, each with 0 to 3 random bytes changed. One record in three
    // gets a code from the pool.
    for (int i = 1 + random.bounded(40); i > 0; --i) {
        QByteArray record = DemoFleet::recordBytes(planes[random.bounded(int(planes.size()))]);
        for (int changes = random.bounded(4); changes > 0; --changes)
            record[random.bounded(Record::kKnownLength)] = char(random.bounded(256));
        if (random.bounded(3) == 0)
            record.replace(Record::kCodeOffset, 4, QByteArray(kCodes[random.bounded(6)], 4));
        records.append(record);
    }
    // Now and then cut short, but never so short that the window asks whether it is a fleet.
    const int promised = random.bounded(4) == 0 ? int(records.size()) + random.bounded(2) : -1;
    return DemoFleet::fleetBytes(records, promised);
}

// kestrix check's lines with the codes unescaped, as the panel shows them.
QStringList checkLines(const QString &path)
{
    // The second column of check's output is the escaped code. A code that fails to unescape
    // becomes "?", which no panel line shows, so the comparison fails instead of passing silently.
    // Skipping empty parts drops the final empty line.
    const CliResult result = kestrix({QStringLiteral("check"), path});
    QStringList lines;
    for (const QString &line : result.out.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList cells = line.split(u'\t');
        cells[1] = Cli::unescapeCode(cells[1]).value_or(QStringLiteral("?"));
        lines << cells.join(u'\t');
    }
    return lines;
}

} // namespace

class ProblemsPanelTest : public QObject
{
    Q_OBJECT
private slots:
    // Settings of both formats go to a temporary folder. This way the dock state stored in
    // theDocksStateIsRemembered neither reads nor changes the user's own settings.
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    void followsAnEditItsUndoAndRedo()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        ProblemsPanel *panel = panelOf(table);
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->model()->rowCount(), 0); // the demo fleet checks clean
        QCOMPARE(problemsCount(table), QStringLiteral("No problems"));

        // The edit role gives the raw number, so one more than it puts stall speed just above max
        // speed and raises a single speed-order warning.
        const int maxSpeed = table->model()->index(table->model()->rowOf(3), FleetTableModel::columnOf("max_speed"))
                                 .data(Qt::EditRole).toInt();
        typeIntoCell(table, 3, "stall_speed", QString::number(maxSpeed + 1));
        QCOMPARE(panelLines(panel).size(), 1);
        QVERIFY(panelLines(panel).first().startsWith(QStringLiteral("3\t")));
        QCOMPARE(panel->model()->index(0, ProblemsModel::RuleColumn).data().toString(), QStringLiteral("speed-order"));
        QCOMPARE(problemsCount(table), QStringLiteral("0 errors, 1 warning"));
        QVERIFY(marked(table, 3));
        QVERIFY(!marked(table, 4));

        QAction *undo = table->findChild<QAction *>(QStringLiteral("actionUndo"));
        // Undo clears both the panel row and the mark, and redo brings the row back, so the panel
        // follows the undo stack as well as direct edits.
        undo->trigger();
        QCOMPARE(panel->model()->rowCount(), 0);
        QVERIFY(!marked(table, 3));
        QCOMPARE(problemsCount(table), QStringLiteral("No problems"));
        table->findChild<QAction *>(QStringLiteral("actionRedo"))->trigger();
        QCOMPARE(panel->model()->rowCount(), 1);

        // A code made the same as another's: both records have the problem,
        // and both lose it when it is undone.
        const QString code0 = table->model()->index(table->model()->rowOf(0), FleetTableModel::kCodeColumn)
                                  .data(Qt::EditRole).toString();
        // Record 5 takes record 0's code, so both records get a duplicate-code row and a mark. One
        // undo removes both.
        typeIntoCell(table, 5, "code", code0);
        QCOMPARE(panelLines(panel).filter(QStringLiteral("duplicate-code")).size(), 2);
        QVERIFY(marked(table, 0) && marked(table, 5));
        undo->trigger();
        QCOMPARE(panelLines(panel).filter(QStringLiteral("duplicate-code")).size(), 0);
        QVERIFY(!marked(table, 0));
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    void activatingAProblemSelectsItsCellAndClearsAHidingFilter()
    {
        WindowHarness h(DemoFleet::fleetBytes(demoWith([](QList<DemoFleet::Plane> &planes) {
            // performance[2] above performance[3] is the one problem in this fleet.
            planes[6].performance[2] = planes[6].performance[3] + 10; // corner speed above max speed
        })));
        FleetTableWindow *table = openTable(h);
        ProblemsPanel *panel = panelOf(table);
        QCOMPARE(panel->model()->rowCount(), 1);
        const QString otherCode = table->model()->index(0, FleetTableModel::kCodeColumn).data(Qt::EditRole).toString();
        // The filter keeps only rows with record 0's code, so record 6 drops out of the table
        // (rowOf gives -1). The column with the problem is hidden too.
        table->findChild<QLineEdit *>(QStringLiteral("FleetFilter"))->setText(QStringLiteral("code = ") + otherCode);
        QCOMPARE(table->model()->rowOf(6), -1);
        const int column = FleetTableModel::columnOf("corner_speed");
        table->view()->setColumnHidden(column, true);

        QTreeView *list = panel->list();
        list->setFocus();
        list->setCurrentIndex(panel->model()->index(0, 0));
        // Activating the problem must clear the filter, show the column and select the cell, and
        // the status bar must say that the filter went.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(table->findChild<QLineEdit *>(QStringLiteral("FleetFilter"))->text(), QString());
        QCOMPARE(table->view()->currentIndex(), table->model()->index(table->model()->rowOf(6), column));
        QVERIFY(!table->view()->isColumnHidden(column));
        QVERIFY(table->statusBar()->currentMessage().contains(QStringLiteral("filter")));
    }

    void aFixAndAFixOfEveryProblemOfItsKindAreOneUndoStepEach()
    {
        WindowHarness h(DemoFleet::fleetBytes(demoWith([](QList<DemoFleet::Plane> &planes) {
            // Three records with both engine bits set and one with gun group count 7 give the four
            // errors counted below.
            for (int k : {3, 7, 9})
                planes[k].flags[0] |= 16 | 32; // twin and four engined
            planes[4].gunGroupCount = 7;
        })));
        const QByteArray original = h.fileBytes();
        FleetTableWindow *table = openTable(h);
        ProblemsPanel *panel = panelOf(table);
        Document &document = h.window->document();
        QCOMPARE(problemsCount(table), QStringLiteral("4 errors, 0 warnings"));
        const int before = flagByte(document, 7);

        QTreeView *list = panel->list();
        list->setCurrentIndex(panel->model()->index(panel->model()->firstRowOf(7), 0));
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("ProblemFix")), Qt::LeftButton);
        // The fix clears bit 32 and keeps bit 16. After one undo nothing is left to undo, so the
        // fix was a single step.
        QCOMPARE(flagByte(document, 7), before & ~32); // four engined goes, as the load drops it
        QCOMPARE(panel->model()->firstRowOf(7), -1);
        QCOMPARE(document.undoName(), QStringLiteral("Fix flag-pair"));
        document.undo();
        QCOMPARE(flagByte(document, 7), before);
        QVERIFY(!document.canUndo());

        list->setCurrentIndex(panel->model()->index(panel->model()->firstRowOf(3), 0));
        // Fix All, started from record 3's problem, fixes all three flag-pair errors. Only the
        // gun-group error remains, and a single undo brings all three back.
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("ProblemFixAll")), Qt::LeftButton);
        QCOMPARE(problemsCount(table), QStringLiteral("1 error, 0 warnings"));
        document.undo();
        QCOMPARE(problemsCount(table), QStringLiteral("4 errors, 0 warnings"));
        QVERIFY(!document.canUndo());
        document.redo();

        list->setCurrentIndex(panel->model()->index(panel->model()->firstRowOf(4), 0));
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("ProblemFix")), Qt::LeftButton);
        QCOMPARE(problemsCount(table), QStringLiteral("No problems"));

        // Saved, the fixes change the three flag bytes and the one count, nothing else.
        table->findChild<QAction *>(QStringLiteral("actionTableSave"))->trigger();
        const QByteArray saved = h.fileBytes();
        QList<qint64> changed;
        for (qint64 at = 0; at < saved.size(); ++at)
            if (saved[at] != original[at])
                changed << at;
        // A byte's file position is the record's start plus its row minus one. The saved file may
        // differ from the original in just four bytes, and the gun group count returns to the demo
        // plane's own value.
        const auto at = [](int record, int row) { return FleetFile::recordPosition(record) + row - 1; };
        QCOMPARE(changed, (QList<qint64>{at(3, Record::kFlagRow1), at(4, Record::kGunGroupCountRow),
                                         at(7, Record::kFlagRow1), at(9, Record::kFlagRow1)}));
        QCOMPARE(int(quint8(saved[at(4, Record::kGunGroupCountRow)])), DemoFleet::planes()[4].gunGroupCount);
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

    void aStepOverManyRecordsKeepsTheSelectedProblem()
    {
        QList<QByteArray> records;
        // The codes 1000 to 1149 are all distinct, so the only error is record 120's flag pair.
        for (int k = 0; k < 150; ++k) {
            records += demoRecords().at(k % demoRecords().size());
            records.last().replace(Record::kCodeOffset, 4, QByteArray::number(1000 + k));
        }
        setRow(records[120], Record::kFlagRow1, 16 | 32);
        WindowHarness h(DemoFleet::fleetBytes(records));
        FleetTableWindow *table = openTable(h);
        ProblemsPanel *panel = panelOf(table);
        panel->list()->setCurrentIndex(panel->model()->index(panel->model()->firstRowOf(120), 0));

        // A stall speed pasted into 100 records is listed afresh, not row by row.
        QList<FleetTableModel::Entry> column;
        for (int record = 0; record < 100; ++record)
            column.append({record, FleetTableModel::columnOf("stall_speed"), QStringLiteral("99999")});
        QCOMPARE(table->model()->apply(column, QStringLiteral("Paste")), QString());
        // The paste gives 100 speed-order warnings plus the one flag-pair error. The current row
        // must still point at record 120's flag-pair problem after the list is rebuilt.
        QCOMPARE(panel->model()->rowCount(), 101);
        QCOMPARE(panel->model()->recordAt(panel->list()->currentIndex().row()), 120);
        QCOMPARE(panel->model()->problemAt(panel->list()->currentIndex().row()).rule, Check::RuleId::FlagPair);
        h.window->document().undo();
        QCOMPARE(panel->model()->rowCount(), 1);
        QCOMPARE(problemsCount(table), QStringLiteral("1 error, 0 warnings"));
    }

    void theDocksStateIsRemembered()
    {
        {
            // The first harness is destroyed at the end of the inner scope, before the second is
            // made, so the second window has to find the panel hidden from what the first one
            // left.
            WindowHarness h;
            FleetTableWindow *table = openTable(h);
            QAction *toggle = table->findChild<QAction *>(QStringLiteral("actionProblems"));
            QCOMPARE(toggle->shortcut(), QKeySequence(Qt::Key_F8));
            toggle->trigger();
            QVERIFY(!panelOf(table)->isVisible());
        }
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        QVERIFY(!panelOf(table)->isVisible());
        table->findChild<QAction *>(QStringLiteral("actionProblems"))->trigger();
        QVERIFY(panelOf(table)->isVisible());
    }

    void theRecordWindowNamesTheShownRecordsProblems()
    {
        const QList<QByteArray> records = demoWith([](QList<DemoFleet::Plane> &planes) {
            // Stall speed at max speed, three crew without the multi-crew flag, and record 0's
            // code give record 2 three problems, listed in the order the status shows them.
            planes[2].performance[0] = planes[2].performance[3]; // stall speed at max speed
            planes[2].crew = 3;
            planes[2].flags[3] &= ~2; // not multi crewed
            planes[2].code = planes[0].code;
        });
        WindowHarness h(DemoFleet::fleetBytes(records));
        QLabel *status = h.label(QStringLiteral("statusProblems"));
        h.chooseRecord(2);
        QCOMPARE(status->text(), QStringLiteral("3 problems: duplicate-code, speed-order, crew-flag"));
        QVERIFY(status->toolTip().contains(QStringLiteral("Record 0 has the same code")));
        // A value of 100 typed into Text3(0) removes the speed-order problem and leaves the other
        // two.
        h.typeInto(QStringLiteral("Text3(0)"), QStringLiteral("100"));
        QCOMPARE(status->text(), QStringLiteral("2 problems: duplicate-code, crew-flag"));
        h.chooseRecord(1);
        QCOMPARE(status->text(), QStringLiteral("No problems"));

        // A code changed in the table makes the shown record's a duplicate.
        FleetTableWindow *table = openTable(h);
        // Record 3 takes the text of List1's entry 1 as its code. The shown record 1 then reports
        // duplicate-code, so the record window follows edits made in the table.
        typeIntoCell(table, 3, "code", h.listText(QStringLiteral("List1"), 1));
        QCOMPARE(status->text(), QStringLiteral("1 problem: duplicate-code"));
        h.window->document().undo();
        QCOMPARE(status->text(), QStringLiteral("No problems"));

        // Kestrix 2010Z3: its one record.
        SinglePlaneHarness z3;
        QByteArray record = planeRecord(5, 7);
        // A gun group count of 9 in the single record gives a gun-groups problem.
        setRow(record, Record::kGunGroupCountRow, 9);
        z3.open(z3.write(QStringLiteral("PLANE07.DAT"), singlePlaneFile(record)));
        QCOMPARE(z3.label(QStringLiteral("statusProblems"))->text(), QStringLiteral("1 problem: gun-groups"));
    }

    void thePanelListsWhatKestrixCheckFindsOnRandomFleets()
    {
        // The fixed seed makes the 12 fleets repeat. The panel must match check on the file as it
        // was opened.
        QRandomGenerator random(20261209);
        qsizetype found = 0;
        for (int round = 0; round < 12; ++round) {
            const QByteArray fleet = randomFleet(random);
            WindowHarness h(fleet);
            QVERIFY(h.startedUp);
            FleetTableWindow *table = openTable(h);
            ProblemsPanel *panel = panelOf(table);
            QCOMPARE(panelLines(panel), checkLines(h.fleetPath()));
            found += panel->model()->rowCount();

            // Random edits, their undo and a save: the panel still lists what
            // kestrix check finds in the file written.
            static const QStringList kFields{"code", "max_speed", "stall_speed", "crew", "four_engined",
                                             "gun_group_count", "german", "british", "view_close"};
            static const QStringList kValues{"SP1A", "P51D", "0", "3", "true", "false", "7", "-5", "90000"};
            const int count = table->model()->recordCount();
            for (int edit = 0; edit < 8; ++edit) {
                const int record = random.bounded(count);
                // The result of apply is not checked. Values a field may not take, such as "true"
                // for code or "-5" for crew, only need to leave the panel and the file in step. A
                // quarter of the edits are undone.
                table->model()->apply({{record, FleetTableModel::columnOf(kFields[random.bounded(kFields.size())]),
                                        kValues[random.bounded(kValues.size())]}},
                                      {});
                if (random.bounded(4) == 0)
                    h.window->document().undo();
            }
            // What the edits left, kept row by row, is what a check of the saved file finds.
            const QStringList live = panelLines(panel);
            // The save happens only when something changed, because otherwise the file on disk
            // already matches what the panel shows.
            if (!h.window->document().changedRecords().isEmpty())
                table->findChild<QAction *>(QStringLiteral("actionTableSave"))->trigger();
            QCOMPARE(live, checkLines(h.fleetPath()));
            // Saving must not change the panel's lines.
            QCOMPARE(panelLines(panel), live);
        }
        // Across all rounds there must be more than 40 problems, so that matching lists show real
        // agreement and not just two empty lists.
        QVERIFY2(found > 40, "the random fleets have problems to compare");
    }

private:
    QTemporaryDir m_settings;
};

QTEST_MAIN(ProblemsPanelTest)
#include "test_problems_panel.moc"
