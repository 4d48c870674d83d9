// Measures KestrixFPD, Kestrix 2010Z3 and the command-line tool kestrix
// against floors taken in the same run (offscreen platform) and prints one
// table of measurements and one of targets, met or MISSED.
//   kestrix_bench                the whole run (a few minutes)
//   kestrix_bench --child ...    one fresh-process measurement (see FreshProcess.h)
//   kestrix_bench --loads N      start-up, N record loads and group choices, for a profiler
//   kestrix_bench --table        the fleet table's rows alone
//   kestrix_bench --many         every record changed at once: import, undo, redo, save
//   kestrix_bench --query        the fleet query rows alone
//   kestrix_bench --patch        the patch rows alone
//   kestrix_bench --check        kestrix check and the live re-check alone
//   kestrix_bench --problems     the fleet table's Problems panel alone
//   kestrix_bench --selection    the fleet table's large selections and the `or` filter alone
#include "bench/CheckBench.h"
#include "bench/ProblemsBench.h"
#include "bench/FreshProcess.h"
#include "bench/Measure.h"
#include "bench/ManyRecords.h"
#include "bench/SelectionBench.h"
#include "bench/TableActions.h"
#include "bench/WindowDriver.h"
#include "demo/DemoFleet.h"
#include "document/FleetQuery.h"
#include "files/FleetFile.h"
#include "record/RecordLayout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace Bench;

namespace {

// A fleet file of n records, the demo planes over and over; with changedEvery,
// every such record holds the next demo plane instead (a second fleet to diff).
QByteArray fleetOf(int n, int changedEvery = 0)
{
    // Records cycle through the demo planes: record i holds plane i modulo their count, or plane
    // i+1 when i is a multiple of changedEvery. With n = 32767 and changedEvery = 500, records 0,
    // 500, ..., 32500 differ, which is 66 records.
    const QList<DemoFleet::Plane> planes = DemoFleet::planes();
    QList<QByteArray> records;
    for (int i = 0; i < n; ++i) {
        const int shift = changedEvery > 0 && i % changedEvery == 0 ? 1 : 0;
        records.append(DemoFleet::recordBytes(planes.at((i + shift) % planes.size())));
    }
    return DemoFleet::fleetBytes(records);
}

QString fleetIn(const QTemporaryDir &folder)
{
    // Every fleet is planes.dat in its own temporary folder, the name the window and the tool read
    // from the current folder.
    return folder.filePath(QStringLiteral("planes.dat"));
}

QString cliPath()
{
#ifdef KESTRIX_CLI
    // The tool path compiled in is used when that file exists. Otherwise the kestrix binary one
    // folder above this program's is used.
    if (QFileInfo::exists(QStringLiteral(KESTRIX_CLI)))
        return QStringLiteral(KESTRIX_CLI);
#endif
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../kestrix"));
}

// Wall time of a whole program run through QProcess, start to exit.
std::vector<double> processRuns(const QString &program, const QStringList &arguments, int expectedExit)
{
    // The predicate accepts only the expected exit code. The diff runs below expect 1, the list
    // and set runs expect 0.
    return processTimes(program, arguments, kRepetitions, [expectedExit](int exit) { return exit == expectedExit; });
}

// The cost of copying the 7 MB fleet once, the floor of every backup of it.
std::vector<double> copyRuns(const QString &from, const QString &to)
{
    std::vector<double> ms;
    for (int i = 0; i < kRepetitions; ++i) {
        // The target is removed before each copy because QFile::copy does not overwrite an
        // existing file. It is removed again after the loop.
        QFile::remove(to);
        QElapsedTimer timer;
        timer.start();
        QFile::copy(from, to);
        ms.push_back(msSince(timer));
    }
    QFile::remove(to);
    return ms;
}

struct Actions {
    // Each Timing gets both a handled and a painted sample for every action passed to timed.
    Timing load, saveReload, groupAfterLoad, groupAgain, type, undo;
};

// The user actions, one window of 152 records, in this process.
Actions userActions()
{
    Actions a;
    std::unique_ptr<KestrixWindow> window = startWindow(WindowConfig::fleet());
    QAbstractItemView *list = aircraftList(*window);
    const int count = rowCount(list);
    // Every record of the list is loaded once. Scrolling the row into sight happens outside the
    // timing, and only the click is timed.
    for (int i = 0; i < count; ++i) {
        const QPoint at = bringIntoSight(list, i);
        timed(a.load, [&] { clickAt(list, at); });
    }

    // Save + reload is clicked kRepetitions times on the record the loads left current.
    for (int i = 0; i < kRepetitions; ++i)
        timed(a.saveReload, [&] { clickSave(*window); });

    // The window's first group choice is measured in fresh processes; here it
    // only shows the group frames once, as any earlier choice in a run has.
    clickGunGroup(*window, 1);
    settle();
    // A record load comes before each pair, so the first choice follows a fresh load and the
    // second changes group on the same record. Groups step through 1..6; for example i = 5 picks
    // 6, then (5 + 1) % 6 + 1 = 1.
    for (int i = 0; i < kRepetitions * 2; ++i) {
        loadRecord(*window, (i * 7) % count); // hides the group frames again
        timed(a.groupAfterLoad, [&] { clickGunGroup(*window, i % 6 + 1); });
        timed(a.groupAgain, [&] { clickGunGroup(*window, (i + 1) % 6 + 1); });
    }

    loadRecord(*window, 0);
    // Each round types a 5 at the end of Text3(3) and undoes it. The text read before the loop
    // must come back every time, and a mismatch or a disabled undo is reported on stderr without
    // stopping the run.
    QLineEdit *box = performanceBox(*window, 3);
    QAction *undo = undoAction(*window);
    const QString before = box->text();
    for (int i = 0; i < kRepetitions * 2; ++i) {
        box->end(false);
        timed(a.type, [&] { QTest::keyClick(box, Qt::Key_5); });
        if (!undo->isEnabled())
            std::fprintf(stderr, "kestrix_bench: nothing to undo after typing\n");
        timed(a.undo, [&] { undo->trigger(); });
        if (box->text() != before)
            std::fprintf(stderr, "kestrix_bench: the undo left \"%s\", not \"%s\"\n", qPrintable(box->text()),
                         qPrintable(before));
    }
    // Cleared so the window closes without asking about the typed and undone edits.
    window->document().clearDirty();
    return a;
}

// The profiler's mode: start-up, then N record loads and group choices.
int profileLoads(int n)
{
    // Uses whatever planes.dat the current folder holds. The timings are not printed, because this
    // mode is for a profiler watching the process.
    std::unique_ptr<KestrixWindow> window = startWindow(WindowConfig::fleet());
    QAbstractItemView *list = aircraftList(*window);
    Timing timing;
    for (int i = 0; i < n; ++i) {
        // Row i modulo the list's length, so n may be larger than the number of records.
        const QPoint at = bringIntoSight(list, i % rowCount(list));
        timed(timing, [&] { clickAt(list, at); });
        timed(timing, [&] { clickGunGroup(*window, i % 6 + 1); });
        window->document().clearDirty(); // choosing a group marks the record; no question between loads
    }
    return 0;
}

// The profiler's mode for typing: N typed digits and their undos, medians printed.
int profileTyping(int n)
{
    // A 152-record fleet is written to a temporary folder, which becomes current so the window
    // starts on it.
    QTemporaryDir folder;
    DemoFleet::writeFile(fleetIn(folder), fleetOf(152));
    QDir::setCurrent(folder.path());
    std::unique_ptr<KestrixWindow> window = startWindow(WindowConfig::fleet());
    loadRecord(*window, 0);
    QLineEdit *box = performanceBox(*window, 3);
    QAction *undo = undoAction(*window);
    Timing type, undone;
    for (int i = 0; i < n; ++i) {
        box->end(false);
        timed(type, [&] { QTest::keyClick(box, Qt::Key_5); });
        timed(undone, [&] { undo->trigger(); });
    }
    // Only the handled times are printed, as medians over the n runs.
    std::printf("typed %.3f ms, undone %.3f ms (handled medians of %d)\n", stats(type.handled).median,
                stats(undone.handled).median, n);
    return 0;
}

// --- The report ---

void printHeader()
{
    // The measure name takes 52 characters, which printSection's padding also fills.
    std::printf("| %-52s | %4s | %9s | %9s | %9s | %4s |\n", "measure", "unit", "median", "min", "max", "runs");
    // The dashes span the 52-character name plus its two surrounding spaces.
    std::printf("|%s|------|-----------|-----------|-----------|------|\n", QByteArray(54, '-').constData());
}

void printRow(const char *name, const char *unit, const std::vector<double> &samples)
{
    const Stats s = stats(samples);
    // Each row gives the median, minimum and maximum of the samples and how many samples there
    // were.
    std::printf("| %-52s | %4s | %9.3f | %9.3f | %9.3f | %4d |\n", name, unit, s.median, s.min, s.max, s.count);
}

void printSection(const char *name)
{
    // The bold name plus 48 - strlen(name) spaces fills the 52-character column. For example, a
    // 20-character name gets 28 spaces: 4 asterisks + 20 + 28 = 52.
    std::printf("| **%s**%*s |      |           |           |           |      |\n", name, int(48 - strlen(name)), "");
}

void printTarget(const char *name, double value, double limit, const char *unit)
{
    // A target is met when the value is at or below the limit, so an equal value counts as met.
    std::printf("| %-58s | %9.3f | %6.2f %-5s | %6s |\n", name, value, limit, unit, value <= limit ? "met" : "MISSED");
}

void printReference(const char *name, double value, const char *unit)
{
    // A reference has an empty limit and "ref." in place of met or MISSED.
    std::printf("| %-58s | %9.3f | %6s %-5s | %6s |\n", name, value, "", unit, "ref.");
}

// The fleet table's rows and targets on a 32767-record fleet.
void printTable(const TableActions &t, const std::vector<double> &where)
{
    printSection("fleet table, KestrixFPD, 32767 records");
    printRow("open the table (View > Fleet Table), painted", "ms", t.open);
    printRow("sort by Max speed (header click), painted", "ms", t.sort.painted);
    printRow("one keystroke in the filter, painted", "ms", t.keystroke.painted);
    printRow("scroll one page (PageDown), painted", "ms", t.page.painted);
    printRow("one cell edit (Enter), painted", "ms", t.edit.painted);
    printRow("kestrix list --where \"german fighter max_speed>40000\"", "ms", where);
    std::printf("\n| %-58s | %9s | %13s | %6s |\n", "fleet table target", "value", "limit", "");
    std::printf("|%s|-----------|---------------|--------|\n", QByteArray(60, '-').constData());
    // Opening and kestrix list are judged on medians. The interactive actions are judged on their
    // slowest painted run.
    printTarget("open the table, median", stats(t.open).median, 150, "ms");
    printTarget("sort, slowest", stats(t.sort.painted).max, 150, "ms");
    printTarget("filter keystroke, slowest", stats(t.keystroke.painted).max, 50, "ms");
    printTarget("scroll one page, slowest", stats(t.page.painted).max, 16, "ms");
    printTarget("cell edit, slowest", stats(t.edit.painted).max, 16, "ms");
    printTarget("kestrix list --where, median", stats(where).median, 100, "ms");
    printReference("peak memory without the table", double(t.withoutKb), "kB");
    // The limit is three times the 7078076-byte file, in kB: 21234228 / 1024, about 20737 kB. The
    // value is the peak after the first opening minus the peak before it.
    printTarget("peak memory added by the table (limit 3x file)", double(t.openedKb - t.withoutKb),
                3 * 7078076 / 1024.0, "kB");
}

// The query language on 32767 records: a three-term `or` in this process
// over every record, against the loop that reads the same rows and tests
// nothing, and `kestrix list --where` against `kestrix list`.
struct QueryRuns {
    // floor and query are in-process loops; listFloor and listWhere are whole tool runs.
    std::vector<double> floor, query, listFloor, listWhere;
    int selected = 0;
};

QueryRuns queryRuns(const QString &fleetPath, const QString &kestrix)
{
    QFile file(fleetPath);
    file.open(QIODevice::ReadOnly);
    const QByteArray fleet = file.readAll();
    // The record count is the file's size, less four bytes that belong to no record, divided by
    // the record length.
    const int count = int((fleet.size() - 4) / Record::kRecordLength);
    // The floor reads exactly the rows the query reads, so the gap between the two loops is the
    // testing alone.
    const QList<int> rowsRead = FleetQuery::rowsRead(FleetQuery::parse(kOrQuery));
    QueryRuns runs;
    FieldTable::RowValues rows{};
    for (int i = 0; i < kRepetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        // volatile keeps the compiler from dropping the summing loop, whose result is otherwise
        // never used.
        volatile double sum = 0;
        for (int record = 0; record < count; ++record) {
            const char *bytes = fleet.constData() + FleetFile::recordPosition(record);
            for (int row : rowsRead)
                rows[row - 1] = quint8(bytes[row - 1]);
            sum = sum + rows[Record::kCodeRow - 1];
        }
        runs.floor.push_back(msSince(timer));
        timer.start();
        const FleetQuery::Query query = FleetQuery::parse(kOrQuery); // each keystroke parses again
        const QList<int> read = FleetQuery::rowsRead(query);
        int selected = 0;
        for (int record = 0; record < count; ++record) {
            const char *bytes = fleet.constData() + FleetFile::recordPosition(record);
            for (int row : read)
                rows[row - 1] = quint8(bytes[row - 1]);
            selected += FleetQuery::matches(query, rows);
        }
        runs.query.push_back(msSince(timer));
        // Only the last repetition's count is kept; it is printed with the query.
        runs.selected = selected;
    }
    // kestrix list alone is the floor for list --where, and both runs expect exit 0.
    runs.listFloor = processRuns(kestrix, {"list", fleetPath}, 0);
    runs.listWhere = processRuns(kestrix, {"list", fleetPath, "--where", kOrQuery}, 0);
    return runs;
}

void printQuery(const QueryRuns &q)
{
    printSection("fleet query, 32767 records");
    printRow("reading the rows it needs, no test (floor)", "ms", q.floor);
    printRow("FleetQuery parse + matches, every record", "ms", q.query);
    printRow("kestrix list (floor)", "ms", q.listFloor);
    printRow("kestrix list --where, the same query", "ms", q.listWhere);
    std::printf("\n| %-58s | %9s | %13s | %6s |\n", "fleet query target", "value", "limit", "");
    std::printf("|%s|-----------|---------------|--------|\n", QByteArray(60, '-').constData());
    printTarget("FleetQuery over every record, median", stats(q.query).median, 50, "ms");
    printTarget("kestrix list --where, median", stats(q.listWhere).median, 100, "ms");
    // Ratios of medians: how many times its floor each measure takes.
    printReference("FleetQuery / reading its rows", stats(q.query).median / stats(q.floor).median, "x");
    printReference("kestrix list --where / kestrix list", stats(q.listWhere).median / stats(q.listFloor).median, "x");
    std::printf("\nThe query: %s (selects %d of 32767 records)\n", qPrintable(kOrQuery), q.selected);
}

// The table's large selections and its filter typed as a three-term `or`,
// and kestrix list --where with that query, on 32767 records.
void printSelection(const SelectionTimings &t, const std::vector<double> &listFloor, const std::vector<double> &where)
{
    printSection("fleet table selections, 32767 records, all columns");
    printRow("each keystroke typing the three-term or, painted", "ms", t.keystroke.painted);
    printRow("every field of every record decoded (floor)", "ms", t.decode);
    printRow("Ctrl+A then Ctrl+C, handled", "ms", t.copy.handled);
    printRow("Ctrl+A then Ctrl+D (more than eight: refused), painted", "ms", t.compare.painted);
    printRow("one column's +=1 converted, no document (floor)", "ms", t.encode);
    printRow("one column selected, Ctrl+Enter +=1, painted", "ms", t.relative.painted);
    printRow("kestrix list (floor)", "ms", listFloor);
    printRow("kestrix list --where, the three-term or", "ms", where);
    std::printf("\n| %-58s | %9s | %13s | %6s |\n", "fleet table selection target", "value", "limit", "");
    std::printf("|%s|-----------|---------------|--------|\n", QByteArray(60, '-').constData());
    printTarget("filter keystroke, three-term or, slowest", stats(t.keystroke.painted).max, 50, "ms");
    printTarget("kestrix list --where, median", stats(where).median, 100, "ms");
    printTarget("Ctrl+A Ctrl+C, slowest", stats(t.copy.handled).max, 1000, "ms");
    printTarget("Ctrl+A Ctrl+D, slowest", stats(t.compare.painted).max, 100, "ms");
    printTarget("Ctrl+Enter +=1 on a whole column, slowest", stats(t.relative.painted).max, 2000, "ms");
    printReference("Ctrl+C / decoding every field", stats(t.copy.handled).median / stats(t.decode).median, "x");
    printReference("Ctrl+Enter / converting the column", stats(t.relative.painted).median / stats(t.encode).median, "x");
    printReference("characters copied", double(t.copiedBytes), "chars");
}

int selectionOnly()
{
    QTemporaryDir large;
    // The 32767-record fleet goes into a temporary folder, which becomes current because
    // selectionTimings opens the window on planes.dat there.
    DemoFleet::writeFile(fleetIn(large), fleetOf(32767));
    QDir::setCurrent(large.path());
    // Five repetitions, as in the full run.
    const SelectionTimings timings = selectionTimings(5);
    const auto listFloor = processRuns(cliPath(), {"list", fleetIn(large)}, 0);
    const auto where = processRuns(cliPath(), {"list", fleetIn(large), "--where", kOrQuery}, 0);
    printHeader();
    printSelection(timings, listFloor, where);
    return 0;
}

int queryOnly()
{
    QTemporaryDir large;
    DemoFleet::writeFile(fleetIn(large), fleetOf(32767));
    // queryRuns reads the fleet by path, so the current folder is left unchanged.
    const QueryRuns runs = queryRuns(fleetIn(large), cliPath());
    printHeader();
    printQuery(runs);
    return 0;
}

// kestrix check on 32767 records, and the re-check a live panel runs per edit.
void printCheck(const CheckTimings &t)
{
    printSection("check, 32767 records (one in fifty broken)");
    printRow("kestrix check (QProcess wall time)", "ms", t.check);
    printRow("kestrix list, same fleet (floor)", "ms", t.list);
    printRow("whole fleet checked in process", "ms", t.fullCheck);
    printRow("one edit re-checked", "ms", t.edit);
    printRow("one code changed into a shared one, re-checked", "ms", t.codeEdit);
    std::printf("\n| %-58s | %9s | %13s | %6s |\n", "check target", "value", "limit", "");
    std::printf("|%s|-----------|---------------|--------|\n", QByteArray(60, '-').constData());
    printTarget("kestrix check, median", stats(t.check).median, 150, "ms");
    printReference("kestrix check / kestrix list, medians", stats(t.check).median / stats(t.list).median, "x");
    // The slower of the single-edit and code-edit re-checks is held to the 5 ms limit.
    printTarget("one edit re-checked, slowest", std::max(stats(t.edit).max, stats(t.codeEdit).max), 5, "ms");
    printReference("problems kestrix check printed", t.problems, "lines");
}

// The fleet table's Problems panel on the check fleet: one edit with the
// panel open, re-checked and shown, against the table alone.
void printProblems(const ProblemsTimings &t)
{
    printSection("Problems panel, 32767 records (one in fifty broken)");
    printRow("open the table with the check and the panel, painted", "ms", t.open);
    printRow("table edit, check disconnected (floor), handled", "ms", t.floor.handled);
    printRow("  ... painted", "ms", t.floor.painted);
    printRow("table edit with the panel: re-check + rows in place, handled", "ms", t.edit.handled);
    printRow("  ... painted", "ms", t.edit.painted);
    printRow("code set to a growing shared one, handled", "ms", t.codeEdit.handled);
    printRow("  ... painted", "ms", t.codeEdit.painted);
    printRow("every record's stall speed in one step, then undo, painted", "ms", t.wholeColumn.painted);
    printRow("  ... check disconnected (floor)", "ms", t.wholeColumnFloor.painted);
    printReference("rows of the panel after that step", t.wholeColumnRows, "rows");
    std::printf("\n| %-58s | %9s | %13s | %6s |\n", "problems panel target", "value", "limit", "");
    std::printf("|%s|-----------|---------------|--------|\n", QByteArray(60, '-').constData());
    printTarget("edit with the panel, handled, slowest",
                std::max(stats(t.edit.handled).max, stats(t.codeEdit.handled).max), 5, "ms");
    // A difference of medians rather than a ratio: the time the panel adds to one handled edit.
    printReference("edit with the panel - floor, medians",
                   stats(t.edit.handled).median - stats(t.floor.handled).median, "ms");
    printReference("problems listed when the panel opened", t.problems, "rows");
}

int problemsOnly()
{
    QTemporaryDir folder;
    // problemsTimings opens planes.dat in the current folder, so the check fleet is written here
    // and the folder made current.
    writeCheckFleet(folder.path());
    QDir::setCurrent(folder.path());
    const ProblemsTimings timings = problemsTimings(kRepetitions);
    printHeader();
    printProblems(timings);
    return 0;
}

int checkOnly()
{
    QTemporaryDir folder;
    // writeCheckFleet's return value is passed straight to checkTimings with the tool's path.
    const CheckTimings timings = checkTimings(cliPath(), writeCheckFleet(folder.path()), kRepetitions);
    printHeader();
    printCheck(timings);
    return 0;
}

void printMany(const ManyRecords &m)
{
    // The title carries the record count the ManyRecords result reports. It is built as a QString
    // and passed on as UTF-8.
    printSection(QStringLiteral("every record changed, KestrixFPD, %1 records").arg(m.records).toUtf8().constData());
    printRow("a whole column imported (plan and apply)", "ms", m.import);
    printRow("its undo", "ms", m.undo);
    printRow("its redo", "ms", m.redo);
    printRow("File > Save of every record (fleet table)", "ms", m.save);
    printRow("the whole file written and synced (floor)", "ms", m.floor);
    std::printf("\n| %-58s | %9s | %13s | %6s |\n", "every record target", "value", "limit", "");
    std::printf("|%s|-----------|---------------|--------|\n", QByteArray(60, '-').constData());
    printTarget("save of every record, median", stats(m.save).median, 2000, "ms");
    printTarget("undo of the import, median (about 1 s before)", stats(m.undo).median, 1500, "ms");
    printTarget("redo of the import, median (about 1 s before)", stats(m.redo).median, 1500, "ms");
    printReference("save / the whole file written", stats(m.save).median / stats(m.floor).median, "x");
}

int manyOnly()
{
    QTemporaryDir large;
    DemoFleet::writeFile(fleetIn(large), fleetOf(32767));
    QDir::setCurrent(large.path());
    // Three repetitions, as in the full run.
    const ManyRecords many = manyRecords(3);
    printHeader();
    printMany(many);
    return 0;
}

int tableOnly()
{
    QTemporaryDir large;
    DemoFleet::writeFile(fleetIn(large), fleetOf(32767));
    QDir::setCurrent(large.path());
    const TableActions table = tableActions(kRepetitions);
    // The same query the table's filter typed, run through the tool on the same fleet.
    const auto where = processRuns(cliPath(), {"list", fleetIn(large), "--where", "german fighter max_speed>40000"}, 0);
    printHeader();
    printTable(table, where);
    return 0;
}

// A mod of every record of a 32767-record fleet as a patch: made, applied
// and taken back out, each a whole kestrix run, against `kestrix diff` of
// the same fleets (the floor: both read two fleets and compare every record).
struct PatchTimes {
    std::vector<double> diff, make, apply, reverse;
};

PatchTimes patchTimes()
{
    QTemporaryDir folder;
    const QByteArray original = fleetOf(32767);
    QByteArray modded = original;
    // In each record of the modded copy, performance row 3 is raised by 7 and the low bit of the
    // first flag row is flipped, so every one of the 32767 records differs in two bytes.
    for (int i = 0; i < 32767; ++i) {
        const qint64 record = FleetFile::recordPosition(i);
        modded[record + Record::performanceRow(3) - 1] = char(modded[record + Record::performanceRow(3) - 1] + 7);
        modded[record + Record::kFlagRow1 - 1] = char(modded[record + Record::kFlagRow1 - 1] ^ 0x01);
    }
    const QString a = folder.filePath(QStringLiteral("a.dat")), b = folder.filePath(QStringLiteral("b.dat"));
    const QString target = folder.filePath(QStringLiteral("planes.dat")), patch = folder.filePath(QStringLiteral("mod.json"));
    DemoFleet::writeFile(a, original);
    DemoFleet::writeFile(b, modded);
    // planes.dat starts as the original. Applying and reversing the patch each round should leave
    // it as the original, which is checked after the loop.
    DemoFleet::writeFile(target, original);
    const QString kestrix = cliPath();
    PatchTimes times;
    // kestrix diff of these two fleets is expected to exit with 1, and so is the --patch run that
    // makes the patch.
    times.diff = processRuns(kestrix, {"diff", a, b}, 1);
    // Unlike processRuns, this runner can send standard output to a file, which is how diff
    // --patch writes mod.json. It exits the bench with code 2, after printing the tool's stderr,
    // on a 60-second timeout or an unexpected exit code.
    const auto run = [&](std::vector<double> &into, const QStringList &arguments, int expectedExit, const QString &output) {
        QProcess process;
        if (!output.isEmpty())
            process.setStandardOutputFile(output);
        QElapsedTimer timer;
        timer.start();
        process.start(kestrix, arguments);
        const bool finished = process.waitForFinished(60000);
        // The time is recorded even for a failed run, just before that failure ends the process.
        into.push_back(msSince(timer));
        if (!finished || process.exitCode() != expectedExit) {
            std::fprintf(stderr, "kestrix_bench: kestrix %s ended with %d: %s\n", qPrintable(arguments.join(u' ')),
                         process.exitCode(), process.readAllStandardError().constData());
            std::exit(2);
        }
    };
    // Make, apply and reverse run in this order each round, so apply always finds the original
    // fleet and reverse finds the patched one.
    for (int i = 0; i < kRepetitions; ++i) {
        run(times.make, {"diff", a, b, "--patch"}, 1, patch);
        run(times.apply, {"apply", patch, target, "--no-backup"}, 0, QString());
        run(times.reverse, {"apply", patch, target, "--reverse", "--no-backup"}, 0, QString());
    }
    QFile file(target);
    // A fleet that cannot be read, or whose bytes differ from the original, is reported, and the
    // times are still returned.
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != original)
        std::fprintf(stderr, "kestrix_bench: apply then apply --reverse did not give the fleet back\n");
    return times;
}

void printPatch(const PatchTimes &t)
{
    printSection("a patch of every record, 32767 records");
    printRow("kestrix diff, the same two fleets (floor)", "ms", t.diff);
    printRow("kestrix diff --patch", "ms", t.make);
    printRow("kestrix apply", "ms", t.apply);
    printRow("kestrix apply --reverse", "ms", t.reverse);
    std::printf("\n| %-58s | %9s | %13s | %6s |\n", "patch target", "value", "limit", "");
    std::printf("|%s|-----------|---------------|--------|\n", QByteArray(60, '-').constData());
    printTarget("diff --patch, median", stats(t.make).median, 2000, "ms");
    printTarget("apply, median", stats(t.apply).median, 2000, "ms");
    printTarget("apply --reverse, median", stats(t.reverse).median, 2000, "ms");
    printReference("diff --patch / diff", stats(t.make).median / stats(t.diff).median, "x");
    printReference("apply / diff", stats(t.apply).median / stats(t.diff).median, "x");
}

int patchOnly()
{
    printHeader();
    printPatch(patchTimes());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // args.value returns an empty string past the end, so with no argument no mode matches and the
    // whole run follows. Each mode returns its own exit code.
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--child"))
        return runChild(args.mid(2));
    if (args.value(1) == QLatin1String("--loads"))
        return profileLoads(args.value(2).toInt());
    if (args.value(1) == QLatin1String("--typing"))
        return profileTyping(args.value(2).toInt());
    if (args.value(1) == QLatin1String("--table"))
        return tableOnly();
    if (args.value(1) == QLatin1String("--many"))
        return manyOnly();
    if (args.value(1) == QLatin1String("--query"))
        return queryOnly();
    if (args.value(1) == QLatin1String("--patch"))
        return patchOnly();
    if (args.value(1) == QLatin1String("--check"))
        return checkOnly();
    if (args.value(1) == QLatin1String("--problems"))
        return problemsOnly();
    if (args.value(1) == QLatin1String("--selection"))
        return selectionOnly();

    // Separate folders, because saves change their planes.dat. small holds 152 records; large and
    // saves hold 32767; changed is a fleet with every 500th record differing; cli is the fleet
    // kestrix set writes into.
    QTemporaryDir small, large, changed, saves, cli;
    const QByteArray fleet32767 = fleetOf(32767);
    DemoFleet::writeFile(fleetIn(small), fleetOf(152));
    DemoFleet::writeFile(fleetIn(large), fleet32767);
    DemoFleet::writeFile(fleetIn(changed), fleetOf(32767, 500));
    DemoFleet::writeFile(fleetIn(saves), fleet32767);
    DemoFleet::writeFile(fleetIn(cli), fleet32767);
    // n is kRepetitions throughout the full run, except that manyRecords and selectionTimings are
    // given their own counts below.
    const int n = kRepetitions;

    std::fprintf(stderr, "start-up ...\n");
    // Each start-up kind runs in n fresh processes. The report reads index 0 of the result as
    // built-to-paint, 1 as peak memory and 2 as launch-to-paint.
    const auto empty = runChildren({"start", "empty"}, small.path(), n);
    const auto label = runChildren({"start", "label"}, small.path(), n);
    const auto fpd152 = runChildren({"start", "fpd"}, small.path(), n);
    const auto fpd32767 = runChildren({"start", "fpd"}, large.path(), n);
    const auto z3 = runChildren({"start", "z3"}, small.path(), n);

    std::fprintf(stderr, "first group choices and first saves ...\n");
    const auto firstGroup = runChildren({"first-group"}, small.path(), n);
    const QString backup = fleetIn(saves) + QStringLiteral(".bak");
    // The backup is removed before each child, so every first save has to make it again.
    const auto firstSave = runChildren({"first-save"}, saves.path(), n, [&] { QFile::remove(backup); });
    // A backup the same size as the fleet counts as made. Otherwise a warning follows the report.
    const bool backupMade = QFileInfo(backup).size() == fleet32767.size();

    std::fprintf(stderr, "user actions ...\n");
    // userActions opens the window on the current folder's fleet, here the 152-record one.
    QDir::setCurrent(small.path());
    const Actions actions = userActions();

    std::fprintf(stderr, "fleet table ...\n");
    QDir::setCurrent(large.path());
    const TableActions table = tableActions(n);
    std::fprintf(stderr, "every record changed ...\n");
    const ManyRecords many = manyRecords(3);
    DemoFleet::writeFile(fleetIn(large), fleet32767); // the saves above changed it

    std::fprintf(stderr, "fleet table selections ...\n");
    const SelectionTimings selections = selectionTimings(5);

    std::fprintf(stderr, "command-line tool ...\n");
    const QString kestrix = cliPath();
    // /bin/true is the floor for starting any process at all.
    const auto trueRuns = processRuns(QStringLiteral("/bin/true"), {}, 0);
    const auto list152 = processRuns(kestrix, {"list", fleetIn(small)}, 0);
    const auto list = processRuns(kestrix, {"list", fleetIn(large)}, 0);
    const auto diff = processRuns(kestrix, {"diff", fleetIn(large), fleetIn(changed)}, 1);
    // set is given the fleet path with ":0" appended as its target.
    const QString setTarget = fleetIn(cli) + QStringLiteral(":0");
    // Both set runs write 43000 into the same target and differ only in the backup option. Their
    // difference is the backup's cost, shown next to the plain copy floor.
    const auto setNoBackup = processRuns(kestrix, {"set", setTarget, "max_speed=43000", "--no-backup"}, 0);
    const auto set = processRuns(kestrix, {"set", setTarget, "max_speed=43000", "--backup"}, 0);
    const auto copy = copyRuns(fleetIn(large), large.filePath(QStringLiteral("copy.dat")));
    std::fprintf(stderr, "patches ...\n");
    const PatchTimes patches = patchTimes();

    std::printf("Kestrix benchmark, offscreen, %d cores, Qt %s, %d runs a measure unless noted\n\n",
                QThread::idealThreadCount(), qVersion(), n);
    printHeader();
    // The same five start-ups, by column: window built to paint, launch to paint, peak memory.
    struct StartSection {
        const char *title;
        int column;
        const char *unit;
    };
    // Three sections over the same five results, reading column 0, then 2, then 1 of each.
    for (const StartSection &section : {StartSection{"start-up, window built to first paint", 0, "ms"},
                                        StartSection{"start-up, launch to first paint", 2, "ms"},
                                        StartSection{"peak memory (VmHWM), same processes", 1, "kB"}}) {
        // In the built-to-paint and memory sections the empty and label windows are marked as
        // references, the label one as the floor. In launch-to-paint they are plain rows.
        const bool references = section.column != 2;
        printSection(section.title);
        printRow(references ? "empty QMainWindow (second reference)" : "empty QMainWindow", section.unit,
                 empty[section.column]);
        printRow(references ? "QMainWindow with one label (floor)" : "QMainWindow with one label", section.unit,
                 label[section.column]);
        printRow("KestrixFPD, 152 records", section.unit, fpd152[section.column]);
        printRow("KestrixFPD, 32767 records", section.unit, fpd32767[section.column]);
        printRow("Kestrix 2010Z3, no file", section.unit, z3[section.column]);
    }
    printSection("user actions, KestrixFPD, 152 records");
    printRow("record load (List1 click), handled", "ms", actions.load.handled);
    printRow("  ... painted", "ms", actions.load.painted);
    printRow("save + reload (Command3), handled", "ms", actions.saveReload.handled);
    printRow("  ... painted", "ms", actions.saveReload.painted);
    printRow("first gun group of a window (fresh), handled", "ms", firstGroup[0]);
    printRow("  ... painted", "ms", firstGroup[1]);
    printRow("gun group right after a record load, handled", "ms", actions.groupAfterLoad.handled);
    printRow("  ... painted", "ms", actions.groupAfterLoad.painted);
    printRow("another gun group (Option4 click), handled", "ms", actions.groupAgain.handled);
    printRow("  ... painted", "ms", actions.groupAgain.painted);
    printRow("type one character into Text3(3), handled", "ms", actions.type.handled);
    printRow("  ... painted", "ms", actions.type.painted);
    printRow("undo the typing (actionUndo), handled", "ms", actions.undo.handled);
    printRow("  ... painted", "ms", actions.undo.painted);
    printSection("saving into the 7 MB fleet (32767 records)");
    printRow("first save of a run, backup included, handled", "ms", firstSave[0]);
    printRow("copy of the 7 MB file, QFile::copy (floor)", "ms", copy);
    printSection("command-line tool (QProcess wall time)");
    printRow("/bin/true (floor: process start)", "ms", trueRuns);
    printRow("kestrix list, 152 records (tool's own start)", "ms", list152);
    printRow("kestrix list, 32767 records", "ms", list);
    printRow("kestrix diff, two 32767-record fleets", "ms", diff);
    printRow("kestrix set one field, --no-backup", "ms", setNoBackup);
    printRow("kestrix set one field, --backup (7 MB copy)", "ms", set);
    // Run here on the large fleet, which was written again after the many-records bench changed
    // it.
    const auto where = processRuns(kestrix, {"list", fleetIn(large), "--where", "german fighter max_speed>40000"}, 0);
    printTable(table, where);
    printMany(many);
    std::fprintf(stderr, "fleet query ...\n");
    printQuery(queryRuns(fleetIn(large), kestrix));
    printSelection(selections, list, processRuns(kestrix, {"list", fleetIn(large), "--where", kOrQuery}, 0));
    printPatch(patches);
    // The check fleet gets its own folder, which then becomes current for the Problems panel.
    QTemporaryDir checked;
    printCheck(checkTimings(kestrix, writeCheckFleet(checked.path()), n));
    QDir::setCurrent(checked.path());
    printProblems(problemsTimings(n));
    if (!backupMade)
        std::printf("\nWarning: the first save left no whole planes.dat.bak; its time may not include the backup.\n");

    // Every user action against 16 ms painted: the slowest of them. The
    // first group choice is once per window, so its median over windows.
    struct Action { const char *name; double painted; };
    const std::vector<Action> painted = {
        {"record load", stats(actions.load.painted).max},
        {"save + reload", stats(actions.saveReload.painted).max},
        {"first gun group", stats(firstGroup[1]).median},
        {"gun group after a load", stats(actions.groupAfterLoad.painted).max},
        {"another gun group", stats(actions.groupAgain.painted).max},
        {"typing a character", stats(actions.type.painted).max},
        {"undo", stats(actions.undo.painted).max},
    };
    // max_element returns the first of equal maxima, so a tie goes to the action listed earlier.
    const Action slowest = *std::max_element(painted.begin(), painted.end(),
                                             [](const Action &a, const Action &b) { return a.painted < b.painted; });

    // Start-up targets are ratios against windows measured in this same run. For example, a label
    // window at 40 ms and 152 records at 50 ms give 1.25, which meets 1.3.
    const double labelMs = stats(label[0]).median, labelKb = stats(label[1]).median;
    const double emptyMs = stats(empty[0]).median, emptyKb = stats(empty[1]).median;
    const double start152 = stats(fpd152[0]).median;
    std::printf("\n| %-58s | %9s | %12s | %6s |\n", "target (medians; ratios against the same run)", "value", "limit",
                "result");
    std::printf("|%s|-----------|--------------|--------|\n", QByteArray(60, '-').constData());
    printTarget("start-up 152 records / label window", start152 / labelMs, 1.3, "x");
    printTarget("peak memory 152 records / label window", stats(fpd152[1]).median / labelKb, 1.2, "x");
    printTarget("start-up 32767 records / start-up 152 records", stats(fpd32767[0]).median / start152, 1.2, "x");
    printTarget("peak memory 32767 records / label window", stats(fpd32767[1]).median / labelKb, 1.3, "x");
    printTarget("start-up Kestrix 2010Z3 / KestrixFPD (152 records)", stats(z3[0]).median / start152, 1.1, "x");
    // 96 bytes hold the prefix and any of the names above; snprintf truncates anything longer.
    char slowestName[96];
    std::snprintf(slowestName, sizeof slowestName, "slowest action painted (%s)", slowest.name);
    printTarget(slowestName, slowest.painted, 16, "ms");
    printTarget("record load, handled", stats(actions.load.handled).median, 2, "ms");
    printTarget("save + reload, handled", stats(actions.saveReload.handled).median, 5, "ms");
    printTarget("kestrix list, 32767 records", stats(list).median, 50, "ms");
    printTarget("kestrix diff, two 32767-record fleets", stats(diff).median, 300, "ms");
    printTarget("kestrix set one field, backup included", stats(set).median, 20, "ms");
    printTarget("first save into the 7 MB fleet, backup included", stats(firstSave[0]).median, 50, "ms");
    printReference("start-up 152 records / empty window", start152 / emptyMs, "x");
    printReference("peak memory 152 records / empty window", stats(fpd152[1]).median / emptyKb, "x");
    printReference("launch to paint: 152 records / label window", stats(fpd152[2]).median / stats(label[2]).median, "x");
    printReference("launch to paint: 32767 / 152 records", stats(fpd32767[2]).median / stats(fpd152[2]).median, "x");
    printReference("launch to paint: Kestrix 2010Z3 / KestrixFPD", stats(z3[2]).median / stats(fpd152[2]).median, "x");
    std::printf("\nStart-up targets: from the window's construction to its first paint; \"launch to paint\" adds the\n"
                "process start, loading and the application object, the same for every program.\n");
    std::printf("Slowest painted action by kind (ms; max of its runs, median of windows for the first group):");
    for (const Action &a : painted)
        std::printf("%s %s %.2f", &a == &painted.front() ? "" : ";", a.name, a.painted);
    std::printf("\n");
    return 0;
}
