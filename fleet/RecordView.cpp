/*
 * Loads a record into one window: the session's grid is filled first, then each typed editor reads
 * its values from the grid in a fixed order, and finally the dirty flag is cleared.
 */
#include "fleet/RecordView.h"

#include "editors/BasicFields.h"
#include "editors/FlagPanel.h"
#include "editors/GridPanel.h"
#include "editors/GunGroupPanel.h"
#include "editors/PerformancePanel.h"
#include "editors/RecordEditors.h"
#include "fleet/EditSession.h"

#include <QGroupBox>
#include <QTableView>

namespace RecordView {

void show(EditSession &session, const RecordEditors &editors, const QByteArray &bytes, qint64 recordPosition,
          ChosenGroup group)
{
    // The choice is reset before the grid is filled, so no gun group editor is loaded from the old
    // choice.
    if (group == ChosenGroup::Reset)
        editors.gunGroups->resetChoice();
    session.openRecord(bytes, recordPosition);
    // The code and flags load before the gun group frame is shown and the grid enabled; the
    // remaining editors follow.
    editors.basic->loadCode();
    editors.flags->loadFlags();
    editors.gunGroups->groupFrame()->show();
    editors.grid->grid()->setEnabled(true);
    editors.basic->loadYearAndCrew();
    editors.performance->loadValues();
    editors.gunGroups->loadGroupCount();
    editors.performance->loadUnitTexts();
    // The chosen group is refilled only after the group count has been loaded.
    if (group == ChosenGroup::Refill)
        editors.gunGroups->refillChosenGroup();
    // Cleared last, because each editor's change handling writes its value back and may have set
    // the flag.
    session.clearDirty();
}

} // namespace RecordView
