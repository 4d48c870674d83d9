#pragma once
// The question asked before unsaved edits would be lost: when another
// record is loaded and when the window closes.
#include "files/RecordSave.h"

#include <QString>

#include <functional>

class Document;
class QWidget;

inline const QString kEditsKept = QStringLiteral("Your edits are kept.");
// What a save that fails while the window closes says instead.
inline const QString kEditsKeptWindowOpen
    = QStringLiteral("Your edits are kept, and the window stays open so that you can mend the cause and save.");

enum class SaveAnswer {
    NothingToSave, // the dirty flag was clear: nothing asked
    Saved,         // OK, and the save went through
    Discarded,     // Cancel: the edits are dropped
    SaveFailed,    // OK, but the save did not go through; the flag stays set
};

// When the dirty flag is set, asks "Save the changes before closing ?" and
// on OK runs save (which reports its own failure and returns false).
SaveAnswer AskSaveChanges(QWidget *parent, Document &document, const std::function<bool()> &save);

// Saves rows 1..168 of record id into the file at path, in place, and marks
// them saved: every row converted first, then the backup and the write.
// Refusals and failures are reported under title, closed by keptNote. When
// the bytes there are no longer those loaded, asks whether to overwrite
// them; the answer Reload runs reload (nothing is saved).
bool SaveOpenRecord(QWidget *parent, const QString &title, const QString &path, Document &document, int id,
                    const QString &keptNote, const std::function<void()> &reload);

// Runs a save through the one save path. When the backup cannot be
// written, asks whether to save without one; Cancel writes nothing. A
// failure is reported under title, closed by keptNote (an outcome without
// a message has been answered already). True when the record was saved.
bool SaveWithBackup(QWidget *parent, const QString &title,
                    const std::function<RecordSave::Outcome(RecordSave::Backup)> &save,
                    const QString &keptNote = kEditsKept);
