#pragma once
// The cells of a table's selection, read from its ranges rather than cell
// by cell: a whole fleet selected is one range, not millions of indexes,
// and a cell's test is one bit, not a search through a list.
#include <QBitArray>
#include <QHash>
#include <QItemSelection>
#include <QList>

class TableSelection
{
public:
    // The selected cells of the given columns (the others do not count:
    // the hidden ones, say), kept in the order given.
    TableSelection(const QItemSelection &selection, const QList<int> &columns);

    // The rows with a selected cell in the columns given, ascending, each once.
    const QList<int> &rows() const { return m_rows; }
    // The columns given that have a selected cell, in the order given.
    const QList<int> &columns() const { return m_columns; }
    bool contains(int row, int column) const;
    qsizetype cellCount() const { return m_cells.count(true); }

    // How many rows have a selected cell in any column, counted no further
    // than limit + 1: enough to tell "two to eight" without walking them all.
    static int rowCount(const QItemSelection &selection, int limit);

private:
    QList<int> m_rows;
    QList<int> m_columns;
    QHash<int, int> m_rowAt;    // row -> its place in m_rows
    QHash<int, int> m_columnAt; // column -> its place in m_columns
    QBitArray m_cells;          // rows() x columns(), row by row
};
