/*
 * Times a whole-fleet edit cycle in the fleet window. Each round builds a CSV that changes every
 * record's max_speed. It then times the import (planning included), its undo, its redo and the
 * table's save action. Last it times a plain write of the file's original bytes to a ".copy"
 * beside it. Every step ends with settle, so the queued layout and paint are counted. The file is
 * read once, before the rounds, so each floor write uses the same bytes.
 */
#include "bench/ManyRecords.h"

#include "apps/fleet-table/FleetTableWindow.h"
#include "bench/WindowDriver.h"
#include "document/CsvImport.h"
#include "document/Document.h"
#include "document/FileSync.h"
#include "files/FleetCsv.h"

#include <QAction>
#include <QFile>

namespace Bench {
namespace {

// The fleet as the CSV export writes it, with every max_speed changed.
FleetCsv::Table editedTable(Document &document, int round)
{
    const FieldTable::Field *speed = FieldTable::find(u"max_speed");
    QByteArray csv = CsvImport::headerLine({speed});
    for (int i = 0; i < document.recordCount(); ++i) {
        FieldTable::RowValues rows = document.values(i);
        // Every round changes every record. A speed of 300 becomes 301 in round 0. After that
        // round's save, round 1 reads 301 and writes 303.
        const qint32 value = FieldTable::int32Value(rows, speed->row) + 1 + round;
        csv += FleetCsv::line({QString::number(i), QString::number(value)});
    }
    return FleetCsv::parse(csv);
}

} // namespace

ManyRecords manyRecords(int repetitions)
{
    ManyRecords m;
    std::unique_ptr<KestrixWindow> window = startWindow(WindowConfig::fleet());
    window->showFleetTable();
    showUntilPainted(window->fleetTable());
    settle();
    Document &document = window->document();
    m.records = document.recordCount();
    QAction *save = window->fleetTable()->findChild<QAction *>(QStringLiteral("actionTableSave"));
    QFile file(document.file().path);
    file.open(QIODevice::ReadOnly);
    const QByteArray whole = file.readAll();
    for (int round = 0; round < repetitions; ++round) {
        const FleetCsv::Table table = editedTable(document, round);
        QElapsedTimer timer;
        timer.start();
        // The plan gets each record's current values and the values of its stored bytes. Building
        // it is part of the import time.
        const CsvImport::Plan plan = CsvImport::plan(
            table, document.recordCount(), [&](int i) { return document.values(i); },
            [&](int i) { return FieldTable::rowValues(document.storedBytes(i)); });
        CsvImport::apply(document, plan, QStringLiteral("Import CSV"));
        settle();
        m.import.push_back(msSince(timer));
        timer.start();
        document.undo();
        settle();
        m.undo.push_back(msSince(timer));
        timer.start();
        // Redo puts the import back, so the save that follows has every record to write.
        document.redo();
        settle();
        m.redo.push_back(msSince(timer));
        timer.start();
        save->trigger();
        settle();
        m.save.push_back(msSince(timer));
        timer.start();
        CautiousAnswers answers;
        // Replace with no backup: the least a whole-file write costs.
        FileSync::writeWhole(document.file().path + QStringLiteral(".copy"), whole, FileSync::Whole::Replace,
                             Backup::Policy::Skip, answers);
        m.floor.push_back(msSince(timer));
    }
    // The document is marked clean before the window goes away with the function's end.
    window->document().clearDirty();
    return m;
}

} // namespace Bench
