/*
 * Asks before unsaved edits are lost, and tells the caller which case occurred: nothing to save,
 * saved, discarded, or a save that failed.
 */
#include "apps/record-window/SavePrompt.h"

#include <QMessageBox>

SaveAnswer AskSaveChanges(QWidget *parent, bool dirty, const std::function<bool()> &save)
{
    if (!dirty)
        return SaveAnswer::NothingToSave;
    QMessageBox box(QMessageBox::Question, QStringLiteral("File closure:"),
                    QStringLiteral("Save the changes before closing ?"),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("AskSaveChanges"));
    box.setDefaultButton(QMessageBox::Ok);
    // Escape gives Cancel, so leaving the box drops the edits.
    box.setEscapeButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return SaveAnswer::Discarded;
    // A failed save keeps the flag set, so the edits are still offered.
    return save() ? SaveAnswer::Saved : SaveAnswer::SaveFailed;
}
