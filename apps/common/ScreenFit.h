#pragma once
// Makes the window fit the screen it opens on: the controls stand in a
// scroll area, so every one of them can be reached on a small screen, and
// the window opens at its natural size where the screen has room for it,
// at the available area otherwise.
class QMainWindow;

namespace ScreenFit {

constexpr int kMinimumWidth = 800;
constexpr int kMinimumHeight = 600;

// Puts the central widget into a scroll area; the window can then be made
// as small as 800 × 600.
void makeScrollable(QMainWindow *window);

// The size to open at, for the screen the window is on; call before show().
void fitToScreen(QMainWindow *window);

} // namespace ScreenFit
