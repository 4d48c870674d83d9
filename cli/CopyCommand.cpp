// kestrix copy: rows 2..168 of one record into another, or into a new
// plane file, through the same document call as the windows' import.
#include "cli/Commands.h"
#include "cli/FieldValues.h"
#include "cli/FileWrites.h"
#include "cli/RecordAddress.h"

#include "document/Document.h"
#include "document/RecordTransfer.h"
#include "files/ByteFile.h"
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

int writeNewPlaneFile(const Destination &to, const QByteArray &bytes, Io &io)
{
    // Nothing to back up: the file does not exist yet. It appears whole or not at all.
    CautiousAnswers answers;
    return reportWrite(FileSync::writeWhole(to.record.path, RecordTransfer::newPlaneFile(to.planeNumber, bytes.mid(1)),
                                            FileSync::Whole::Replace, Backup::Policy::Skip, answers),
                       to.record.name, io);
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

    // The destination record, then the windows' import into it: rows 2..168
    // as the source stores them, row 1 and the bytes after row 168 as the
    // destination holds them.
    Document document;
    document.setFile(to->record.path);
    const int id = recordIndex(to->record.offset);
    document.open(id, to->record.offset, to->record.bytes);
    RecordTransfer::copyInto(document, id, source->bytes, QStringLiteral("copy"));
    const RecordBytes copied = document.bytesToSave(id);
    if (!copied.ok())
        return io.fail(Refused, QStringLiteral("%1: %2 Nothing was copied.").arg(to->record.name, copied.error));

    const QString code = codeOf(to->isNew ? source->bytes : to->record.bytes);
    QStringList lines;
    for (const QString &line : differences(to->record.bytes, copied.bytes))
        lines << code + QLatin1Char(' ') + line;
    // An existing record that already holds the source's rows is left alone, backup and all.
    if (!options.dryRun && to->isNew) {
        if (const int written = writeNewPlaneFile(*to, copied.bytes, io); written != Ok)
            return written;
    } else if (!options.dryRun && !lines.isEmpty()) {
        // Compared with the bytes as read right before the write: a change by
        // another program in between is not overwritten.
        if (const int written = saveRecords(document, {id}, to->record.name, options, io); written != Ok)
            return written;
    }
    for (const QString &line : lines)
        io.print(line);
    return Ok;
}

} // namespace Cli
