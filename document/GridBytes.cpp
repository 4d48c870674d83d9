/*
 * Converts rows of the record grid into consecutive file bytes. For each row in order, the
 * position column must give the next 1-based file position after the first row's, and the value
 * column must parse as a byte. The first row sets the 0-based offset. The first failure sets an
 * error and returns at once, leaving the bytes partly filled, so a caller checks ok() before
 * writing.
 */
#include "document/GridBytes.h"

#include "record/NumberText.h"
#include "record/RecordLayout.h"

namespace {

QString rowName(int row)
{
    // A row without a label is named by its number alone.
    const QString label = Record::fieldLabel(row).trimmed();
    return label.isEmpty() ? QStringLiteral("Row %1").arg(row)
                           : QStringLiteral("Row %1 (%2)").arg(row).arg(label);
}

} // namespace

GridBytes collectGridBytes(const RecordGridModel &grid, int firstRow, int lastRow)
{
    GridBytes result;
    result.bytes.reserve(lastRow - firstRow + 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        const QString positionText = grid.text(row, RecordGridModel::Position);
        bool positionOk = false;
        const qint64 position = positionText.toLongLong(&positionOk);
        // A position that does not parse, or one below 1, is taken to mean that no record is open.
        if (!positionOk || position < 1) {
            result.error = QStringLiteral("No record is open, so there is nothing to save. "
                                          "Open a record first.");
            return result;
        }
        if (row == firstRow)
            result.offset = position - 1;
        else if (position - 1 != result.offset + (row - firstRow)) {
            result.error = QStringLiteral("%1 is not at its place in the file (position %2). "
                                          "Nothing was saved; open the record again.")
                               .arg(rowName(row), positionText);
            return result;
        }
        const QString valueText = grid.text(row, RecordGridModel::Value);
        const std::optional<quint8> byte = Number::ByteValue(valueText);
        if (!byte) {
            result.error = QStringLiteral("%1 holds \"%2\", which is not a byte value from 0 to 255.\n"
                                          "Nothing was saved. Correct the value and save again.")
                               .arg(rowName(row), valueText);
            return result;
        }
        result.bytes.append(char(*byte));
    }
    return result;
}
