#include "cli/RecordEdit.h"

#include "cli/Io.h"
#include "document/Document.h"
#include "record/NumberText.h"

namespace Cli {
namespace {

Edited refused(int status, const QString &message)
{
    return {{}, status, message};
}

// The one record the tool edits, in a document of its own.
constexpr int kRecord = 0;

Edited saved(const Document &document)
{
    const RecordBytes bytes = document.bytesToSave(kRecord);
    if (!bytes.ok())
        return refused(Refused, bytes.error);
    return {bytes.bytes, Ok, {}};
}

} // namespace

Edited applyEdits(const QByteArray &record, const QStringList &assignments)
{
    // The record as the window's load leaves it, then each value as if typed.
    Document document;
    document.load(kRecord, 0, record);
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
        const FieldTable::Encoded encoded = document.apply(kRecord, *field, text);
        if (!encoded.ok())
            return refused(Refused, QStringLiteral("%1: %2; nothing was written.").arg(name, encoded.refusal));
        // The window's save refuses a row that does not make a byte.
        for (const FieldTable::RowWrite &write : encoded.writes)
            if (!Number::ByteValue(write.text))
                return refused(Refused, QStringLiteral("%1=%2 would put %3 into row %4, which is not a byte from 0 "
                                                       "to 255; the window refuses to save that. Nothing was written.")
                                            .arg(name, text, write.text).arg(write.row));
    }
    return saved(document);
}

Edited replaceBytes(const QByteArray &record, const QByteArray &bytes)
{
    // Every row as given: no cascade runs, and both bits of a flag pair stay.
    Document document;
    document.load(kRecord, 0, record);
    for (int row = 1; row <= bytes.size(); ++row)
        document.setRow(kRecord, row, QString::number(quint8(bytes.at(row - 1))));
    return saved(document);
}

} // namespace Cli
