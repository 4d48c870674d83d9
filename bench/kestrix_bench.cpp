// Measures KestrixFPD against the floor of its toolkit, all in one run with
// the offscreen platform: start-up, record load, save and reload, choosing
// a gun group, typing into a performance box, and peak memory.
//   kestrix_bench                 the whole table
//   kestrix_bench --child fleet DIR   one fresh process: start-up in DIR, then
//   kestrix_bench --child empty|label "ms peak-kB" (an empty window: the floor; one label)
//   kestrix_bench --loads N           start-up, N record loads and group choices, for a profiler
#include "apps/KestrixWindow.h"
#include "fleet/DemoFleet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRepetitions = 15;

struct Stats {
    double median = 0, min = 0, max = 0;
    int count = 0;
};

Stats stats(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    Stats s;
    s.count = int(samples.size());
    s.min = samples.front();
    s.max = samples.back();
    const size_t n = samples.size();
    s.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return s;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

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
        return false;
    }
};

void showUntilPainted(QWidget *window)
{
    PaintWatch watch(window);
    window->show();
    while (!watch.painted)
        QApplication::processEvents();
}

// A fleet file of n records, the demo planes over and over.
QByteArray fleetOf(int n)
{
    const QList<DemoFleet::Plane> planes = DemoFleet::planes();
    QList<QByteArray> records;
    for (int i = 0; i < n; ++i)
        records.append(DemoFleet::recordBytes(planes.at(i % planes.size())));
    return DemoFleet::fleetBytes(records);
}

std::unique_ptr<KestrixWindow> startFleetWindow()
{
    auto window = std::make_unique<KestrixWindow>(WindowConfig::fleet());
    if (!window->startUp())
        std::exit(1);
    window->resize(1280, 800);
    showUntilPainted(window.get());
    return window;
}

enum class Start { Empty, Label, Fleet };

double startUpOnce(Start start)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QMainWindow> window;
    if (start == Start::Fleet) {
        window = startFleetWindow();
    } else {
        window = std::make_unique<QMainWindow>();
        if (start == Start::Label) // one line of text: the toolkit loads its fonts
            window->setCentralWidget(new QLabel(QStringLiteral("Kestrix")));
        window->resize(1280, 800);
        showUntilPainted(window.get());
    }
    const double ms = msSince(timer);
    window.reset();
    QApplication::processEvents();
    return ms;
}

// How long a user action takes: until its handling has returned (every
// editor has settled), and until the window is painted again.
struct Timing {
    std::vector<double> handled;
    std::vector<double> painted;
};

void timed(Timing &timing, const std::function<void()> &action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    timing.handled.push_back(msSince(timer));
    QApplication::processEvents(); // layout and paint
    timing.painted.push_back(msSince(timer));
}

void printRow(const char *name, const Stats &s)
{
    std::printf("| %-44s | %9.3f | %9.3f | %9.3f | %5d |\n", name, s.median, s.min, s.max, s.count);
}

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// A fresh process pays for the toolkit's first window as a user's start does.
int childMode(const QStringList &args)
{
    const QString kind = args.value(2);
    if (kind == QLatin1String("fleet"))
        QDir::setCurrent(args.value(3));
    const double ms = startUpOnce(kind == QLatin1String("fleet") ? Start::Fleet
                                  : kind == QLatin1String("label") ? Start::Label
                                                                   : Start::Empty);
    std::printf("%.3f %ld\n", ms, peakRssKb());
    return 0;
}

struct ChildResult {
    std::vector<double> ms;
    std::vector<double> kb;
};

ChildResult runChildren(const QStringList &arguments)
{
    ChildResult result;
    for (int i = 0; i < kRepetitions; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
        child.waitForFinished(120000);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        result.ms.push_back(fields.value(0).toDouble());
        result.kb.push_back(fields.value(1).toDouble());
    }
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child"))
        return childMode(args);
    if (args.value(1) == QLatin1String("--loads")) { // for a profiler: start-up, then N record loads
        QTemporaryDir folder;
        DemoFleet::writeFile(folder.filePath(QStringLiteral("planes.dat")), fleetOf(152));
        QDir::setCurrent(folder.path());
        std::unique_ptr<KestrixWindow> window = startFleetWindow();
        auto *list = window->findChild<QListWidget *>(QStringLiteral("List1"));
        Timing timing;
        for (int i = 0; i < args.value(2).toInt(); ++i) {
            timed(timing, [&] { list->setCurrentRow(i % list->count()); });
            auto *button = window->findChild<QRadioButton *>(QStringLiteral("Option4(%1)").arg(i % 6 + 1));
            timed(timing, [&] { button->setChecked(true); });
            window->session().clearDirty(); // choosing a group marks the record; no question between loads
        }
        return 0;
    }

    QTemporaryDir small, large;
    DemoFleet::writeFile(small.filePath(QStringLiteral("planes.dat")), fleetOf(152));
    DemoFleet::writeFile(large.filePath(QStringLiteral("planes.dat")), fleetOf(32767));

    const ChildResult emptyRuns = runChildren({QStringLiteral("empty")});
    const ChildResult labelRuns = runChildren({QStringLiteral("label")});
    const ChildResult smallRuns = runChildren({QStringLiteral("fleet"), small.path()});
    const ChildResult largeRuns = runChildren({QStringLiteral("fleet"), large.path()});
    const Stats empty = stats(emptyRuns.ms);
    const Stats start152 = stats(smallRuns.ms);
    const Stats start32767 = stats(largeRuns.ms);
    const Stats memEmpty = stats(emptyRuns.kb);
    const Stats memFleet = stats(smallRuns.kb);

    QDir::setCurrent(small.path());
    std::unique_ptr<KestrixWindow> window = startFleetWindow();
    auto *list = window->findChild<QListWidget *>(QStringLiteral("List1"));
    Timing load;
    for (int i = 0; i < list->count(); ++i) {
        list->scrollToItem(list->item(i));
        QApplication::processEvents();
        const QPoint at = list->visualItemRect(list->item(i)).center();
        timed(load, [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at); });
    }

    auto *save = window->findChild<QPushButton *>(QStringLiteral("Command3"));
    Timing saveReload;
    for (int i = 0; i < kRepetitions; ++i)
        timed(saveReload, [&] { save->click(); });

    Timing group;
    for (int i = 0; i < kRepetitions * 2; ++i) {
        auto *button = window->findChild<QRadioButton *>(QStringLiteral("Option4(%1)").arg(i % 6 + 1));
        timed(group, [&] { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); });
    }
    const double firstGroup = group.painted.front(); // the group frames' first display

    auto *box = window->findChild<QLineEdit *>(QStringLiteral("Text3(3)"));
    box->setFocus();
    Timing type;
    for (int i = 0; i < kRepetitions * 2; ++i) {
        box->end(false);
        timed(type, [&] { QTest::keyClick(box, Qt::Key_5); });
        QTest::keyClick(box, Qt::Key_Backspace);
        QApplication::processEvents();
    }
    window->session().clearDirty();
    window.reset();

    std::printf("Kestrix benchmark, offscreen, %d cores, Qt %s\n\n", QThread::idealThreadCount(), qVersion());
    std::printf("| %-44s | %9s | %9s | %9s | %5s |\n", "measure (ms; memory in kB)", "median", "min", "max", "runs");
    std::printf("|%s|%s|%s|%s|%s|\n", "----------------------------------------------", "-----------",
                "-----------", "-----------", "-------");
    printRow("start-up, empty QMainWindow (floor)", empty);
    printRow("start-up, QMainWindow with one label", stats(labelRuns.ms));
    printRow("start-up, KestrixFPD, 152 records", start152);
    printRow("start-up, KestrixFPD, 32767 records", start32767);
    printRow("record load (List1 click), 152 records", stats(load.handled));
    printRow("  ... and the window painted again", stats(load.painted));
    printRow("save and reload (Command3)", stats(saveReload.handled));
    printRow("  ... and the window painted again", stats(saveReload.painted));
    std::printf("| %-44s | %9.3f | %9s | %9s | %5d |\n", "first gun group chosen in a run, painted", firstGroup, "", "", 1);
    printRow("choose a gun group (Option4 click)", stats(group.handled));
    printRow("  ... and the window painted again", stats(group.painted));
    printRow("type one character into Text3(3)", stats(type.handled));
    printRow("  ... and the window painted again", stats(type.painted));
    printRow("peak RSS, empty QMainWindow process", memEmpty);
    printRow("peak RSS, QMainWindow with one label", stats(labelRuns.kb));
    printRow("peak RSS, KestrixFPD process, 152 records", memFleet);

    const auto verdict = [](double value, double target) { return value <= target ? "met" : "MISSED"; };
    std::printf("\n| %-48s | %8s | %8s | %6s |\n", "target", "value", "target", "")
        ;
    std::printf("|--------------------------------------------------|----------|----------|--------|\n");
    const double r1 = start152.median / empty.median;
    const double r2 = start32767.median / start152.median;
    const double r3 = memFleet.median / memEmpty.median;
    const double worstAction = std::max({stats(load.painted).max, stats(saveReload.painted).max,
                                         stats(group.painted).max, stats(type.painted).max});
    std::printf("| %-48s | %8.2f | %8.2f | %6s |\n", "start-up 152 / empty window (ratio)", r1, 1.3, verdict(r1, 1.3));
    std::printf("| %-48s | %8.2f | %8.2f | %6s |\n", "start-up 32767 / start-up 152 (ratio)", r2, 1.5, verdict(r2, 1.5));
    std::printf("| %-48s | %8.3f | %8.2f | %6s |\n", "record load median (ms)", stats(load.handled).median, 2.0,
                verdict(stats(load.handled).median, 2.0));
    std::printf("| %-48s | %8.3f | %8.2f | %6s |\n", "save + reload median (ms)", stats(saveReload.handled).median, 5.0,
                verdict(stats(saveReload.handled).median, 5.0));
    std::printf("| %-48s | %8.3f | %8.2f | %6s |\n", "slowest user action, painted (ms)", worstAction, 16.0,
                verdict(worstAction, 16.0));
    std::printf("| %-48s | %8.2f | %8.2f | %6s |\n", "peak memory / empty window (ratio)", r3, 1.25, verdict(r3, 1.25));
    return 0;
}
