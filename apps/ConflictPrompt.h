#pragma once
// The question asked when a save finds the record's bytes in the file
// changed by another program since they were loaded.
#include <QString>

class QWidget;

enum class ConflictAnswer {
    Overwrite, // write the record's working bytes, as a save does
    Reload,    // drop the edits and read the record again
    Cancel,    // write nothing, keep the edits
};

// A QMessageBox named "FileChangedOnDisk" with the buttons "Overwrite",
// "Reload" and "Cancel" (Escape). path is the file; only its name is shown.
ConflictAnswer AskAboutChangedFile(QWidget *parent, const QString &title, const QString &path);
