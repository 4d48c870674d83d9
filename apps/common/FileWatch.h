#pragma once
// Notices when another program changes the document's file, without
// waiting for a save: a file-system watcher that has the document look at
// its file again. Records that are not open then show what the file holds
// now; open ones that changed under their edits are the document's
// changedOnDisk(), which ChangedFileNotice shows.
#include <QFileSystemWatcher>
#include <QObject>

class Document;

class FileWatch : public QObject
{
    Q_OBJECT
public:
    FileWatch(Document &document, QObject *parent);

private:
    void follow();

    Document &m_document;
    QFileSystemWatcher m_watcher;
};
