// kestrix set and import: new bytes for a record, checked whole, then one
// write through the programs' save path.
#include "cli/Commands.h"
#include "cli/FieldValues.h"
#include "cli/JsonRecord.h"
#include "cli/RecordAddress.h"
#include "cli/RecordEdit.h"

#include "files/ByteFile.h"
#include "files/RecordSave.h"

#include <QFileInfo>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonParseError>

namespace Cli {
namespace {

int write(const RecordRef &record, const QByteArray &bytes, const Options &options, Io &io)
{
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
    const RecordSave::Outcome outcome = RecordSave::saveInPlace(record.path, record.offset, bytes, backup);
    if (outcome.status == RecordSave::Outcome::Status::BackupFailed)
        return io.fail(Usage, QStringLiteral("The backup %1 could not be written; nothing was written. Use "
                                             "--no-backup to write without one.")
                                  .arg(ByteFile::shown(RecordSave::backupPath(record.path))));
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
    const QJsonDocument document = QJsonDocument::fromJson(io.in ? io.in->readAll() : QByteArray(), &parsed);
    if (!document.isObject())
        return io.fail(Usage, QStringLiteral("%1: standard input is not one JSON object (%2); nothing was written.")
                                  .arg(record->name, parsed.errorString()));
    const FromJson bytes = recordBytes(document.object());
    if (bytes.status != Ok)
        return io.fail(bytes.status, QStringLiteral("%1: %2").arg(record->name, bytes.message));
    return write(*record, replaceBytes(record->bytes, bytes.bytes).bytes, options, io);
}

} // namespace Cli
