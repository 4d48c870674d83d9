/*
 * Binds Undo and Redo actions with the platform's standard shortcuts to the edit session, and
 * keeps their enabled state and text ("Undo <name>") in step with the session's history. Every
 * application focus change seals the session's current typing step. Line edits passed to
 * takeKeysFromBoxes let these shortcuts through to the window instead of handling them themselves.
 */
#include "apps/UndoActions.h"

#include "document/EditSession.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

UndoActions::UndoActions(EditSession &session, QWidget *window)
    : QObject(window)
    , m_session(session)
{
    m_undo = new QAction(window);
    m_undo->setObjectName(QStringLiteral("actionUndo"));
    m_undo->setShortcuts(QKeySequence::Undo);
    m_redo = new QAction(window);
    m_redo->setObjectName(QStringLiteral("actionRedo"));
    m_redo->setShortcuts(QKeySequence::Redo);
    // Added to the window so their shortcuts fire while any widget in it has focus.
    window->addAction(m_undo);
    window->addAction(m_redo);
    connect(m_undo, &QAction::triggered, &session, &EditSession::undo);
    connect(m_redo, &QAction::triggered, &session, &EditSession::redo);
    connect(&session, &EditSession::historyChanged, this, &UndoActions::update);
    // Leaving a box ends its typing step: the next typing is a step of its own.
    connect(qApp, &QApplication::focusChanged, &session, [&session] { session.sealStep(); });
    update();
}

void UndoActions::update()
{
    m_undo->setEnabled(m_session.canUndo());
    m_undo->setText(m_session.canUndo() ? QStringLiteral("Undo %1").arg(m_session.undoName()) : QStringLiteral("Undo"));
    m_redo->setEnabled(m_session.canRedo());
    m_redo->setText(m_session.canRedo() ? QStringLiteral("Redo %1").arg(m_session.redoName()) : QStringLiteral("Redo"));
}

void UndoActions::takeKeysFromBoxes(QWidget *area)
{
    for (QLineEdit *box : area->findChildren<QLineEdit *>())
        box->installEventFilter(this);
}

bool UndoActions::eventFilter(QObject *watched, QEvent *event)
{
    // ShortcutOverride is where a focused line edit claims the undo and redo keys for its own
    // undo. Ignoring the event and returning true stops the box from claiming them, so the
    // window's action runs the session's undo instead.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            // Not overridden: the key goes on to the window's shortcut.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
