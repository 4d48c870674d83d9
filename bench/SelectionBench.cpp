/*
 * Drives the fleet table window through its large-selection actions and times each against a floor
 * measured in the same run. It types kOrQuery into the filter, decodes every field of every record
 * without the view, copies and compares the whole fleet through shortcuts, encodes a +1 on the max
 * speed column without the document, and applies +=1 to that column through the cell editor. All
 * stages share one window, with the filter cleared and the view refocused between them. The
 * document is marked clean at the end so the window closes without a question.
 */
#include "bench/SelectionBench.h"

#include "apps/fleet-table/FleetTableModel.h"
#include "apps/fleet-table/FleetTableView.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "bench/WindowDriver.h"
#include "document/Document.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace Bench {

const QString kOrQuery = QStringLiteral("max_speed > 600kph or code ~ /^B/ or german and bomber");

namespace {

// Closes the message box an action opens, as soon as it shows; counts the boxes closed.
void closeTheBoxToCome(int &closed)
{
    // A zero-delay timer fires inside the event loop that the modal box runs, so the keyClick that
    // opened the box can return once it is closed. If no modal widget is active when the timer
    // fires, nothing is closed and nothing is counted.
    QTimer::singleShot(0, [&closed] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->done(QMessageBox::Ok);
            ++closed;
        }
    });
}

} // namespace

SelectionTimings selectionTimings(int repetitions)
{
    SelectionTimings t;
    std::unique_ptr<KestrixWindow> window = startWindow(WindowConfig::fleet());
    window->showFleetTable();
    FleetTableWindow *table = window->fleetTable();
    showUntilPainted(table);
    table->activateWindow(); // offscreen, no window manager does it: shortcuts need it
    FleetTableView *view = table->view();
    FleetTableModel *model = table->model();
    // Every column is shown, so the copy and the decoding floor cover the same fields.
    for (int column = 0; column < model->columnCount(); ++column)
        view->setColumnHidden(column, false);
    settle();

    auto *filter = table->findChild<QLineEdit *>(QStringLiteral("FleetFilter"));
    // The query is typed twice and both passes are recorded. Clearing and settling first keeps the
    // previous pass's filtering out of the first keystroke's time.
    for (int i = 0; i < 2; ++i) {
        filter->clear();
        settle();
        for (QChar c : kOrQuery)
            timed(t.keystroke, [&] { QTest::keyClick(filter, c.toLatin1()); });
        // Sent outside the timing, so the next clear reaches the filter and not a completer popup.
        QTest::keyClick(filter, Qt::Key_Escape); // the completer's list, if shown
    }
    filter->clear();
    settle();

    // This is the floor for the copy: the text of every field of every record, in the order
    // fieldsCodeFirst gives, with no view or clipboard involved. copiedBytes holds this length
    // only until the clipboard's length replaces it after the copies.
    const int records = model->recordCount();
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        qsizetype length = 0;
        for (int record = 0; record < records; ++record) {
            const FieldTable::RowValues rows = model->values(record);
            for (const FieldTable::Field *field : FieldTable::fieldsCodeFirst())
                length += FieldTable::decode(*field, rows).size();
        }
        t.decode.push_back(msSince(timer));
        t.copiedBytes = length;
    }

    view->setFocus();
    view->setCurrentIndex(model->index(0, FleetTableModel::kCodeColumn));
    int refused = 0;
    for (int i = 0; i < repetitions; ++i) {
        // Ctrl+A is sent and settled outside the timing, so t.copy covers only the copy shortcut.
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        settle();
        timed(t.copy, [&] { QTest::keySequence(view, QKeySequence::Copy); });
        table->activateWindow(); // again: offscreen, no window is active after a modal box
        (void)QTest::qWaitForWindowActive(table, 1000);
        // Armed just before Ctrl+D so that the refusal box it opens is closed and counted. refused
        // should then equal repetitions, and any other count is reported after the loop.
        closeTheBoxToCome(refused);
        timed(t.compare, [&] { QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier); });
    }
    if (refused != repetitions)
        std::fprintf(stderr, "kestrix_bench: Ctrl+D refused %d of %d times\n", refused, repetitions);
    t.copiedBytes = QApplication::clipboard()->text().size();

    const int speed = FleetTableModel::columnOf(QStringLiteral("max_speed"));
    const FieldTable::Field &field = *FleetTableModel::fieldOf(speed);
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        int converted = 0;
        for (int record = 0; record < records; ++record) {
            const FieldTable::RowValues rows = model->values(record);
            // Each record's max speed plus one is encoded back through the field, which is the
            // conversion +=1 needs. Nothing is written to the model or the document.
            const double own = *FleetQuery::number(field, rows);
            converted += FieldTable::encode(field, QString::number(own + 1), rows).ok();
        }
        t.encode.push_back(msSince(timer));
    }
    // This runs at most five times. Each run selects the whole max speed column, opens the editor
    // on row 0 with F2 and applies +=1 with Ctrl+Enter. The change is then undone, so every run
    // starts from the same values.
    for (int i = 0; i < std::min(repetitions, 5); ++i) {
        view->setCurrentIndex(model->index(0, speed));
        view->selectionModel()->select(QItemSelection(model->index(0, speed), model->index(model->rowCount() - 1, speed)),
                                       QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(view, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(model->index(0, speed)));
        if (!editor) {
            std::fprintf(stderr, "kestrix_bench: no cell editor\n");
            break;
        }
        editor->setText(QStringLiteral("+=1"));
        timed(t.relative, [&] { QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier); });
        // A document with nothing to undo means the keystroke changed no cell, so the time does
        // not describe the column edit.
        if (!window->document().canUndo())
            std::fprintf(stderr, "kestrix_bench: the column was not changed\n");
        window->document().undo();
        settle();
    }
    window->document().clearDirty();
    return t;
}

} // namespace Bench
