// kestrix copy: rows 2..168 of one record into another, or into a new
// plane file, through the same document call as the windows' import.
#include "cli/Commands.h"
#include "cli/FieldValues.h"
#include "cli/RecordAddress.h"

#include "document/Document.h"
#include "document/RecordTransfer.h"
#include "files/ByteFile.h"
#include "files/RecordSave.h"
#include "files/SinglePlaneFile.h"
#include "record/CodePage.h"
#include "record/RecordLayout.h"

#include <QDir>
#include <QFileInfo>

namespace Cli {
namespace {

using ByteFile::shown;

// Where the copy goes: an existing record, or a plane file still to be made.
struct Destination {
    RecordRef record;
    bool isNew = false;
    int planeNumber = 0; // of a new plane file
};

QString codeOf(const QByteArray &record)
{
    return CodePage::decode(QByteArrayView(record).sliced(Record::kCodeOffset, Record::kCodeLength));
}

std::optional<Destination> newPlaneFile(const QString &path, const Options &options, int *status, QString *error)
{
    *status = Usage;
    if (!path.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive)) {
        *error = QStringLiteral("\"%1\" does not exist; copy creates only plane files (a name ending in .DAT). "
                                "Name an existing record or a new PLANEnn.DAT.").arg(shown(path));
        return std::nullopt;
    }
    if (!QFileInfo(path).absoluteDir().exists()) {
        *error = QStringLiteral("The folder of \"%1\" does not exist; nothing was written.").arg(shown(path));
        return std::nullopt;
    }
    int number = -1;
    if (!options.planeNumber.isEmpty()) {
        bool whole = false;
        number = options.planeNumber.toInt(&whole);
        if (!whole || number < 0 || number > 255) {
            *status = Refused;
            *error = QStringLiteral("--plane-number %1 is not a whole number from 0 to 255; nothing was written.")
                         .arg(options.planeNumber);
            return std::nullopt;
        }
    } else if (const std::optional<int> fromName = RecordTransfer::planeNumberOfName(path)) {
        number = *fromName;
    } else {
        *error = QStringLiteral("\"%1\" does not exist and its name carries no plane number (PLANEnn.DAT); "
                                "give one with --plane-number N.").arg(shown(path));
        return std::nullopt;
    }
    // The record the new file stands in for: nothing but its plane number.
    QByteArray empty(Record::kKnownLength, '\0');
    empty[Record::kPlaneNumberRow - 1] = char(number);
    return Destination{{path, SinglePlaneFile::kRecordPosition, path, empty}, true, number};
}

std::optional<Destination> destinationOf(const QString &argument, const Options &options, int *status,
                                         QString *error)
{
    const Address address = splitAddress(argument);
    if (address.selector.isEmpty() && !QFileInfo::exists(address.path) && !QFileInfo(address.path).isSymLink())
        return newPlaneFile(address.path, options, status, error);
    *status = Usage;
    if (!options.planeNumber.isEmpty()) {
        *error = QStringLiteral("--plane-number is for a new plane file only: %1 exists and keeps its own plane "
                                "number (row 1).").arg(argument);
        return std::nullopt;
    }
    std::optional<RecordRef> record = resolveRecord(argument, error);
    if (!record)
        return std::nullopt;
    return Destination{*record, false, 0};
}

int writeCopy(const Destination &to, const QByteArray &bytes, const Options &options, Io &io)
{
    if (to.isNew) {
        // Nothing to back up: the file does not exist yet. It appears whole or not at all.
        const RecordSave::Outcome outcome = RecordSave::saveFromStart(
            to.record.path, RecordTransfer::newPlaneFile(to.planeNumber, bytes.mid(1)), RecordSave::Backup::Skip);
        return outcome.saved() ? Ok : io.fail(Usage, outcome.message);
    }
    if (!QFileInfo(to.record.path).isWritable())
        return io.fail(Usage, QStringLiteral("\"%1\" is read-only; nothing was written. Make it writable "
                                             "(chmod u+w) and try again.").arg(shown(to.record.path)));
    const RecordSave::Backup backup = options.skipBackup      ? RecordSave::Backup::Skip
                                      : options.replaceBackup ? RecordSave::Backup::Replace
                                                              : RecordSave::Backup::KeepExisting;
    // Rows 2..168 only: row 1 and the bytes after row 168 stay as the file holds them.
    const int first = RecordTransfer::kFirstCopiedRow;
    // Compared with the bytes as read right before the write: a change by
    // another program in between is not overwritten.
    const RecordSave::Outcome outcome = RecordSave::saveInPlace(to.record.path, to.record.offset + first - 1,
                                                                bytes.mid(first - 1), backup,
                                                                to.record.bytes.mid(first - 1));
    if (outcome.status == RecordSave::Outcome::Status::Conflict)
        return io.fail(Usage, QStringLiteral("%1 was changed by another program while kestrix worked on it; nothing "
                                             "was written. Run the command again on the record as it is now.")
                                  .arg(to.record.name));
    if (outcome.status == RecordSave::Outcome::Status::BackupFailed)
        return io.fail(Usage, QStringLiteral("The backup %1 could not be written; nothing was written. Use "
                                             "--no-backup to write without one.")
                                  .arg(shown(RecordSave::backupPath(to.record.path))));
    return outcome.saved() ? Ok : io.fail(Usage, outcome.message);
}

} // namespace

int copyRecord(const QStringList &arguments, const Options &options, Io &io)
{
    if (arguments.size() != 2)
        return io.fail(Usage, QStringLiteral("copy takes a source record and a destination; "
                                             "see `kestrix copy --help`."));
    QString error;
    const std::optional<RecordRef> source = resolveRecord(arguments[0], &error);
    if (!source)
        return io.fail(Usage, error);
    int status = Usage;
    const std::optional<Destination> to = destinationOf(arguments[1], options, &status, &error);
    if (!to)
        return io.fail(status, error);

    // The destination as the window's load leaves it, then the window's import.
    Document document;
    constexpr int kRecord = 0;
    document.load(kRecord, 0, to->record.bytes);
    RecordTransfer::copyInto(document, kRecord, source->bytes, QStringLiteral("copy"));
    const RecordBytes copied = document.bytesToSave(kRecord);
    if (!copied.ok())
        return io.fail(Refused, QStringLiteral("%1: %2 Nothing was copied.").arg(to->record.name, copied.error));

    const QString code = codeOf(to->isNew ? source->bytes : to->record.bytes);
    QStringList lines;
    for (const QString &line : differences(to->record.bytes, copied.bytes))
        lines << code + QLatin1Char(' ') + line;
    // An existing record that already holds the source's rows is left alone, backup and all.
    if (!options.dryRun && (to->isNew || !lines.isEmpty())) {
        if (const int written = writeCopy(*to, copied.bytes, options, io); written != Ok)
            return written;
    }
    for (const QString &line : lines)
        io.print(line);
    return Ok;
}

} // namespace Cli
