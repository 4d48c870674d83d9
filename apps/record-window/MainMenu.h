#pragma once
// The window's menu bar: File, Edit and Help. The File items run what the
// window's own buttons and labels run, so they ask, refuse and save alike.
#include "apps/common/WindowConfig.h"

#include <QList>

class QAction;
class QMainWindow;

namespace MainMenu {

void build(QMainWindow *window, const WindowConfig &config);

// Items that move records between files: into the File menu before Quit,
// and at the end of the Edit menu, each group behind a separator.
void addTransferItems(QMainWindow *window, const QList<QAction *> &fileItems, const QList<QAction *> &editItems);

} // namespace MainMenu
