// kestrix show and export: a record's fields as text or JSON.
#include "cli/Commands.h"
#include "cli/FieldValues.h"
#include "cli/JsonRecord.h"
#include "cli/RecordAddress.h"

#include "record/FieldTable.h"

#include <QJsonDocument>

namespace Cli {

int showRecord(const QStringList &arguments, const Options &options, Io &io)
{
    QString error;
    // value(0) gives an empty string when no argument was passed, so a missing record is reported
    // through resolveRecord's own messages.
    const std::optional<RecordRef> record = resolveRecord(arguments.value(0), &error);
    if (!record)
        return io.fail(Usage, error);
    if (!options.json) {
        for (const QString &line : showLines(record->bytes))
            io.print(line);
        return Ok;
    }
    // The JSON output is recordJson plus a units object holding, for each field whose unitText is
    // not null, that text trimmed.
    QJsonObject object = recordJson(record->bytes);
    QJsonObject units;
    const FieldTable::RowValues rows = FieldTable::rowValues(record->bytes);
    for (const FieldTable::Field &field : FieldTable::fields())
        if (const QString unit = FieldTable::unitText(field, rows); !unit.isNull())
            units.insert(field.name, unit.trimmed());
    object.insert(QStringLiteral("units"), units);
    io.out += QJsonDocument(object).toJson();
    return Ok;
}

int exportRecord(const QStringList &arguments, const Options &, Io &io)
{
    QString error;
    const std::optional<RecordRef> record = resolveRecord(arguments.value(0), &error);
    if (!record)
        return io.fail(Usage, error);
    // Prints the same recordJson as show, but with no units object.
    io.out += QJsonDocument(recordJson(record->bytes)).toJson();
    return Ok;
}

} // namespace Cli
