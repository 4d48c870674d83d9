/*
 * Shows a status-bar notice and a Reload button when the document reports records changed on disk.
 * The wording depends on whether the file can still read every such record. Each window activation
 * has the document look at its file again, and its changedOnDiskChanged signal then drives show().
 * Reload calls the supplied function, asking first when there are unsaved edits.
 */
#include "apps/common/ChangedFileNotice.h"

#include "document/Document.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

#include <algorithm>

ChangedFileNotice::ChangedFileNotice(QMainWindow *window, Document &document, std::function<void()> reload)
    : QObject(window)
    , m_window(window)
    , m_document(document)
    , m_reload(std::move(reload))
{
    m_notice = new QLabel(window);
    m_notice->setObjectName(QStringLiteral("statusFileChanged"));
    m_button = new QPushButton(QStringLiteral("Reload"), window);
    m_button->setObjectName(QStringLiteral("reloadFromDisk"));
    window->statusBar()->addWidget(m_notice);
    window->statusBar()->addWidget(m_button);
    // Both stay hidden until show() finds a problem to report.
    m_notice->hide();
    m_button->hide();
    connect(&document, &Document::changedOnDiskChanged, this, &ChangedFileNotice::show);
    connect(m_button, &QPushButton::clicked, this, &ChangedFileNotice::reloadAsked);
    window->installEventFilter(this);
}

void ChangedFileNotice::show()
{
    const QString path = m_document.file().path;
    const QString name = QFileInfo(path).fileName();
    QString problem;
    const QList<int> &changed = m_document.changedOnDisk();
    if (!changed.isEmpty()) {
        QString error;
        // Each changed id is read back from the file. If any read fails, the file no longer holds
        // that record and the second message is used; all_of stops at the first failure.
        const bool holds = std::all_of(changed.begin(), changed.end(),
                                       [&](int id) { return m_document.readRecord(id, &error).has_value(); });
        problem = holds ? QStringLiteral("%1 was changed by another program since this record was loaded.").arg(name)
                        : QStringLiteral("%1 no longer holds this record.").arg(name);
    }
    // An empty changed list leaves problem empty, which hides both the notice and the button
    // again.
    m_notice->setText(problem);
    m_notice->setVisible(!problem.isEmpty());
    m_button->setVisible(!problem.isEmpty());
}

bool ChangedFileNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate)
        m_document.refresh();
    return QObject::eventFilter(watched, event);
}

void ChangedFileNotice::reloadAsked()
{
    // With no unsaved edits the reload runs without asking. Cancel, or closing the box, leaves the
    // document as it is.
    if (m_document.isDirty()
        && QMessageBox::question(m_window, QStringLiteral("Reload"),
                                 QStringLiteral("Reload the record from %1? Your edits to it are dropped.")
                                     .arg(QFileInfo(m_document.file().path).fileName()),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
               != QMessageBox::Ok)
        return;
    m_reload();
}
