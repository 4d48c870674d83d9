#pragma once
// Timing and memory measurement shared by every part of the benchmark:
// sample statistics, a user action timed until handled and until painted,
// a window shown until its first paint, and the process's peak memory.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace Bench {

constexpr int kRepetitions = 15;

struct Stats {
    double median = 0, min = 0, max = 0;
    int count = 0;
};

Stats stats(std::vector<double> samples);

double msSince(const QElapsedTimer &timer);

// Shows the window and returns once its first paint has been processed.
void showUntilPainted(QWidget *window);

// Lets pending layout and paint run, the work that follows an action.
void settle();

// How long a user action takes: until its handling has returned (every
// editor has settled), and until the window is painted again.
struct Timing {
    std::vector<double> handled;
    std::vector<double> painted;
};

void timed(Timing &timing, const std::function<void()> &action);

// Wall times of whole program runs through QProcess, start to exit. A run
// that does not finish, or ends with an exit code `accepted` refuses, stops
// the benchmark; *lines gets the last run's lines of output.
std::vector<double> processTimes(const QString &program, const QStringList &arguments, int repetitions,
                                 const std::function<bool(int)> &accepted, int *lines = nullptr);

// This process's peak resident memory (VmHWM) in kB.
long peakRssKb();

} // namespace Bench
