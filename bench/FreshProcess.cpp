#include "bench/FreshProcess.h"

#include "bench/Measure.h"
#include "bench/WindowDriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace Bench {
namespace {

constexpr char kLaunchVariable[] = "KESTRIX_BENCH_LAUNCH_NS";

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Since the parent started this process (the steady clock is one for all
// processes): loading, the application object, the window and its paint.
double msSinceLaunch()
{
    return double(steadyNs() - qgetenv(kLaunchVariable).toLongLong()) / 1e6;
}

double startUp(const QString &kind)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QMainWindow> window;
    if (kind == QLatin1String("fpd")) {
        window = startWindow(WindowConfig::fleet());
    } else if (kind == QLatin1String("z3")) {
        window = startWindow(WindowConfig::singlePlane());
    } else {
        window = std::make_unique<QMainWindow>();
        if (kind == QLatin1String("label")) // one line of text: the toolkit loads its fonts
            window->setCentralWidget(new QLabel(QStringLiteral("Kestrix")));
        window->resize(1280, 800);
        showUntilPainted(window.get());
    }
    return msSince(timer);
}

// The group frames are shown for the first time in a window by its first
// group choice: once per window, so once per process here.
Timing firstGroup()
{
    std::unique_ptr<KestrixWindow> window = startWindow(WindowConfig::fleet());
    loadRecord(*window, 0);
    Timing timing;
    timed(timing, [&] { clickGunGroup(*window, 1); });
    window->document().clearDirty();
    return timing;
}

// The backup is made by a run's first save: an edit to record 0, then Command3.
double firstSave()
{
    std::unique_ptr<KestrixWindow> window = startWindow(WindowConfig::fleet());
    loadRecord(*window, 0);
    QLineEdit *box = performanceBox(*window, 3);
    const QString text = box->text();
    const QChar last = text.isEmpty() ? u'0' : text.back();
    const char next = last.isDigit() ? char('0' + (last.digitValue() + 1) % 10) : '1';
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, next);
    settle();
    if (!window->document().isDirty())
        std::fprintf(stderr, "kestrix_bench: the edit before the first save changed nothing\n");
    Timing timing;
    timed(timing, [&] { clickSave(*window); });
    if (window->document().isDirty())
        std::fprintf(stderr, "kestrix_bench: the first save did not save\n");
    return timing.handled.front();
}

} // namespace

int runChild(const QStringList &arguments)
{
    const QString what = arguments.value(0);
    if (what == QLatin1String("start")) {
        const double ms = startUp(arguments.value(1));
        const double launchMs = msSinceLaunch();
        std::printf("%.3f %ld %.3f\n", ms, peakRssKb(), launchMs);
    } else if (what == QLatin1String("first-group")) {
        const Timing timing = firstGroup();
        std::printf("%.3f %.3f\n", timing.handled.front(), timing.painted.front());
    } else if (what == QLatin1String("first-save")) {
        std::printf("%.3f\n", firstSave());
    } else {
        std::fprintf(stderr, "kestrix_bench: unknown child %s\n", qPrintable(what));
        return 2;
    }
    std::fflush(stdout);
    // Leave at once: the measurement is printed, the window need not close.
    std::_Exit(0);
}

std::vector<std::vector<double>> runChildren(const QStringList &arguments, const QString &folder, int runs,
                                             const std::function<void()> &before)
{
    std::vector<std::vector<double>> columns;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        QProcess child;
        child.setWorkingDirectory(folder);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kLaunchVariable), QString::number(steadyNs()));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
        if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "kestrix_bench: child %s failed\n", qPrintable(arguments.join(u' ')));
            std::exit(2);
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
        if (columns.empty())
            columns.resize(fields.size());
        for (size_t c = 0; c < columns.size(); ++c)
            columns[c].push_back(fields.value(qsizetype(c)).toDouble());
    }
    return columns;
}

} // namespace Bench
