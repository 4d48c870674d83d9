#pragma once
// What a patch would do to the open document, shown before anything
// changes: a count ("12 changes, 1 conflict, 3 already applied"), every
// step in a table (conflicts first, with the value the record holds), and
// Apply (or Take Out) and Cancel. Apply is offered only when there is a
// change; conflicting fields are never applied.
#include "patch/PatchPlan.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

class PatchPreview : public QDialog
{
    Q_OBJECT
public:
    // patchName names the patch file in the title ("Apply Patch — anna.json").
    PatchPreview(const Patch::Plan &plan, Patch::Direction direction, const QString &patchName,
                 QWidget *parent = nullptr);

    // "12 changes, 1 conflict, 3 already applied" ("already out" when taking the patch out).
    static QString summary(const Patch::Plan &plan, Patch::Direction direction);

    QTableView *steps() const { return m_steps; }
    QPushButton *applyButton() const { return m_apply; }

private:
    QTableView *m_steps;
    QPushButton *m_apply;
};
