/*
 * Keeps the status bar's file line in step with the shown record's document. The line reads "No
 * file open" until a path is set. After a save under another name, it shows a saved-to note.
 * Otherwise it shows the path and whether there are unsaved edits. refresh runs on each setter and
 * on every dirtyChanged signal, so edits update the line without the window calling it.
 */
#include "apps/record-window/StatusLine.h"

#include "editors/ShownRecord.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

StatusLine::StatusLine(QMainWindow *window, const ShownRecord &record)
    : QObject(window)
    , m_record(record)
{
    m_label = new QLabel(window);
    m_label->setObjectName(QStringLiteral("statusFile"));
    // A stretch of 1 lets the label take the bar's spare width.
    window->statusBar()->addWidget(m_label, 1);
    connect(&record.document(), &Document::dirtyChanged, this, &StatusLine::refresh);
    // With no path yet, this first pass shows "No file open".
    refresh();
}

void StatusLine::setFile(const QString &path)
{
    m_path = path;
    // A newly opened file starts without the previous file's saved-as note.
    m_savedAs.clear();
    refresh();
}

void StatusLine::setSavedAs(const QString &path)
{
    m_savedAs = path;
    refresh();
}

void StatusLine::refresh()
{
    if (m_path.isEmpty()) {
        m_label->setText(QStringLiteral("No file open"));
        return;
    }
    // An edit after the save, or a save into the open file, ends the note.
    const Document &document = m_record.document();
    if (document.isDirty() || document.rowsDifferingFromFile(m_record.id()) == 0)
        m_savedAs.clear();
    if (!m_savedAs.isEmpty()) {
        m_label->setText(QStringLiteral("%1 — edits saved to %2; %1 differs from them")
                             .arg(QDir::toNativeSeparators(m_path), QFileInfo(m_savedAs).fileName()));
        return;
    }
    m_label->setText(QDir::toNativeSeparators(m_path)
                     + (document.isDirty() ? QStringLiteral(" — unsaved edits") : QStringLiteral(" — no unsaved edits")));
}
