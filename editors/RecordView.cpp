/*
 * Puts a record into the window in one of two ways: show() loads freshly read bytes into the
 * document, and showOpen() redraws a record the document already holds. Both first hide the grid's
 * edit box and set the shown id, then reveal the group frame and enable the grid.
 */
#include "editors/RecordView.h"

#include "editors/GridPanel.h"
#include "editors/GunGroupPanel.h"
#include "editors/RecordEditors.h"
#include "editors/ShownRecord.h"

#include <QGroupBox>
#include <QTableView>

namespace RecordView {

void show(ShownRecord &record, const RecordEditors &editors, int id, const QByteArray &bytes, qint64 offset,
          ChosenGroup group, Document::History history)
{
    // A value typed into the grid's edit box belongs to the record it was typed for.
    editors.grid->hideEditBox();
    if (group == ChosenGroup::Reset)
        editors.gunGroups->resetChoice();
    // The id is set before the load, so signals the document sends for this id pass ShownRecord's
    // id filter.
    record.show(id);
    record.document().load(id, offset, bytes, history);
    editors.gunGroups->groupFrame()->show();
    editors.grid->grid()->setEnabled(true);
    // After the load, so the chosen group's controls read the new rows.
    if (group == ChosenGroup::Refill)
        editors.gunGroups->refillChosenGroup();
}

void showOpen(ShownRecord &record, const RecordEditors &editors, int id)
{
    editors.grid->hideEditBox();
    editors.gunGroups->resetChoice();
    record.show(id);
    // Nothing is loaded here, so reset is emitted directly to make every panel redraw.
    record.redraw();
    editors.gunGroups->groupFrame()->show();
    editors.grid->grid()->setEnabled(true);
}

} // namespace RecordView
