/*
 * Turns clipboard text into a block of cells, turns a table selection into such text, and plans
 * which record fields a paste would write. A paste takes two steps: parse() yields the block, then
 * plan() lays it over the shown columns from the current cell. plan() returns either entries or a
 * refusal and writes nothing itself, so the caller applies the entries only when the refusal is
 * empty. copyText() stands apart and reads only the model and the selection.
 */
#include "apps/fleet-table/CellBlock.h"

#include "apps/fleet-table/TableSelection.h"

namespace CellBlock {

QList<QStringList> parse(QString text)
{
    // CRLF is folded first so that text using Windows line ends leaves no "\r" at the end of each
    // row's last cell.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // A trailing newline, which copyText writes after each row, would add an empty last row:
    // "a\tb\n" splits to ["a\tb", ""] and becomes the single row ["a", "b"]. An empty text splits
    // to [""] and so gives an empty block.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QStringList> block;
    for (const QString &line : std::as_const(lines))
        block.append(line.split(u'\t'));
    return block;
}

QString copyText(const FleetTableModel &model, const TableSelection &selection)
{
    const QList<int> &columns = selection.columns();
    QList<const FieldTable::Field *> fields;
    for (int column : columns)
        fields.append(FleetTableModel::fieldOf(column));
    QString text;
    for (int row : selection.rows()) {
        const int record = model.recordAt(row);
        const FieldTable::RowValues rows = model.values(record);
        for (qsizetype k = 0; k < columns.size(); ++k) {
            // The tab comes before the selection test, so an unselected cell still takes its place
            // and columns stay aligned from row to row.
            if (k > 0)
                text += u'\t';
            if (!selection.contains(row, columns[k]))
                continue;
            text += fields[k] ? FieldTable::decode(*fields[k], rows) : QString::number(record);
        }
        text += u'\n';
    }
    return text;
}

Paste plan(const FleetTableModel &model, const QList<QStringList> &block, int currentRow, int currentColumn,
           const QList<int> &shown, const TableSelection &selection)
{
    Paste paste;
    // An empty block gives no entries and no refusal, so there is nothing to apply and nothing to
    // report.
    if (block.isEmpty())
        return paste;
    if (currentRow < 0 || currentColumn < 0) {
        paste.refusal = QStringLiteral("no cell is current. Click the cell the pasted cells should start at, "
                                       "then paste again.");
        return paste;
    }
    // first is the current column's position among the shown columns, so the block spreads in the
    // visual order, not by logical column numbers.
    const int first = int(shown.indexOf(currentColumn));
    if (first < 0) {
        const FieldTable::Field *field = FleetTableModel::fieldOf(currentColumn);
        paste.refusal = QStringLiteral("the current cell is in the hidden column \"%1\". Click a cell of a shown "
                                       "column, then paste again.")
                            .arg(field ? field->label : QStringLiteral("#"));
        return paste;
    }
    // One value with several cells selected ignores the current cell and the fit check, and goes
    // into each selected cell except the index column.
    if (block.size() == 1 && block.first().size() == 1 && selection.cellCount() > 1) {
        // One value into every selected cell shown.
        for (int row : selection.rows())
            for (int column : selection.columns())
                if (column != FleetTableModel::kIndexColumn && selection.contains(row, column))
                    paste.entries.append({model.recordAt(row), column, block.first().first()});
        return paste;
    }
    // Rows may be ragged; the widest row decides whether the block fits.
    qsizetype width = 0;
    for (const QStringList &line : block)
        width = std::max(width, line.size());
    // Example: a block of 3 rows pasted at row 8 of a 10-row table gives 8 + 3 = 11 > 10, so it is
    // refused and nothing is written.
    if (currentRow + block.size() > model.rowCount() || first + width > shown.size()) {
        paste.refusal = QStringLiteral("the %1 × %2 cells on the clipboard do not fit into the table from the "
                                       "current cell.").arg(block.size()).arg(width);
        return paste;
    }
    // A short row writes only its own cells, so the fields to the right of it keep their values.
    for (qsizetype r = 0; r < block.size(); ++r)
        for (qsizetype c = 0; c < block[r].size(); ++c) {
            const int column = shown[first + c];
            // The index names the record; it is no value to paste into.
            if (column != FleetTableModel::kIndexColumn)
                paste.entries.append({model.recordAt(currentRow + int(r)), column, block[r][c]});
        }
    return paste;
}

} // namespace CellBlock
