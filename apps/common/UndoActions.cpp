/*
 * Creates the Undo and Redo actions on the window and connects them to the document's undo and
 * redo. Their enabled state and texts are refreshed from the document whenever its history
 * changes. An event filter on line edits lets the window's shortcuts take the undo keys away from
 * a box, and each focus change seals the document's current step.
 */
#include "apps/common/UndoActions.h"

#include "document/Document.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

UndoActions::UndoActions(Document &document, QWidget *window)
    : QObject(window)
    , m_document(document)
{
    // The actions are parented to and added to the window, so their shortcuts work from any of its
    // child widgets.
    m_undo = new QAction(window);
    m_undo->setObjectName(QStringLiteral("actionUndo"));
    m_undo->setShortcuts(QKeySequence::Undo);
    m_redo = new QAction(window);
    m_redo->setObjectName(QStringLiteral("actionRedo"));
    m_redo->setShortcuts(QKeySequence::Redo);
    window->addAction(m_undo);
    window->addAction(m_redo);
    connect(m_undo, &QAction::triggered, &document, &Document::undo);
    connect(m_redo, &QAction::triggered, &document, &Document::redo);
    connect(&document, &Document::historyChanged, this, &UndoActions::update);
    // Leaving a box ends its typing step: the next typing is a step of its own.
    connect(qApp, &QApplication::focusChanged, &document, [&document] { document.sealStep(); });
    // Sets the first state, because historyChanged has not fired yet.
    update();
}

void UndoActions::update()
{
    m_undo->setEnabled(m_document.canUndo());
    // With nothing to undo the action is disabled and reads plain "Undo"; otherwise the step's
    // name follows, as "Undo " plus undoName().
    m_undo->setText(m_document.canUndo() ? QStringLiteral("Undo %1").arg(m_document.undoName()) : QStringLiteral("Undo"));
    m_redo->setEnabled(m_document.canRedo());
    m_redo->setText(m_document.canRedo() ? QStringLiteral("Redo %1").arg(m_document.redoName()) : QStringLiteral("Redo"));
}

void UndoActions::takeKeysFromBoxes(QWidget *area)
{
    for (QLineEdit *box : area->findChildren<QLineEdit *>())
        box->installEventFilter(this);
}

bool UndoActions::eventFilter(QObject *watched, QEvent *event)
{
    // A line edit claims its own keys through ShortcutOverride. Ignoring the event for undo and
    // redo, and returning true so the box never sees it, lets the key fall through to the window's
    // action.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            // Not overridden: the key goes on to the window's shortcut.
            event->ignore();
            return true;
        }
    }
    // Every other event goes on to the box as usual.
    return QObject::eventFilter(watched, event);
}
