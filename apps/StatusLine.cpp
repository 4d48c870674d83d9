#include "apps/StatusLine.h"

#include "document/EditSession.h"

#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

StatusLine::StatusLine(QMainWindow *window, EditSession &session)
    : QObject(window)
    , m_session(session)
{
    m_label = new QLabel(window);
    m_label->setObjectName(QStringLiteral("statusFile"));
    window->statusBar()->addWidget(m_label, 1);
    connect(&m_session, &EditSession::dirtyChanged, this, &StatusLine::refresh);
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
                     + (m_session.isDirty() ? QStringLiteral(" — unsaved edits") : QStringLiteral(" — no unsaved edits")));
}
