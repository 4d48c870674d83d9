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
    connect(&document, &Document::fileRead, this, &FileWatch::follow); // a folder's files are known once read
    follow();
}

void FileWatch::follow()
{
    // The document's file, or each plane file of its folder. A file replaced
    // by renaming is no longer watched: watch the new one.
    const QStringList paths = m_document.watchedPaths();
    QStringList stale;
    for (const QString &watched : m_watcher.files())
        if (!paths.contains(watched))
            stale.append(watched);
    if (!stale.isEmpty())
        m_watcher.removePaths(stale);
    for (const QString &path : paths)
        if (!m_watcher.files().contains(path) && QFileInfo(path).isFile())
            m_watcher.addPath(path);
}
