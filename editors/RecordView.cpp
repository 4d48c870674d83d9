#include "editors/RecordView.h"

#include "editors/BasicFields.h"
#include "editors/FlagPanel.h"
#include "editors/GridPanel.h"
#include "editors/GunGroupPanel.h"
#include "editors/PerformancePanel.h"
#include "editors/RecordEditors.h"
#include "document/EditSession.h"
#include "document/RecordGridModel.h"

#include <QGroupBox>
#include <QTableView>

namespace RecordView {

void show(EditSession &session, const RecordEditors &editors, const QByteArray &bytes, qint64 recordPosition,
          ChosenGroup group, History history)
{
    const QuietEdits quiet(session);
    // A value typed into the grid's edit box belongs to the record it was typed for.
    editors.grid->hideEditBox();
    if (group == ChosenGroup::Reset)
        editors.gunGroups->resetChoice();
    session.openRecord(bytes, recordPosition);
    editors.basic->loadCode();
    editors.flags->loadFlags();
    editors.gunGroups->groupFrame()->show();
    editors.grid->grid()->setEnabled(true);
    editors.basic->loadYearAndCrew();
    editors.performance->loadValues();
    editors.gunGroups->loadGroupCount();
    editors.performance->loadUnitTexts();
    if (group == ChosenGroup::Refill)
        editors.gunGroups->refillChosenGroup();
    session.markClean(history == History::Clear ? EditSession::History::Clear : EditSession::History::Keep);
}

void refresh(EditSession &session, const RecordEditors &editors)
{
    const QuietEdits quiet(session);
    const HeldWrites held(session);
    editors.basic->showCode(RecordGridModel::Value);
    editors.flags->loadFlags();
    editors.basic->loadYearAndCrew();
    editors.performance->loadValues();
    editors.gunGroups->loadGroupCount();
    editors.performance->loadUnitTexts();
    editors.gunGroups->showChosenGroup();
}

} // namespace RecordView
