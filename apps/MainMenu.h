#pragma once
// The window's menu bar: File, Edit and Help. The File items run what the
// window's own buttons and labels run, so they ask, refuse and save alike.
#include "apps/WindowConfig.h"

class QMainWindow;

namespace MainMenu {

void build(QMainWindow *window, const WindowConfig &config);

} // namespace MainMenu
