/*
 * Writes a set of changed records into one file with as few in-place writes as the indices allow.
 * runsOf groups neighbouring indices into runs and builds, for each run, the span of bytes as read
 * and the same span with the new records laid in. writeRecords refuses a read-only file, then
 * saves the runs in index order, with only the first allowed to make a backup. When a run fails,
 * it writes the earlier runs' old bytes back and reports what the file now holds.
 */
#include "cli/WriteRecords.h"

#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "files/RecordSave.h"
#include "record/RecordLayout.h"

#include <QFileInfo>
#include <QList>

namespace Cli {
namespace {

// Neighbouring records in one write: a patch of every record is one write, not thousands.
struct Run {
    // first and last are inclusive record indices; offset is where record first starts; before is
    // the span taken from fileAsRead, and after is the span to write.
    int first = 0, last = 0;
    qint64 offset = 0;
    QByteArray before, after;
};

QList<Run> runsOf(const QByteArray &fileAsRead, const std::map<int, QByteArray> &records)
{
    QList<Run> runs;
    // The map iterates indices in ascending order, so {3, 4, 5, 9} makes the runs 3 to 5 and 9 to
    // 9.
    for (const auto &[index, bytes] : records) {
        if (runs.isEmpty() || runs.last().last != index - 1)
            runs.append({index, index, FleetFile::recordPosition(index), {}, {}});
        runs.last().last = index;
    }
    for (Run &run : runs) {
        // The span ends after row 168 of the last record; any bytes between one record's row 168
        // and the next record are kept as read.
        const qint64 end = FleetFile::recordPosition(run.last) + Record::kKnownLength;
        run.before = fileAsRead.mid(run.offset, end - run.offset);
        run.after = run.before;
        for (int i = run.first; i <= run.last; ++i)
            run.after.replace(FleetFile::recordPosition(i) - run.offset, Record::kKnownLength, records.at(i));
    }
    return runs;
}

} // namespace

int writeRecords(const QString &path, const QByteArray &fileAsRead, const std::map<int, QByteArray> &records,
                 const Options &options, Io &io)
{
    // Refused before the backup, so a read-only file leaves no NAME.bak behind either.
    if (!QFileInfo(path).isWritable())
        return io.fail(Usage, QStringLiteral("\"%1\" is read-only; nothing was written. Make it writable "
                                             "(chmod u+w) and try again.").arg(ByteFile::shown(path)));
    const QList<Run> runs = runsOf(fileAsRead, records);
    // skipBackup wins over replaceBackup when both are set.
    const RecordSave::Backup backup = options.skipBackup      ? RecordSave::Backup::Skip
                                      : options.replaceBackup ? RecordSave::Backup::Replace
                                                              : RecordSave::Backup::KeepExisting;
    for (qsizetype k = 0; k < runs.size(); ++k) {
        const Run &run = runs[k];
        // Only the first run may make a backup, so the backup holds the file from before any run
        // was written; run.before is what saveInPlace compares against.
        const RecordSave::Outcome outcome = RecordSave::saveInPlace(path, run.offset, run.after,
                                                                    k == 0 ? backup : RecordSave::Backup::Skip, run.before);
        if (outcome.saved())
            continue;
        // The runs written so far go back to the bytes read, so the file is as it was.
        QStringList notPutBack;
        // Each earlier run gets its before bytes written back; any that fail are named with their
        // record range.
        for (qsizetype j = 0; j < k; ++j)
            if (const QString error = ByteFile::writeInPlace(path, runs[j].offset, runs[j].before, runs[j].after);
                !error.isEmpty())
                notPutBack << QStringLiteral("records %1 to %2 (%3)").arg(runs[j].first).arg(runs[j].last).arg(error);
        const QString state = notPutBack.isEmpty()
                                  ? QStringLiteral("nothing was written")
                                  : QStringLiteral("%1 may hold the new bytes; %2 holds the file from before")
                                        .arg(notPutBack.join(QStringLiteral(", ")),
                                             ByteFile::shown(RecordSave::backupPath(path)));
        if (outcome.status == RecordSave::Outcome::Status::Conflict)
            return io.fail(Usage, QStringLiteral("records %1 to %2 of \"%3\" were changed by another program while "
                                                 "kestrix worked on them; %4. Run the command again on the file as it is now.")
                                      .arg(run.first).arg(run.last).arg(ByteFile::shown(path), state));
        if (outcome.status == RecordSave::Outcome::Status::BackupFailed)
            return io.fail(Usage, QStringLiteral("The backup %1 could not be written (%2); nothing was written. Use "
                                                 "--no-backup to write without one.")
                                      .arg(ByteFile::shown(RecordSave::backupPath(path)), outcome.cause));
        if (k == 0) // the message says what happened; nothing else was written
            return io.fail(Usage, outcome.message);
        // A later run that fails names its records and says whether the earlier runs were put
        // back.
        return io.fail(Usage, QStringLiteral("%1 (records %2 to %3; %4.)").arg(outcome.message).arg(run.first).arg(run.last).arg(state));
    }
    return Ok;
}

} // namespace Cli
