/*
 * Saves several edited records of one fleet file together, all or nothing. SaveChangedRecords
 * gathers ChangedRecords plus the shown record and hands the single-record case to SaveOpenRecord.
 * Otherwise it converts every record and reads the file's current bytes at each offset before
 * anything is written. After one conflict question for the whole batch, writeAll writes the
 * records in ascending id order under SaveWithBackup, and on a failed write it restores the
 * earlier ones from the bytes it read. Records are marked saved only when every write went
 * through.
 */
#include "apps/FleetSave.h"

#include "apps/ConflictPrompt.h"

#include "document/Document.h"
#include "files/ByteFile.h"
#include "record/RecordLayout.h"

#include <QMessageBox>

#include <algorithm>

namespace {

// One record ready to write: its converted bytes and offset, and the file bytes it will replace.
struct Pending {
    int id;
    RecordBytes bytes;
    QByteArray before; // the file's bytes there now, put back if a later write fails
};

QString aircraftName(const Document &document, int id)
{
    return QStringLiteral("aircraft %1 (%2)").arg(id).arg(FieldTable::codeText(document.rowValues(id)));
}

// Writes every record, the first with the backup asked for; a failure puts
// back the records already written.
RecordSave::Outcome writeAll(const QString &path, const Document &document, const QList<Pending> &records,
                             RecordSave::Backup backup)
{
    using RecordSave::Outcome;
    // Only the first write is given the backup choice; every later one skips it, so a batch makes
    // at most one backup.
    for (qsizetype k = 0; k < records.size(); ++k) {
        const Pending &record = records[k];
        const Outcome outcome = RecordSave::saveInPlace(path, record.bytes.offset, record.bytes.bytes,
                                                        k == 0 ? backup : RecordSave::Backup::Skip);
        if (outcome.saved())
            continue;
        if (k == 0)
            return outcome; // nothing written yet (or the backup question)
        // Undoes the earlier writes in order; a put-back that fails is named in the message and
        // the rest are still tried.
        QStringList notPutBack;
        for (qsizetype j = 0; j < k; ++j)
            if (!ByteFile::writeInPlace(path, records[j].bytes.offset, records[j].before).isEmpty())
                notPutBack << aircraftName(document, records[j].id);
        QString message = QStringLiteral("Writing %1 failed: %2").arg(aircraftName(document, record.id), outcome.message);
        message += notPutBack.isEmpty()
                       ? QStringLiteral("\nThe aircraft written before it were put back: no aircraft was saved.")
                       : QStringLiteral("\nThese aircraft may be changed on disk: %1. The backup %2 holds the file "
                                        "as it was before this run's first save.")
                             .arg(notPutBack.join(QStringLiteral(", ")), ByteFile::shown(RecordSave::backupPath(path)));
        // Carries a message, so SaveWithBackup shows it together with keptNote.
        return {Outcome::Status::Failed, message};
    }
    return {};
}

} // namespace

QList<int> ChangedRecords(const Document &document)
{
    QList<int> ids;
    for (int id : document.openRecords())
        if (document.rowsDifferingFromFile(id) > 0)
            ids.append(id);
    // Sorted so that records are written and named in id order, whatever order openRecords gives.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool SaveChangedRecords(QWidget *parent, const QString &title, const QString &path, Document &document, int shownId,
                        const QString &keptNote, const std::function<void()> &reload)
{
    QList<int> ids = ChangedRecords(document);
    // The shown record is saved even when no row differs, just as the record window's own save
    // does.
    const bool shownOpen = shownId >= 0 && document.isOpen(shownId);
    if (shownOpen && !ids.contains(shownId)) {
        ids.append(shownId);
        std::sort(ids.begin(), ids.end());
    }
    // The record window alone: its own save, question for question.
    if (ids.isEmpty() || ids == QList<int>{shownId})
        return SaveOpenRecord(parent, title, path, document, shownId, keptNote, reload);

    QList<Pending> records;
    QStringList refused;
    bool changedOnDisk = false;
    // Every record is checked before any write; a conversion or read failure is collected and the
    // loop goes on, so the warning lists all refusals at once.
    for (int id : std::as_const(ids)) {
        const RecordBytes bytes = document.bytesToSave(id);
        if (!bytes.ok()) {
            refused << QStringLiteral("%1: %2").arg(aircraftName(document, id), bytes.error);
            continue;
        }
        QString error;
        // These bytes serve both as the conflict check and as what writeAll puts back after a
        // failed later write.
        const std::optional<QByteArray> before = ByteFile::read(path, bytes.offset, bytes.bytes.size(), &error);
        if (!before) {
            refused << QStringLiteral("%1: %2").arg(aircraftName(document, id), error);
            continue;
        }
        // One differing record is enough to raise a single question for the whole batch.
        if (*before != document.fileBytes(id))
            changedOnDisk = true;
        records.append({id, bytes, *before});
    }
    if (!refused.isEmpty()) {
        QMessageBox::warning(parent, title,
                             QStringLiteral("Nothing was written, because these aircraft cannot be saved:\n%1\n%2")
                                 .arg(refused.join(u'\n'), keptNote));
        return false;
    }
    // Another program's change to any of these records is never written over blind.
    if (changedOnDisk) {
        // Overwrite falls through to the write; Reload and Cancel write nothing.
        switch (AskAboutChangedFile(parent, title, path)) {
        case ConflictAnswer::Overwrite:
            break;
        case ConflictAnswer::Reload:
            if (reload)
                reload();
            return false;
        case ConflictAnswer::Cancel:
            return false;
        }
    }
    // With ids 3 and 7, writeAll first runs with FirstInRun; if the backup fails and the user
    // agrees, it runs again with Skip and writes 3, then 7.
    const bool saved = SaveWithBackup(parent, title, [&](RecordSave::Backup backup) {
        return writeAll(path, document, records, backup);
    }, keptNote);
    // Marking waits until every write has succeeded, so a failed batch leaves each record still
    // differing and offered again.
    if (saved)
        for (const Pending &record : std::as_const(records))
            document.markSaved(record.id, record.bytes.bytes);
    return saved;
}
