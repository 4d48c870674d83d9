/*
 * Asks whether to save unsaved edits and turns the user's choice and the save's result into a
 * SaveAnswer, keeping the session's dirty flag in step with it.
 */
#include "fleet/SavePrompt.h"

#include "fleet/EditSession.h"

#include <QMessageBox>

SaveAnswer AskSaveChanges(QWidget *parent, EditSession &session, const std::function<bool()> &save)
{
    if (!session.isDirty())
        return SaveAnswer::NothingToSave;
    QMessageBox box(QMessageBox::Question, QStringLiteral("File closure:"),
                    QStringLiteral("Save the changes before closing ?"),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("AskSaveChanges"));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    // Any answer but OK, whether Cancel, Escape or closing the box, drops the edits by clearing
    // the flag.
    if (box.exec() != QMessageBox::Ok) {
        session.clearDirty();
        return SaveAnswer::Discarded;
    }
    // A failed save keeps the flag set, so the edits are still offered.
    if (!save())
        return SaveAnswer::SaveFailed;
    // Reached only when save returned true.
    session.clearDirty();
    return SaveAnswer::Saved;
}
