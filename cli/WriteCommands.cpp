// kestrix set and import: new bytes for a record, checked whole, then one
// write through the programs' save path.
#include "cli/Commands.h"
#include "cli/FieldValues.h"
#include "cli/JsonRecord.h"
#include "cli/RecordAddress.h"
#include "cli/RecordEdit.h"

#include "files/ByteFile.h"
#include "record/FieldTable.h"
#include "files/RecordSave.h"

#include <QFileInfo>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonParseError>

namespace Cli {
namespace {

int write(const RecordRef &record, const QByteArray &bytes, const Options &options, Io &io)
{
    // Nothing to write: no backup, no rewrite, no new modification time.
    if (bytes == record.bytes) {
        io.print(QStringLiteral("%1: no byte changed; nothing was written.").arg(record.name));
        return Ok;
    }
    if (options.dryRun) {
        for (const QString &line : differences(record.bytes, bytes))
            io.print(line);
        return Ok;
    }
    // Refused before the backup, so a read-only file leaves no NAME.bak behind either.
    if (!QFileInfo(record.path).isWritable())
        return io.fail(Usage, QStringLiteral("\"%1\" is read-only; nothing was written. Make it writable "
                                             "(chmod u+w) and try again.").arg(ByteFile::shown(record.path)));
    // A loop of scripted saves keeps the NAME.bak from before the loop.
    const RecordSave::Backup backup = options.skipBackup      ? RecordSave::Backup::Skip
                                      : options.replaceBackup ? RecordSave::Backup::Replace
                                                              : RecordSave::Backup::KeepExisting;
    // The record's bytes as read are compared with the file's right before
    // the write: a change by another program in between is not overwritten.
    const RecordSave::Outcome outcome = RecordSave::saveInPlace(record.path, record.offset, bytes, backup, record.bytes);
    if (outcome.status == RecordSave::Outcome::Status::Conflict)
        return io.fail(Usage, QStringLiteral("%1 was changed by another program while kestrix worked on it; nothing "
                                             "was written. Run the command again on the record as it is now.")
                                  .arg(record.name));
    if (outcome.status == RecordSave::Outcome::Status::BackupFailed)
        return io.fail(Usage, QStringLiteral("The backup %1 could not be written (%2); nothing was written. Use "
                                             "--no-backup to write without one.")
                                  .arg(ByteFile::shown(RecordSave::backupPath(record.path)), outcome.cause));
    if (!outcome.saved())
        return io.fail(Usage, outcome.message);
    return Ok;
}

} // namespace

int setFields(const QStringList &arguments, const Options &options, Io &io)
{
    if (arguments.size() < 2)
        return io.fail(Usage, QStringLiteral("set takes a record and at least one FIELD=VALUE; "
                                             "see `kestrix set --help`."));
    QString error;
    const std::optional<RecordRef> record = resolveRecord(arguments[0], &error);
    if (!record)
        return io.fail(Usage, error);
    for (const QString &assignment : arguments.mid(1)) {
        const FieldTable::Field *field = FieldTable::find(assignment.section(QLatin1Char('='), 0, 0));
        if (!field || !assignment.contains(QLatin1Char('=')))
            continue; // applyEdits names what is wrong with it
        if (const QString refusal = FieldTable::valueRefusal(*field, assignment.section(QLatin1Char('='), 1)); !refusal.isEmpty())
            return io.fail(Refused, QStringLiteral("%1: %2; nothing was written.").arg(record->name, refusal));
    }
    const Edited edited = applyEdits(record->bytes, arguments.mid(1));
    if (edited.status != Ok)
        return io.fail(edited.status, QStringLiteral("%1: %2").arg(record->name, edited.message));
    return write(*record, edited.bytes, options, io);
}

int importRecord(const QStringList &arguments, const Options &options, Io &io)
{
    if (arguments.size() != 1)
        return io.fail(Usage, QStringLiteral("import takes one record and reads its JSON from standard input."));
    QString error;
    const std::optional<RecordRef> record = resolveRecord(arguments[0], &error);
    if (!record)
        return io.fail(Usage, error);
    QJsonParseError parsed;
    const QByteArray text = io.in ? io.in->readAll() : QByteArray();
    const QJsonDocument document = QJsonDocument::fromJson(text, &parsed);
    if (!document.isObject())
        return io.fail(Usage, QStringLiteral("%1: standard input is not one JSON object (%2); nothing was written.")
                                  .arg(record->name, parsed.error != QJsonParseError::NoError ? parsed.errorString()
                                                     : document.isArray() ? QStringLiteral("it is an array, not a JSON object")
                                                                          : QStringLiteral("it is empty")));
    if (const QString key = repeatedKey(text); !key.isEmpty())
        return io.fail(Refused, QStringLiteral("%1: \"%2\" is given twice; give each key once. Nothing was written.")
                                    .arg(record->name, key));
    const FromJson bytes = recordBytes(document.object());
    if (bytes.status != Ok)
        return io.fail(bytes.status, QStringLiteral("%1: %2").arg(record->name, bytes.message));
    return write(*record, replaceBytes(record->bytes, bytes.bytes).bytes, options, io);
}

} // namespace Cli
