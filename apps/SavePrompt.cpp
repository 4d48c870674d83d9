/*
 * Holds the prompts around saving: the save-before-closing question, the backup wrapper that saves
 * run through, and the single-record save that detects another program's change. SaveOpenRecord
 * passes a write lambda to SaveWithBackup, which may call it twice: first asking for a backup,
 * then without one once the user accepts that. The conflict question is asked inside that lambda,
 * and any reload waits until the save attempt has ended.
 */
#include "apps/SavePrompt.h"

#include "apps/ConflictPrompt.h"

#include "document/Document.h"

#include <QMessageBox>

SaveAnswer AskSaveChanges(QWidget *parent, Document &document, const std::function<bool()> &save)
{
    if (!document.isDirty())
        return SaveAnswer::NothingToSave;
    QMessageBox box(QMessageBox::Question, QStringLiteral("File closure:"),
                    QStringLiteral("Save the changes before closing ?"),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("AskSaveChanges"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // Cancel or Escape both discard: the flag is cleared so that the caller goes on as if nothing
    // had been edited.
    if (box.exec() != QMessageBox::Ok) {
        document.clearDirty();
        return SaveAnswer::Discarded;
    }
    // A failed save keeps the flag set, so the edits are still offered.
    if (!save())
        return SaveAnswer::SaveFailed;
    document.clearDirty();
    return SaveAnswer::Saved;
}

bool SaveWithBackup(QWidget *parent, const QString &title,
                    const std::function<RecordSave::Outcome(RecordSave::Backup)> &save, const QString &keptNote)
{
    using RecordSave::Outcome;
    // A second attempt, without a backup, happens only after the user answers OK to the backup
    // warning.
    Outcome outcome = save(RecordSave::Backup::FirstInRun);
    if (outcome.status == Outcome::Status::BackupFailed) {
        const auto answer = QMessageBox::warning(parent, title, outcome.message, QMessageBox::Ok | QMessageBox::Cancel,
                                                 QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return false;
        outcome = save(RecordSave::Backup::Skip);
    }
    if (outcome.saved())
        return true;
    // An empty message marks an outcome already answered, such as a conflict question, so no
    // second box appears.
    if (!outcome.message.isEmpty())
        QMessageBox::warning(parent, title, outcome.message + u'\n' + keptNote);
    return false;
}

bool SaveOpenRecord(QWidget *parent, const QString &title, const QString &path, Document &document, int id,
                    const QString &keptNote, const std::function<void()> &reload)
{
    const RecordBytes record = document.bytesToSave(id);
    if (!record.ok()) {
        QMessageBox::warning(parent, title, record.error + u'\n' + keptNote);
        return false;
    }
    // The bytes as loaded: another program's change to them is never written over blind.
    QByteArray expected = document.fileBytes(id);
    // Set inside the lambda but acted on only after SaveWithBackup returns.
    bool reloadWanted = false;
    const bool saved = SaveWithBackup(parent, title, [&](RecordSave::Backup backup) {
        using Status = RecordSave::Outcome::Status;
        // expected lives outside the lambda because SaveWithBackup may call it twice; Overwrite
        // clears it.
        const RecordSave::Outcome outcome = RecordSave::saveInPlace(path, record.offset, record.bytes, backup, expected);
        if (outcome.status != Status::Conflict)
            return outcome;
        switch (AskAboutChangedFile(parent, title, path)) {
        case ConflictAnswer::Overwrite:
            expected.clear();
            return RecordSave::saveInPlace(path, record.offset, record.bytes, backup);
        case ConflictAnswer::Reload:
            // The reload runs after the save attempt has ended rather than here.
            reloadWanted = true;
            break;
        case ConflictAnswer::Cancel:
            break;
        }
        return RecordSave::Outcome(Status::Conflict, QString()); // answered: nothing more to say
    }, keptNote);
    // The bytes just written become the loaded bytes, so later conflict checks compare against
    // them.
    if (saved)
        document.markSaved(id, record.bytes);
    else if (reloadWanted && reload)
        reload();
    return saved;
}
