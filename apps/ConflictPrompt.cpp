/*
 * Shows a modal warning when the bytes a save would overwrite were changed by another program, and
 * turns the button pressed into a ConflictAnswer. The standard Save, Reset and Cancel buttons are
 * relabelled, so their roles decide the answer while the user sees Overwrite, Reload and Cancel.
 */
#include "apps/ConflictPrompt.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

ConflictAnswer AskAboutChangedFile(QWidget *parent, const QString &title, const QString &path)
{
    QMessageBox box(QMessageBox::Warning, title,
                    QStringLiteral("%1 was changed by another program since this record was loaded. "
                                   "Overwrite it with your edits?")
                        .arg(QFileInfo(path).fileName()),
                    QMessageBox::Save | QMessageBox::Reset | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("FileChangedOnDisk"));
    box.setInformativeText(QStringLiteral("Overwrite writes the record as you see it. Reload drops your edits and "
                                          "reads the record again from the file. Cancel writes nothing and keeps "
                                          "your edits."));
    box.button(QMessageBox::Save)->setText(QStringLiteral("Overwrite"));
    box.button(QMessageBox::Reset)->setText(QStringLiteral("Reload"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    box.setDefaultButton(QMessageBox::Cancel); // the answer that loses nothing
    // Escape picks Cancel, the answer that writes and drops nothing.
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // Buttons are matched by pointer; any other result, including no button clicked, falls through
    // to Cancel.
    if (box.clickedButton() == box.button(QMessageBox::Save))
        return ConflictAnswer::Overwrite;
    if (box.clickedButton() == box.button(QMessageBox::Reset))
        return ConflictAnswer::Reload;
    return ConflictAnswer::Cancel;
}
