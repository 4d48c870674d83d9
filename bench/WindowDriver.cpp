/*
 * Helpers that start the editor window and act on its widgets by object name, with mouse and key
 * events from QTest. A widget that cannot be found by its name ends the process with exit code 2.
 * A changed form therefore stops the bench at once instead of timing clicks that reach nothing.
 */
#include "bench/WindowDriver.h"

#include "bench/Measure.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdio>

namespace Bench {
namespace {

template <typename T>
T *named(QWidget &window, const QString &name)
{
    T *child = window.findChild<T *>(name);
    if (!child) {
        std::fprintf(stderr, "kestrix_bench: the window has no %s\n", qPrintable(name));
        std::exit(2);
    }
    return child;
}

} // namespace

std::unique_ptr<KestrixWindow> startWindow(const WindowConfig &config)
{
    auto window = std::make_unique<KestrixWindow>(config);
    if (!window->startUp()) {
        std::fprintf(stderr, "kestrix_bench: the window could not start\n");
        std::exit(2);
    }
    // A fixed size means every run lays out and paints the same area.
    window->resize(1280, 800);
    showUntilPainted(window.get());
    return window;
}

QAbstractItemView *aircraftList(KestrixWindow &window)
{
    return named<QAbstractItemView>(window, QStringLiteral("List1"));
}

int rowCount(QAbstractItemView *view)
{
    return view->model()->rowCount();
}

QPoint bringIntoSight(QAbstractItemView *view, int row)
{
    // Uses column 0 of the row. The centre of its visual rect is the point where a click selects
    // the row.
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    settle();
    return view->visualRect(index).center();
}

void clickAt(QAbstractItemView *view, QPoint at)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

void loadRecord(KestrixWindow &window, int row)
{
    // Unsaved edits are dropped before the click, so loading another record raises no question
    // that would block it.
    window.document().clearDirty();
    QAbstractItemView *list = aircraftList(window);
    clickAt(list, bringIntoSight(list, row));
    settle();
}

void clickGunGroup(KestrixWindow &window, int group)
{
    auto *button = named<QRadioButton>(window, QStringLiteral("Option4(%1)").arg(group));
    // The click lands 6 pixels from the button's left edge, halfway down.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void clickSave(KestrixWindow &window)
{
    QTest::mouseClick(named<QPushButton>(window, QStringLiteral("Command3")), Qt::LeftButton);
}

QLineEdit *performanceBox(KestrixWindow &window, int i)
{
    auto *box = named<QLineEdit>(window, QStringLiteral("Text3(%1)").arg(i));
    box->setFocus();
    // end(false) puts the cursor after the last character without selecting, so the next key typed
    // is appended.
    box->end(false);
    settle();
    return box;
}

QAction *undoAction(KestrixWindow &window)
{
    auto *action = window.findChild<QAction *>(QStringLiteral("actionUndo"));
    if (!action) {
        std::fprintf(stderr, "kestrix_bench: the window has no actionUndo\n");
        std::exit(2);
    }
    return action;
}

} // namespace Bench
