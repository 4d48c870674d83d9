#pragma once
// A window's answers to what a write asks (document/Questions), as dialogs,
// and how it reports what came of the write.
#include "document/FileSync.h"

#include <QString>

#include <functional>

class Document;

class QWidget;

class WindowQuestions : public Questions
{
public:
    WindowQuestions(QWidget *parent, QString title);

    // A QMessageBox named "FileChangedOnDisk" with the buttons "Overwrite",
    // "Reload" and "Cancel" (Escape). Only the file's name is shown.
    Changed fileChanged(const QString &path, const QStringList &what) override;
    // "The backup NAME.bak could not be written (why). Save without a backup?", OK or Cancel.
    bool writeWithoutBackup(const QString &path, const QString &message) override;

private:
    QWidget *m_parent;
    QString m_title;
};

// Saves records ids of the document as a window saves: its questions asked
// as dialogs under parent, Reload answered by running reload, a failure told
// under title and closed by keptNote. True when saved.
bool SaveRecords(Document &document, const QList<int> &ids, QWidget *parent, const QString &title,
                 const QString &keptNote, const std::function<void()> &reload);

// Tells what went wrong with a write, under title and closed by keptNote;
// nothing when it was written or the user's own answer stopped it. True
// when it was written.
bool ReportWrite(QWidget *parent, const QString &title, const FileSync::Result &result, const QString &keptNote);
