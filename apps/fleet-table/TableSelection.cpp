/*
 * Describes a selection by its ranges rather than by its cells. The constructor finds how far the
 * ranges reach, then which of the given columns they touch and which rows hold such a cell. It
 * maps each kept row and column to its place and sets one bit per selected cell in a row-by-row
 * grid. contains() looks up both places and tests that bit. rowCount() works on its own: it sorts
 * the row spans and counts the rows they cover.
 */
#include "apps/fleet-table/TableSelection.h"

#include <algorithm>

TableSelection::TableSelection(const QItemSelection &selection, const QList<int> &columns)
{
    int lastRow = -1;
    int lastColumn = -1;
    for (const QItemSelectionRange &range : selection) {
        lastRow = std::max(lastRow, range.bottom());
        lastColumn = std::max(lastColumn, range.right());
    }
    // An empty selection leaves every list and the grid empty, so contains() returns false for any
    // cell.
    if (lastRow < 0)
        return;
    // Which of the columns have a cell in some range, and which rows have
    // one in those columns.
    QBitArray given(lastColumn + 1);
    for (int column : columns)
        if (column >= 0 && column <= lastColumn)
            given.setBit(column);
    QBitArray rowHit(lastRow + 1);
    QBitArray columnHit(lastColumn + 1);
    for (const QItemSelectionRange &range : selection) {
        bool any = false;
        for (int column = range.left(); column <= range.right(); ++column)
            if (given.testBit(column)) {
                columnHit.setBit(column);
                any = true;
            }
        // A range whose columns are all outside the given ones leaves its rows unmarked.
        if (any)
            rowHit.fill(true, range.top(), range.bottom() + 1);
    }
    for (int row = 0; row <= lastRow; ++row)
        if (rowHit.testBit(row))
            m_rows.append(row);
    for (int column : columns)
        if (column >= 0 && column <= lastColumn && columnHit.testBit(column))
            m_columns.append(column);
    m_rowAt.reserve(m_rows.size());
    for (int k = 0; k < m_rows.size(); ++k)
        m_rowAt.insert(m_rows[k], k);
    for (int k = 0; k < m_columns.size(); ++k)
        m_columnAt.insert(m_columns[k], k);
    // One bit a cell: each range marks its own cells, once.
    const qsizetype width = m_columns.size();
    m_cells.resize(m_rows.size() * width);
    for (const QItemSelectionRange &range : selection) {
        QList<int> places;
        for (int k = 0; k < width; ++k)
            if (m_columns[k] >= range.left() && m_columns[k] <= range.right())
                places.append(k);
        if (places.isEmpty())
            continue;
        // Every row from top to bottom was marked above, because this range has a given column, so
        // those rows take consecutive places in the ascending m_rows. The loop below can therefore
        // run over places first..last.
        const int first = m_rowAt.value(range.top());
        const int last = m_rowAt.value(range.bottom());
        for (int r = first; r <= last; ++r)
            for (int k : std::as_const(places))
                m_cells.setBit(r * width + k);
    }
}

bool TableSelection::contains(int row, int column) const
{
    const auto r = m_rowAt.constFind(row);
    const auto c = m_columnAt.constFind(column);
    if (r == m_rowAt.cend() || c == m_columnAt.cend())
        return false;
    // The grid is row by row, so a cell's bit sits at its row's place times the column count, plus
    // its column's place.
    return m_cells.testBit(*r * m_columns.size() + *c);
}

int TableSelection::rowCount(const QItemSelection &selection, int limit)
{
    QList<std::pair<int, int>> spans;
    spans.reserve(selection.size());
    for (const QItemSelectionRange &range : selection)
        spans.append({range.top(), range.bottom()});
    std::sort(spans.begin(), spans.end());
    int count = 0;
    int covered = -1; // the last row counted
    // Spans are sorted by top. Covered rows are counted once: for (0,4) then (2,6), the first adds
    // 5 and the second adds 6 - max(2,5) + 1 = 2, which makes 7. A span ending at or before
    // covered adds nothing.
    for (const auto &[top, bottom] : std::as_const(spans)) {
        if (bottom > covered) {
            count += bottom - std::max(top, covered + 1) + 1;
            covered = bottom;
        }
        // Stops as soon as the count passes limit, so a large selection costs no more than that.
        if (count > limit)
            return limit + 1;
    }
    return count;
}
