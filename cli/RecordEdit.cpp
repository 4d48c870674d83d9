#include "cli/RecordEdit.h"

#include "cli/Io.h"
#include "record/FieldTable.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <array>

namespace Cli {
namespace {

// The working texts of rows 1..168, as the window's grid holds them.
struct WorkingRows {
    std::array<QString, 168> texts;

    FieldTable::RowValues values() const
    {
        FieldTable::RowValues rows{};
        for (int k = 0; k < 168; ++k)
            rows[k] = texts[k].toDouble(); // as the grid reads its column
        return rows;
    }
};

Edited refused(int status, const QString &message)
{
    return {{}, status, message};
}

} // namespace

Edited applyEdits(const QByteArray &record, const QStringList &assignments)
{
    WorkingRows rows;
    for (int row = 1; row <= 168; ++row) {
        quint8 byte = quint8(record[row - 1]);
        // The load keeps at most one bit of each exclusive flag pair.
        if (row >= Record::kFlagRow1 && row < Record::kFlagRow1 + Record::kFlagRowCount)
            byte = FieldTable::normalisedFlags(row - Record::kFlagRow1, byte);
        rows.texts[row - 1] = QString::number(byte);
    }
    for (const QString &assignment : assignments) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals < 1)
            return refused(Usage, QStringLiteral("\"%1\" is not FIELD=VALUE; `kestrix set --help` lists the forms.")
                                      .arg(assignment));
        const QString name = assignment.left(equals);
        const QString text = assignment.mid(equals + 1);
        const FieldTable::Field *field = FieldTable::find(name);
        if (!field)
            return refused(Usage, QStringLiteral("There is no field \"%1\"; `kestrix show` lists the field names, "
                                                 "row_1 to row_168 name single bytes.").arg(name));
        const FieldTable::Encoded encoded = FieldTable::encode(*field, text, rows.values());
        if (!encoded.ok())
            return refused(Refused, QStringLiteral("%1: %2; nothing was written.").arg(name, encoded.refusal));
        for (const FieldTable::RowWrite &write : encoded.writes) {
            // The window's save refuses a row that does not make a byte.
            if (!Number::ByteValue(write.text))
                return refused(Refused, QStringLiteral("%1=%2 would put %3 into row %4, which is not a byte from 0 "
                                                       "to 255; the window refuses to save that. Nothing was written.")
                                            .arg(name, text, write.text).arg(write.row));
            rows.texts[write.row - 1] = write.text;
        }
    }
    Edited result;
    result.bytes.resize(168);
    for (int k = 0; k < 168; ++k)
        result.bytes[k] = char(*Number::ByteValue(rows.texts[k]));
    return result;
}

} // namespace Cli
