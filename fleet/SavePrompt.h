#pragma once
// The question asked before unsaved edits would be lost: when another
// record is loaded and when the window closes.
#include <functional>

class EditSession;
class QWidget;

enum class SaveAnswer {
    NothingToSave, // the dirty flag was clear: nothing asked
    Saved,         // OK, and the save went through
    Discarded,     // Cancel: the edits are dropped
    SaveFailed,    // OK, but the save did not go through; the flag stays set
};

// When the dirty flag is set, asks "Save the changes before closing ?" and
// on OK runs save (which reports its own failure and returns false).
SaveAnswer AskSaveChanges(QWidget *parent, EditSession &session, const std::function<bool()> &save);
