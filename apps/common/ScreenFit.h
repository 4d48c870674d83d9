#pragma once
// Makes the window fit the screen it opens on: the controls stand in a
// scroll area, so every one of them can be reached on a small screen, and
// the window opens at its natural size where the screen has room for it,
// at the available area otherwise.
class QMainWindow;
class QSize;
class QWidget;

namespace ScreenFit {

constexpr int kMinimumWidth = 800;
constexpr int kMinimumHeight = 600;

// Puts the central widget into a scroll area; the window can then be made
// as small as 800 × 600.
void makeScrollable(QMainWindow *window);

// The size to open at, for the screen the window is on; call before show().
void fitToScreen(QMainWindow *window);
// The same for a window that prefers a size of its own (a table that
// could use any width): that size where the screen has room for it, the
// screen's available area otherwise.
void fitToScreen(QWidget *window, const QSize &preferred);

} // namespace ScreenFit
