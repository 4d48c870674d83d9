/*
 * Keeps a status-bar notice and a Reload button in step with whether the open record's bytes in
 * its file still match those loaded. check reads the record's slice of the file and compares it
 * with the document's loaded bytes. It runs on file-system change signals, on the record's reset
 * and saved signals, on window activation through the event filter, and after setFile or a reload.
 */
#include "apps/FileWatch.h"

#include "editors/ShownRecord.h"
#include "files/ByteFile.h"
#include "record/RecordLayout.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

FileWatch::FileWatch(QMainWindow *window, const ShownRecord &record, std::function<void()> reload)
    : QObject(window)
    , m_window(window)
    , m_record(record)
    , m_reload(std::move(reload))
{
    // Both widgets are parented to the window and stay hidden until check finds a mismatch.
    m_notice = new QLabel(window);
    m_notice->setObjectName(QStringLiteral("statusFileChanged"));
    m_button = new QPushButton(QStringLiteral("Reload"), window);
    m_button->setObjectName(QStringLiteral("reloadFromDisk"));
    window->statusBar()->addWidget(m_notice);
    window->statusBar()->addWidget(m_button);
    m_notice->hide();
    m_button->hide();
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatch::check);
    connect(&record, &ShownRecord::reset, this, &FileWatch::check); // a load
    connect(&record, &ShownRecord::saved, this, &FileWatch::check);
    connect(m_button, &QPushButton::clicked, this, &FileWatch::reloadAsked);
    window->installEventFilter(this);
}

void FileWatch::setFile(const QString &path)
{
    // Only one file is watched at a time, so the old path is dropped before the new one is set.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    m_path = path;
    check();
}

void FileWatch::check()
{
    // A file replaced by renaming is no longer watched: watch the new one.
    if (!m_path.isEmpty() && !m_watcher.files().contains(m_path) && QFileInfo(m_path).isFile())
        m_watcher.addPath(m_path);
    // An empty problem hides both widgets, so with no path or no open record the notice is hidden.
    QString problem;
    if (!m_path.isEmpty() && m_record.isOpen()) {
        QString error;
        // A failed read at the record's offset is reported as the file no longer holding the
        // record.
        const std::optional<QByteArray> there
            = ByteFile::read(m_path, m_record.document().offset(m_record.id()), Record::kKnownLength, &error);
        const QString name = QFileInfo(m_path).fileName();
        if (!there)
            problem = QStringLiteral("%1 no longer holds this record.").arg(name);
        else if (*there != m_record.document().fileBytes(m_record.id()))
            problem = QStringLiteral("%1 was changed by another program since this record was loaded.").arg(name);
    }
    m_notice->setText(problem);
    m_notice->setVisible(!problem.isEmpty());
    m_button->setVisible(!problem.isEmpty());
}

bool FileWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        check();
    // The filter only looks; the event always passes on.
    return QObject::eventFilter(watched, event);
}

void FileWatch::reloadAsked()
{
    // Asks only when there are unsaved edits; Cancel, the default, keeps them and nothing is
    // reloaded.
    if (m_record.document().isDirty()
        && QMessageBox::question(m_window, QStringLiteral("Reload"),
                                 QStringLiteral("Reload the record from %1? Your edits to it are dropped.")
                                     .arg(QFileInfo(m_path).fileName()),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
               != QMessageBox::Ok)
        return;
    m_reload();
    // Runs after the reload so that the notice clears once the loaded bytes match the file again.
    check();
}
