#include "apps/common/FileWatch.h"

#include "document/Document.h"

#include <QFileInfo>

FileWatch::FileWatch(Document &document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        m_document.refresh();
        follow();
    });
    connect(&document, &Document::fileOpened, this, &FileWatch::follow);
    follow();
}

void FileWatch::follow()
{
    // A file replaced by renaming is no longer watched: watch the new one.
    const QString path = m_document.file().path;
    if (!m_watcher.files().isEmpty() && !m_watcher.files().contains(path))
        m_watcher.removePaths(m_watcher.files());
    if (!path.isEmpty() && !m_watcher.files().contains(path) && QFileInfo(path).isFile())
        m_watcher.addPath(path);
}
