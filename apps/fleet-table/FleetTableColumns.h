#pragma once
// Which columns of the fleet table are shown: a default set, the choice made
// in the header's context menu, and its memory in the program's settings.
#include <QStringList>

class QMenu;
class QTableView;

namespace FleetTableColumns {

// The field names shown when the user has chosen nothing yet.
const QStringList &defaultShown();

// Shows the remembered columns (the default set without a memory), and
// lets the header's context menu show and hide them, remembering the choice.
void setUp(QTableView *view);

// The choices of the header's context menu (clicked: the column clicked,
// which it offers to hide; -1 for none), for a menu of the menu bar too.
void addChoices(QMenu *menu, QTableView *view, int clicked = -1);

// The field names of the columns shown now.
QStringList shown(const QTableView *view);

} // namespace FleetTableColumns
