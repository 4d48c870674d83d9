#include "cli/RecordEdit.h"

#include "cli/Io.h"
#include "document/Document.h"

namespace Cli {

Edited applyEdits(Document &document, int id, const QStringList &assignments)
{
    for (const QString &assignment : assignments) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals < 1)
            return {Usage, QStringLiteral("\"%1\" is not FIELD=VALUE; `kestrix set --help` lists the forms.")
                               .arg(assignment)};
        const QString name = assignment.left(equals);
        const QString text = assignment.mid(equals + 1);
        const FieldTable::Field *field = FieldTable::find(name);
        if (!field)
            return {Usage, QStringLiteral("There is no field \"%1\"; `kestrix show` lists the field names, "
                                          "row_1 to row_168 name single bytes.").arg(name)};
        const FieldTable::Encoded encoded = document.apply(id, *field, text);
        if (!encoded.ok())
            return {Refused, QStringLiteral("%1: %2; nothing was written.").arg(name, encoded.refusal)};
    }
    return {};
}

void replaceBytes(Document &document, int id, const QByteArray &bytes)
{
    // Every row as given: no cascade runs, and both bits of a flag pair
    // stay. One step, and only the rows that change: a patch of a whole
    // fleet replaces thousands of records.
    const Document::Batch oneStep(document, QStringLiteral("Import"));
    const QByteArray before = document.bytesToSave(id).bytes;
    for (int row = 1; row <= bytes.size(); ++row)
        if (before.size() < row || before[row - 1] != bytes[row - 1])
            document.setRow(id, row, QString::number(quint8(bytes.at(row - 1))));
}

} // namespace Cli
