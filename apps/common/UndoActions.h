#pragma once
// Undo and Redo of the open record as window actions (actionUndo,
// actionRedo). Their texts name the step; Ctrl+Z and its kin reach them
// from anywhere in the window, inside a text box too.
#include <QObject>

class Document;
class QAction;
class QWidget;

class UndoActions : public QObject
{
    Q_OBJECT
public:
    UndoActions(Document &document, QWidget *window);

    QAction *undo() const { return m_undo; }
    QAction *redo() const { return m_redo; }

    // A text box claims Ctrl+Z for its own character undo; the boxes below
    // this widget leave the keys to the record's Undo and Redo instead.
    void takeKeysFromBoxes(QWidget *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    Document &m_document;
    QAction *m_undo;
    QAction *m_redo;
};
