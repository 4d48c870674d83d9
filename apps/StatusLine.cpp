/*
 * Shows in the status bar the path set through setFile, in native separators, and whether the
 * document has unsaved edits. The text is rebuilt on each setFile call and each time the document
 * signals dirtyChanged.
 */
#include "apps/StatusLine.h"

#include "document/Document.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

StatusLine::StatusLine(QMainWindow *window, Document &document)
    : QObject(window)
    , m_document(document)
{
    m_label = new QLabel(window);
    m_label->setObjectName(QStringLiteral("statusFile"));
    window->statusBar()->addWidget(m_label, 1);
    connect(&m_document, &Document::dirtyChanged, this, &StatusLine::refresh);
    // Fills the label at once, so it reads "No file open" until setFile gives it a path.
    refresh();
}

void StatusLine::setFile(const QString &path)
{
    m_path = path;
    refresh();
}

void StatusLine::refresh()
{
    if (m_path.isEmpty()) {
        m_label->setText(QStringLiteral("No file open"));
        return;
    }
    m_label->setText(QDir::toNativeSeparators(m_path)
                     + (m_document.isDirty() ? QStringLiteral(" — unsaved edits") : QStringLiteral(" — no unsaved edits")));
}
