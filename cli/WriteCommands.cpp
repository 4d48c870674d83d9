// kestrix set and import: new bytes for a record, checked whole, then one
// write through the programs' save path.
#include "cli/Commands.h"
#include "cli/FieldValues.h"
#include "cli/JsonRecord.h"
#include "cli/RecordAddress.h"
#include "cli/RecordEdit.h"

#include "cli/FileWrites.h"
#include "document/Document.h"
#include "files/JsonKeys.h"
#include "record/FieldTable.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonParseError>

namespace Cli {
namespace {

// Writes the record as the document now holds it.
int write(const RecordRef &record, Document &document, int id, const Options &options, Io &io)
{
    // bytesToSave may refuse the record as the document now holds it; that is reported as Refused,
    // with the record's name.
    const RecordBytes bytes = document.bytesToSave(id);
    if (!bytes.ok())
        return io.fail(Refused, QStringLiteral("%1: %2").arg(record.name, bytes.error));
    // Nothing to write: no backup, no rewrite, no new modification time.
    if (bytes.bytes == record.bytes) {
        io.print(QStringLiteral("%1: no byte changed; nothing was written.").arg(record.name));
        return Ok;
    }
    if (options.dryRun) {
        // A dry run prints the differences between the bytes read and the new ones, and writes
        // nothing.
        for (const QString &line : differences(record.bytes, bytes.bytes))
            io.print(line);
        return Ok;
    }
    // saveRecords writes just this one id, and its status is returned unchanged.
    return saveRecords(document, {id}, record.name, options, io);
}

} // namespace

int setFields(const QStringList &arguments, const Options &options, Io &io)
{
    // Needs the record plus at least one assignment.
    if (arguments.size() < 2)
        return io.fail(Usage, QStringLiteral("set takes a record and at least one FIELD=VALUE; "
                                             "see `kestrix set --help`."));
    QString error;
    const std::optional<RecordRef> record = resolveRecord(arguments[0], &error);
    if (!record)
        return io.fail(Usage, error);
    // The record as the window's load leaves it, then each value as if pasted whole.
    Document document;
    document.setFile(record->path);
    // The document id is derived from the record's offset, the same way in set and import.
    const int id = recordIndex(record->offset);
    document.load(id, record->offset, record->bytes);
    // applyEdits stops at the first bad assignment; the document is then dropped unwritten, so the
    // assignments before it are lost too.
    const Edited edited = applyEdits(document, id, arguments.mid(1));
    if (edited.status != Ok)
        return io.fail(edited.status, QStringLiteral("%1: %2").arg(record->name, edited.message));
    return write(*record, document, id, options, io);
}

int importRecord(const QStringList &arguments, const Options &options, Io &io)
{
    // Takes exactly one argument; the new values come from standard input.
    if (arguments.size() != 1)
        return io.fail(Usage, QStringLiteral("import takes one record and reads its JSON from standard input."));
    QString error;
    const std::optional<RecordRef> record = resolveRecord(arguments[0], &error);
    if (!record)
        return io.fail(Usage, error);
    QJsonParseError parsed;
    const QByteArray text = io.in ? io.in->readAll() : QByteArray();
    const QJsonDocument json = QJsonDocument::fromJson(text, &parsed);
    // The reason given is the parser's when parsing failed; otherwise it says whether the document
    // was an array or held nothing.
    if (!json.isObject())
        return io.fail(Usage, QStringLiteral("%1: standard input is not one JSON object (%2); nothing was written.")
                                  .arg(record->name, parsed.error != QJsonParseError::NoError ? parsed.errorString()
                                                     : json.isArray() ? QStringLiteral("it is an array, not a JSON object")
                                                                      : QStringLiteral("it is empty")));
    // Repeated keys are found by scanning the raw text, and refused before any bytes are built.
    if (const QString key = JsonKeys::repeatedKey(text); !key.isEmpty())
        return io.fail(Refused, QStringLiteral("%1: \"%2\" is given twice; give each key once. Nothing was written.")
                                    .arg(record->name, key));
    // recordBytes turns the object into rows 1..168, or into a status and message that are passed
    // on unchanged.
    const FromJson bytes = recordBytes(json.object());
    if (bytes.status != Ok)
        return io.fail(bytes.status, QStringLiteral("%1: %2").arg(record->name, bytes.message));
    Document document;
    document.setFile(record->path);
    const int id = recordIndex(record->offset);
    // Uses open rather than load; replaceBytes then sets the rows exactly as given, touching only
    // those that differ.
    document.open(id, record->offset, record->bytes);
    replaceBytes(document, id, bytes.bytes);
    return write(*record, document, id, options, io);
}

} // namespace Cli
