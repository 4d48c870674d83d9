#pragma once
// Cells to and from the clipboard as spreadsheets copy them: rows of
// tab-separated values. A copy holds the selected cells of the columns
// shown; a paste fills the columns shown from the current cell, and never
// a field outside the block pasted.
#include "apps/fleet-table/FleetTableModel.h"

#include <QList>
#include <QStringList>

class TableSelection;

namespace CellBlock {

// A clipboard text as rows of cells.
QList<QStringList> parse(QString text);

// The selected cells as text: one line a row with a selected cell, one
// cell a column; a cell not selected stays empty. Each record is decoded
// once, not once a cell.
QString copyText(const FleetTableModel &model, const TableSelection &selection);

struct Paste {
    QList<FleetTableModel::Entry> entries;
    QString refusal; // why nothing may be pasted; empty when the entries may be applied
};

// What a paste writes. current is the current cell (row, column; -1 for
// none); shown the columns shown, in the order shown. One value with
// several cells selected goes into each of them; a block goes from the
// current cell rightwards and downwards through the shown columns. The
// index column takes no value: a block's cell that lands there is skipped.
Paste plan(const FleetTableModel &model, const QList<QStringList> &block, int currentRow, int currentColumn,
           const QList<int> &shown, const TableSelection &selection);

} // namespace CellBlock
