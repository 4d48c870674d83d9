#include "bench/ProblemsBench.h"

#include "apps/fleet-table/FleetProblems.h"
#include "apps/fleet-table/FleetTableModel.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "apps/fleet-table/ProblemsModel.h"
#include "apps/fleet-table/ProblemsPanel.h"
#include "bench/WindowDriver.h"

#include <QRandomGenerator>

namespace Bench {

ProblemsTimings problemsTimings(int repetitions)
{
    ProblemsTimings t;
    std::unique_ptr<KestrixWindow> window = startWindow(WindowConfig::fleet());
    settle();
    QElapsedTimer timer;
    timer.start();
    window->showFleetTable();
    FleetTableWindow *table = window->fleetTable();
    auto *panel = table->findChild<ProblemsPanel *>(QStringLiteral("ProblemsPanel"));
    panel->show(); // whatever the user's settings say
    showUntilPainted(table);
    settle();
    t.open.push_back(msSince(timer));
    t.problems = panel->model()->rowCount();

    FleetTableModel *model = table->model();
    const int stall = FleetTableModel::columnOf(QStringLiteral("stall_speed"));
    const int code = FleetTableModel::columnOf(QStringLiteral("code"));
    const QString sharedCode = model->index(model->rowOf(0), code).data(Qt::EditRole).toString();
    // A stall speed above any max speed and back: the record gains a
    // speed-order problem, then loses it, so the panel inserts or removes a row.
    const auto stallEdits = [&](Timing &timing) {
        QRandomGenerator random(7);
        for (int i = 0; i < repetitions * 2; ++i) {
            const int record = random.bounded(model->recordCount());
            const QString was = model->index(model->rowOf(record), stall).data(Qt::EditRole).toString();
            timed(timing, [&] { model->apply({{record, stall, QStringLiteral("99999")}}, {}); });
            timed(timing, [&] { model->apply({{record, stall, was}}, {}); });
        }
    };
    stallEdits(t.edit);
    QRandomGenerator random(11);
    for (int i = 0; i < repetitions * 2; ++i) {
        const int record = random.bounded(model->recordCount());
        timed(t.codeEdit, [&] { model->apply({{record, code, sharedCode}}, {}); });
    }
    // Every record's stall speed at once (a column pasted): a problem for
    // each, then taken back by undo.
    const auto wholeColumn = [&](Timing &timing) {
        QList<FleetTableModel::Entry> column;
        for (int record = 0; record < model->recordCount(); ++record)
            column.append({record, stall, QStringLiteral("99999")});
        timed(timing, [&] { model->apply(column, QStringLiteral("Paste")); });
        t.wholeColumnRows = std::max(t.wholeColumnRows, panel->model()->rowCount());
        timed(timing, [&] { window->document().undo(); });
    };
    wholeColumn(t.wholeColumn);
    // The floor: the table alone, the check no longer told of edits.
    QObject::disconnect(&window->document(), nullptr, panel->problems(), nullptr);
    stallEdits(t.floor);
    wholeColumn(t.wholeColumnFloor);
    window->document().clearDirty();
    return t;
}

} // namespace Bench
