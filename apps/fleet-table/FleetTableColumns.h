#pragma once
// Which columns of the fleet table are shown: a default set, the choice made
// in the header's context menu, and its memory in the program's settings.
#include <QStringList>

class QTableView;

namespace FleetTableColumns {

// The field names shown when the user has chosen nothing yet.
const QStringList &defaultShown();

// Shows the remembered columns (the default set without a memory), and
// lets the header's context menu show and hide them, remembering the choice.
void setUp(QTableView *view);

// The field names of the columns shown now.
QStringList shown(const QTableView *view);

} // namespace FleetTableColumns
