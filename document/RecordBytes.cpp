/*
 * Turns a record's row texts into the byte block a save writes, and names rows for messages. The
 * first row that is not a byte empties the result and sets its error, so callers test ok() before
 * writing.
 */
#include "document/RecordBytes.h"

#include "record/NumberText.h"
#include "record/RecordLayout.h"

QString rowName(int row)
{
    // A row whose label is blank is named plainly, such as "Row 5".
    const QString label = Record::fieldLabel(row).trimmed();
    return label.isEmpty() ? QStringLiteral("Row %1").arg(row) : QStringLiteral("Row %1 (%2)").arg(row).arg(label);
}

RecordBytes convertRows(const std::array<QString, 168> &rows, qint64 offset, int firstRow)
{
    RecordBytes result;
    // Row r's byte lies at offset + r - 1, so firstRow 2 with offset 100 starts the block at 101.
    result.offset = offset + (firstRow - 1);
    result.bytes.reserve(Record::kLastRow - firstRow + 1);
    for (int row = firstRow; row <= Record::kLastRow; ++row) {
        const QString &text = rows[row - 1];
        const std::optional<quint8> byte = Number::ByteValue(text);
        if (!byte) {
            result.error = QStringLiteral("%1 holds \"%2\", which is not a byte value from 0 to 255.\n"
                                          "Nothing was saved. Correct the value and save again.")
                               .arg(rowName(row), text);
            // Emptied so that a failed conversion carries no partial bytes.
            result.bytes.clear();
            return result;
        }
        result.bytes.append(char(*byte));
    }
    return result;
}
