#pragma once
// Starts the editor window and does what a user does in it, through the
// widgets' object names. The lists are reached as QAbstractItemView over
// their model, so the bench works whatever view class shows them.
#include "apps/record-window/KestrixWindow.h"

#include <QPoint>

#include <memory>

class QAbstractItemView;
class QAction;
class QLineEdit;

namespace Bench {

// A window of the given program, started in the current folder, at a fixed
// size, shown until its first paint. Exits the process if the start fails.
std::unique_ptr<KestrixWindow> startWindow(const WindowConfig &config);

QAbstractItemView *aircraftList(KestrixWindow &window);
int rowCount(QAbstractItemView *view);

// Scrolls the row into sight and lets the list settle (not part of a
// timed action); returns the point a click on it goes to.
QPoint bringIntoSight(QAbstractItemView *view, int row);
void clickAt(QAbstractItemView *view, QPoint at);

// Loads a record as a user does, dropping unsaved edits first so no
// question comes up; the window settles afterwards.
void loadRecord(KestrixWindow &window, int row);

void clickGunGroup(KestrixWindow &window, int group); // Option4(group), 1..6
void clickSave(KestrixWindow &window);                 // Command3

// Text3(i) with the focus in it and the cursor at its end.
QLineEdit *performanceBox(KestrixWindow &window, int i);
QAction *undoAction(KestrixWindow &window);

} // namespace Bench
