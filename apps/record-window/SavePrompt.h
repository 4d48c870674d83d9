#pragma once
// The question asked before unsaved edits would be lost: when another
// record is loaded and when the window closes.
#include <QString>

#include <functional>

class QWidget;

inline const QString kEditsKept = QStringLiteral("Your edits are kept.");
// What a save that fails while the window closes says instead.
inline const QString kEditsKeptWindowOpen
    = QStringLiteral("Your edits are kept, and the window stays open so that you can mend the cause and save.");

enum class SaveAnswer {
    NothingToSave, // no unsaved edit: nothing asked
    Saved,         // OK, and the save went through
    Discarded,     // Cancel: the edits are to be dropped
    SaveFailed,    // OK, but the save did not go through; the edits stay
};

// When dirty, asks "Save the changes before closing ?" and on OK runs save
// (which reports its own failure and returns false). The caller clears the
// dirty flags the answer concerns.
SaveAnswer AskSaveChanges(QWidget *parent, bool dirty, const std::function<bool()> &save);
