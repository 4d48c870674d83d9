#pragma once
// The File menu's patch items of a window over the document: "Apply
// Patch…" (actionApplyPatch) and "Take Patch Out…" (actionReversePatch)
// read a patch, plan it over the records as shown and preview it; Apply
// puts every change that does not conflict into the document as one undo
// step, for the save to write. "Save Changes as Patch…" (actionSavePatch)
// writes the unsaved changes as a patch file.
#include <QList>
#include <QObject>

#include "patch/PatchPlan.h"

class Document;
class QAction;
class QFileDialog;
class QMainWindow;
class QMenu;

class PatchActions : public QObject
{
    Q_OBJECT
public:
    PatchActions(Document &document, QMainWindow *window);

    QList<QAction *> items() const { return m_items; }
    // The items at the end of menu, behind a separator.
    void addTo(QMenu *menu);

    void applyPatch() { run(Patch::Direction::Forward); }
    void reversePatch() { run(Patch::Direction::Reverse); }
    void saveChanges();

private:
    QAction *makeAction(const char *name, const QString &text, void (PatchActions::*slot)());
    QFileDialog *dialog();
    // False, after saying so under title, when no file with records is open.
    bool hasRecords(const QString &title);
    void run(Patch::Direction direction);

    Document &m_document;
    QMainWindow *m_window;
    QFileDialog *m_dialog = nullptr;
    QList<QAction *> m_items;
};
