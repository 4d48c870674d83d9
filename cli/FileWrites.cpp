/*
 * Maps command-line options and the outcome of a document save onto the tool's exit statuses.
 * saveRecords runs the document's save with the backup rule from backupPolicy and CautiousAnswers
 * for its questions. reportWrite turns the result into Ok or one Usage line on standard error.
 */
#include "cli/FileWrites.h"

#include "document/Document.h"
#include "files/FleetFile.h"

namespace Cli {

Backup::Policy backupPolicy(const Options &options)
{
    // A loop of scripted writes keeps the NAME.bak from before the loop.
    return options.skipBackup      ? Backup::Policy::Skip
           : options.replaceBackup ? Backup::Policy::Replace
                                   : Backup::Policy::KeepExisting;
}

int reportWrite(const FileSync::Result &result, const QString &what, Io &io)
{
    using Status = FileSync::Result::Status;
    // Written is the only outcome that gives Ok. Refused and Failed fall through to the result's
    // own message.
    switch (result.status) {
    case Status::Written:
        return Ok;
    case Status::ChangedOnDisk:
    case Status::Reload:
        return io.fail(Usage, QStringLiteral("%1 was changed by another program while kestrix worked on it; nothing "
                                             "was written. Run the command again on the file as it is now.")
                                  .arg(what));
    case Status::NoBackup:
        return io.fail(Usage, result.message + QStringLiteral(" Use --no-backup to write without one."));
    case Status::Refused:
    case Status::Failed:
        break;
    }
    return io.fail(Usage, result.message);
}

int saveRecords(Document &document, const QList<int> &ids, const QString &what, const Options &options, Io &io)
{
    CautiousAnswers answers;
    return reportWrite(document.save(ids, backupPolicy(options), answers), what, io);
}

int recordIndex(qint64 offset)
{
    // With header length H and record length L, offset H + 3L gives 3. Integer division drops any
    // offset inside a record.
    return int((offset - FleetFile::kHeaderLength) / Record::kRecordLength);
}

} // namespace Cli
