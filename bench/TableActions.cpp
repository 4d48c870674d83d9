/*
 * Times the fleet table on the current folder's fleet as a user meets it: opening it, sorting on a
 * header, filter keystrokes, page scrolling and cell edits, all through simulated input. A window
 * is started afresh for each opening, and only the last one is kept for the actions that follow.
 */
#include "bench/TableActions.h"

#include "apps/fleet-table/FleetTableView.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "bench/WindowDriver.h"
#include "apps/fleet-table/FleetTableModel.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace Bench {

TableActions tableActions(int repetitions)
{
    TableActions a;
    std::unique_ptr<KestrixWindow> window;
    // Peak memory is read on the first pass only, once before the table opens and once after. The
    // difference between the two readings is what the table added.
    for (int i = 0; i < repetitions; ++i) {
        window = startWindow(WindowConfig::fleet());
        settle();
        if (i == 0)
            a.withoutKb = peakRssKb();
        QElapsedTimer timer;
        timer.start();
        window->showFleetTable();
        showUntilPainted(window->fleetTable());
        settle();
        a.open.push_back(msSince(timer));
        if (i == 0)
            a.openedKb = peakRssKb();
        // Every window except the last is destroyed, so the next opening starts from a new window
        // and the last stays for the actions.
        if (i + 1 < repetitions)
            window.reset();
    }
    FleetTableWindow *table = window->fleetTable();
    FleetTableView *view = table->view();
    QHeaderView *header = view->horizontalHeader();
    const int speed = FleetTableModel::columnOf(QStringLiteral("max_speed"));
    view->scrollTo(table->model()->index(0, speed));
    settle();
    // Six pixels inside the section's left edge and halfway down the header lands on the Max speed
    // section whatever its width.
    const QPoint at(header->sectionViewportPosition(speed) + 6, header->height() / 2);
    for (int i = 0; i < repetitions; ++i)
        timed(a.sort, [&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at); });

    auto *filter = table->findChild<QLineEdit *>(QStringLiteral("FleetFilter"));
    for (int i = 0; i < 2; ++i) {
        filter->clear();
        settle();
        // The query is typed twice and both passes go into a.keystroke; the filter is cleared and
        // settled between passes and after.
        for (QChar c : QStringLiteral("german fighter max_speed>40000"))
            timed(a.keystroke, [&] { QTest::keyClick(filter, c.toLatin1()); });
    }
    filter->clear();
    settle();

    view->setFocus();
    view->setCurrentIndex(table->model()->index(0, speed));
    for (int i = 0; i < repetitions * 2; ++i)
        timed(a.page, [&] { QTest::keyClick(view, Qt::Key_PageDown); });

    // Each edit goes to the row that paging left current. The value 40000 + i is different each
    // time, so every Enter changes the cell.
    for (int i = 0; i < repetitions; ++i) {
        const QModelIndex cell = table->model()->index(view->currentIndex().row(), speed);
        view->setCurrentIndex(cell);
        QTest::keyClick(view, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
        if (!editor) {
            std::fprintf(stderr, "kestrix_bench: no cell editor\n");
            break;
        }
        editor->setText(QString::number(40000 + i));
        timed(a.edit, [&] { QTest::keyClick(editor, Qt::Key_Return); });
    }
    // Marking the document clean lets the window close without asking about unsaved edits.
    window->document().clearDirty();
    return a;
}

} // namespace Bench
