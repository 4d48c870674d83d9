#pragma once
// Measurements that need a fresh process each time: start-up and peak
// memory (the toolkit's first window is paid as a user's start pays it),
// the first gun-group choice of a window and the first save of a run.
// The bench runs itself with --child; the child prints its numbers on one line.
#include <QStringList>

#include <functional>
#include <vector>

namespace Bench {

// The child's side: does the one measurement the arguments name.
//   --child start empty|label|fpd|z3   ms from the window's construction to its
//                                       first paint, peak kB, ms from launch to it
//   --child first-group                 handled ms, painted ms
//   --child first-save                  handled ms
// Runs in the current folder (a fleet's folder for fpd, first-group, first-save).
int runChild(const QStringList &arguments);

// The parent's side: the child run `runs` times in `folder`, one sample
// vector per printed number. `before` runs ahead of each child.
std::vector<std::vector<double>> runChildren(const QStringList &arguments, const QString &folder, int runs,
                                             const std::function<void()> &before = {});

} // namespace Bench
