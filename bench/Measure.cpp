/*
 * Measuring helpers shared by the benchmark. stats sorts a copy of the samples to get median, min
 * and max. showUntilPainted and settle pump the event loop until painting is done. timed takes two
 * samples per action from one start: when the action returns, and after settle. processTimes times
 * whole program runs and ends the benchmark on a run it refuses. peakRssKb reads the peak resident
 * size from /proc.
 */
#include "bench/Measure.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Bench {
namespace {

// Notes the first paint of a window.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *window) { window->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        // Returning false lets the paint go on to the window; the filter only watches.
        return false;
    }
};

} // namespace

// Taken by value, so sorting leaves the caller's vector as it was.
Stats stats(std::vector<double> samples)
{
    Stats s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    s.count = int(samples.size());
    s.min = samples.front();
    s.max = samples.back();
    const size_t n = samples.size();
    // Four sorted samples {1,3,5,9} give (3+5)/2 = 4; three, {1,3,5}, give 3.
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return s;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void showUntilPainted(QWidget *window)
{
    PaintWatch watch(window);
    window->show();
    // The filter sees only events sent to the window itself, so this waits for the window's own
    // paint.
    while (!watch.painted)
        QApplication::processEvents();
}

void settle()
{
    QApplication::processEvents();
    // What the paint itself posted (a layout asking for another pass).
    QApplication::sendPostedEvents();
}

void timed(Timing &timing, const std::function<void()> &action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    timing.handled.push_back(msSince(timer));
    settle();
    // Measured from the same start, so the painted time includes the handled time.
    timing.painted.push_back(msSince(timer));
}

long peakRssKb()
{
    // Without Linux's /proc, or without a VmHWM line, the result is -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

std::vector<double> processTimes(const QString &program, const QStringList &arguments, int repetitions,
                                 const std::function<bool(int)> &accepted, int *lines)
{
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        const bool finished = process.waitForFinished(60000);
        // Taken before the output is read, and also after a timeout, so reading is not counted.
        ms.push_back(msSince(timer));
        const QByteArray out = process.readAllStandardOutput();
        // Overwritten on each run, so the caller gets the last run's count.
        if (lines)
            *lines = int(out.count('\n'));
        if (!finished || process.exitStatus() != QProcess::NormalExit || !accepted(process.exitCode())) {
            std::fprintf(stderr, "kestrix_bench: %s %s ended with %d: %s\n", qPrintable(program),
                         qPrintable(arguments.join(u' ')), process.exitCode(),
                         process.readAllStandardError().constData());
            // One refused run stops the whole benchmark with exit code 2.
            std::exit(2);
        }
    }
    return ms;
}

} // namespace Bench
