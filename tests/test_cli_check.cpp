// kestrix check against the check library: on random fleets the command
// prints the problems the library finds, line for line and as JSON, never
// writes, and its selections and exit statuses follow its help.
#include "CliRun.h"

#include "check/FileCheck.h"
#include "cli/CodeEscapes.h"
#include "demo/DemoFleet.h"
#include "record/RecordLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fleet of demo records with random bytes changed, codes from a small pool
// (some sharing, some with control characters, a NUL or a backslash), and
// now and then a header promising more than the file holds.
QByteArray randomFleet(QRandomGenerator &random)
{
    // QByteArray(kCodes[i], 4) takes exactly four bytes, so the NUL inside "Q\0RS" is kept;
    // "ME\x81" "9" is split so the hex escape ends before the 9. SP1A appears twice to make shared
    // codes likelier.
    static const char *const kCodes[] = {"SP1A", "SP1A", "AB\\C", "X\tYZ", "Q\0RS", "    ", "ME\x81" "9", "P51D"};
    const QList<DemoFleet::Plane> planes = DemoFleet::planes();
    // One to 60 records, each the bytes of a randomly chosen demo plane.
    const int count = 1 + random.bounded(60);
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i) {
        QByteArray record = DemoFleet::recordBytes(planes[random.bounded(int(planes.size()))]);
        // Zero to three bytes change, always inside the record's known part.
        for (int changes = random.bounded(4); changes > 0; --changes)
            record[random.bounded(Record::kKnownLength)] = char(random.bounded(256));
        // One record in three takes a code from the pool.
        if (random.bounded(3) == 0)
            record.replace(Record::kCodeOffset, 4, QByteArray(kCodes[random.bounded(8)], 4));
        records.append(record);
    }
    // One fleet in four promises between count and 2 × count records, e.g. 5 records promise 5 to
    // 10, so the header may name records the file lacks.
    const int promised = random.bounded(4) == 0 ? count + random.bounded(count + 1) : count;
    return DemoFleet::fleetBytes(records, promised);
}

// One reported problem; index is −1 for a problem of the whole file, and the defaulted == lets
// QCOMPARE compare lists of them.
struct Line {
    int index;
    QString code, severity, rule, field, message;
    bool operator==(const Line &) const = default;
};

// Builds the expected report straight from the check library: file problems first, then each
// record's problems in index order.
QList<Line> libraryLines(const QByteArray &fleet)
{
    Check::FleetCheck check;
    Check::checkFleetBytes(check, fleet);
    QList<Line> lines;
    const auto add = [&lines](int index, const QString &code, const Check::Problem &problem) {
        lines.append({index, code, Check::severityName(problem.severity()), Check::ruleName(problem.rule),
                      problem.field, problem.message});
    };
    for (const Check::Problem &problem : check.fileProblems())
        add(-1, QString(), problem);
    for (int record = 0; record < check.recordCount(); ++record)
        for (const Check::Problem &problem : check.problems(record))
            add(record, FieldTable::codeText(Check::rowsAt(fleet, 4 + 216 * record)), problem);
    return lines;
}

// Parses check's text output, one tab-separated line of six columns per problem; the code column
// is unescaped so codes holding tabs, NULs or backslashes compare with the library's, and one that
// fails to unescape becomes "?".
QList<Line> printedLines(const QString &out)
{
    QList<Line> lines;
    for (const QString &text : out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = text.split(u'\t');
        // A malformed line replaces the whole result with one line of index −2 holding the text,
        // so the comparison fails and shows it.
        if (parts.size() != 6)
            return {{-2, text, {}, {}, {}, {}}};
        lines.append({parts[0].toInt(), Cli::unescapeCode(parts[1]).value_or(QStringLiteral("?")), parts[2],
                      parts[3], parts[4], parts[5]});
    }
    return lines;
}

// Parses the --json output, an array of objects, into the same lines as the text form.
QList<Line> jsonLines(const QString &out)
{
    QList<Line> lines;
    for (const QJsonValue &value : QJsonDocument::fromJson(out.toUtf8()).array()) {
        const QJsonObject o = value.toObject();
        // QJsonObject keeps its keys sorted, so this demands exactly these six keys, no more and
        // no fewer.
        if (o.keys() != QStringList{"code", "field", "index", "message", "rule", "severity"})
            return {{-2, o.keys().join(u' '), {}, {}, {}, {}}};
        lines.append({o["index"].toInt(), o["code"].toString(), o["severity"].toString(), o["rule"].toString(),
                      o["field"].toString(), o["message"].toString()});
    }
    return lines;
}

} // namespace

class CliCheckTest : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void randomFleetsGiveTheLibrarysProblems()
    {
        // Fixed seed: the same 60 fleets come up on every run.
        QRandomGenerator random(4711);
        int errors = 0, clean = 0;
        for (int round = 0; round < 60; ++round) {
            const QByteArray fleet = randomFleet(random);
            const QString file = path("random.dat");
            // The previous round left random.dat read-only, so it is removed before the new fleet
            // is written.
            QFile::remove(file);
            DemoFleet::writeFile(file, fleet);
            // Read-only permissions also show that check needs no write access.
            QFile::setPermissions(file, QFile::ReadOwner); // it only reads
            const QList<Line> expected = libraryLines(fleet);
            // Only errors set the exit status to 1; warnings alone leave it 0.
            const auto errorCount = std::count_if(expected.begin(), expected.end(),
                                                  [](const Line &line) { return line.severity == u"error"; });
            errors += errorCount > 0;
            clean += expected.isEmpty();
            const CliResult text = kestrix({"check", file});
            QCOMPARE(printedLines(text.out), expected);
            QCOMPARE(text.status, errorCount > 0 ? 1 : 0);
            // The summary on err gives the error count with its plural suffix, then the warnings;
            // " %3 warning" also matches "warnings". For 1 error and 2 warnings it looks for " 1
            // error, 2 warning".
            QVERIFY2(text.err.contains(QStringLiteral(" %1 error%2, %3 warning")
                                           .arg(errorCount).arg(errorCount == 1 ? "" : "s")
                                           .arg(expected.size() - errorCount)),
                     qPrintable(text.err));
            const CliResult json = kestrix({"check", file, "--json"});
            QCOMPARE(jsonLines(json.out), expected);
            QCOMPARE(json.status, text.status);
            QCOMPARE(bytesOf(file), fleet);
            QVERIFY(!QFile::exists(file + ".bak"));
        }
        // At least 11 rounds with an error and one problem-free fleet must have come up, or the
        // comparisons above proved little.
        QVERIFY(errors > 10 && clean > 0); // both kinds of fleet came up
    }

    // --where selects records (codes still compared fleet-wide), --rule and
    // --ignore select rules: the lines are those of the whole check that pass.
    void selectionsFilterTheWholeCheck()
    {
        QRandomGenerator random(99);
        QByteArray fleet;
        // Draws fleets until one has at least 15 problems, so every filter below has lines to keep
        // and lines to drop.
        do
            fleet = randomFleet(random);
        while (libraryLines(fleet).size() < 15);
        DemoFleet::writeFile(path("select.dat"), fleet);
        // The unfiltered text output is the reference each selection below is filtered from.
        const QList<Line> all = printedLines(kestrix({"check", path("select.dat")}).out);

        const auto passing = [&all](const std::function<bool(const Line &)> &passes) {
            QList<Line> lines;
            std::copy_if(all.begin(), all.end(), std::back_inserter(lines), passes);
            return lines;
        };
        QSet<int> german;
        // The records --where german selects are the indices that list prints in its first column
        // for the same query.
        for (const QString &line : kestrix({"list", path("select.dat"), "--where", "german"}).out.split(u'\n', Qt::SkipEmptyParts))
            german.insert(line.section(u'\t', 0, 0).toInt());
        QCOMPARE(printedLines(kestrix({"check", path("select.dat"), "--where", "german"}).out),
                 passing([&](const Line &line) { return line.index < 0 || german.contains(line.index); }));
        // Repeated --rule options add up: a line passes if its rule is any of them.
        QCOMPARE(printedLines(kestrix({"check", path("select.dat"), "--rule", "negative", "--rule", "duplicate-code"}).out),
                 passing([](const Line &line) { return line.rule == u"duplicate-code" || line.rule == u"negative"; }));
        // Each --ignore removes its own rule's lines.
        QCOMPARE(printedLines(kestrix({"check", path("select.dat"), "--ignore", "duplicate-code", "--ignore", "speed-order"}).out),
                 passing([](const Line &line) { return line.rule != u"duplicate-code" && line.rule != u"speed-order"; }));
    }

    void statusesAndFileForms()
    {
        const QString demo = path("planes.dat");
        DemoFleet::writeFile(demo, DemoFleet::demoFleet());
        const CliResult clean = kestrix({"check", demo});
        QCOMPARE(clean.status, 0);
        QCOMPARE(clean.out, QString());
        // The demo fleet has no problems: nothing on out, exit 0, and only the summary on err.
        QCOMPARE(clean.err, QStringLiteral("planes.dat: 21 aircraft checked, 0 errors, 0 warnings.\n"));
        QCOMPARE(kestrix({"check", demo, "--json"}).out.simplified(), QStringLiteral("[ ]"));

        // A warning alone leaves the status 0.
        QByteArray warned = DemoFleet::demoFleet();
        // Row kCrewRow of record 0 sits at 4 + row − 1.
        warned[4 + Record::kCrewRow - 1] = 3; // a crew of 3 without Multi crewed
        DemoFleet::writeFile(path("warned.dat"), warned);
        const CliResult warning = kestrix({"check", path("warned.dat")});
        QCOMPARE(warning.status, 0);
        // Sections 0 to 4 are the first five columns, leaving the message out of the comparison.
        QCOMPARE(warning.out.section(u'\t', 0, 4), QStringLiteral("0\tSP1A\twarning\tcrew-flag\tmulti_crewed"));
        QVERIFY(warning.err.endsWith(u"0 errors, 1 warning.\n"));

        // A single-plane file is its record 0; a shorter file is no file to check.
        QByteArray plane = DemoFleet::fleetBytes({DemoFleet::recordBytes(DemoFleet::planes()[2])}, 7).left(172);
        for (int row = Record::kFlagRow1; row < Record::kFlagRow1 + Record::kFlagRowCount; ++row)
            plane[4 + row - 1] = char(0xFF); // both bits of every pair
        DemoFleet::writeFile(path("PLANE07.DAT"), plane);
        const CliResult single = kestrix({"check", path("PLANE07.DAT"), "--rule", "flag-pair"});
        QCOMPARE(single.status, 1);
        // With only flag-pair selected, this record gives exactly four lines.
        QCOMPARE(single.out.count(u'\n'), 4);
        QVERIFY(single.out.startsWith(u"0\t109E\terror\tflag-pair\tfour_engined\t"));
        DemoFleet::writeFile(path("short.dat"), plane.left(171));
        QCOMPARE(kestrix({"check", path("short.dat")}).status, 2);

        // Every refusal exits 2, names its reason on err and prints nothing on out.
        const auto refused = [](const QStringList &arguments, const QString &said) {
            const CliResult result = kestrix(arguments);
            QCOMPARE(result.status, 2);
            QVERIFY2(result.err.contains(said), qPrintable(result.err));
            QCOMPARE(result.out, QString());
        };
        refused({"check", demo, "--rule", "speed"}, "\"speed\" is no rule; the rules are duplicate-code, ");
        refused({"check", demo, "--ignore", "nope"}, "\"nope\" is no rule");
        refused({"check", demo + ":2"}, "check takes a whole file");
        refused({"check", demo, demo}, "check takes one file");
        refused({"check", path("missing.dat")}, "missing.dat");
        refused({"check", demo, "--where", "max_speed<"}, "--where");
        // --rule is an option of check only; list answers with its usage.
        refused({"list", demo, "--rule", "negative"}, "Usage: kestrix list");
        refused({"check", demo, "--dry-run"}, "Usage: kestrix check");
        QVERIFY(kestrix({"check", "--help"}).out.contains(u"  no-ammunition    warning  "));
        // The ids come from the library's rule table, in its order, one per line.
        QStringList ids; // what the shell completion offers after --rule
        for (const Check::Rule &rule : Check::rules())
            ids.append(QLatin1String(rule.name));
        QCOMPARE(kestrix({"--rules"}).out, ids.join(u'\n') + u'\n');
        QVERIFY(kestrix({"--help"}).out.contains(u"  kestrix check FILE [--where QUERY]"));
    }
};

QTEST_GUILESS_MAIN(CliCheckTest)
#include "test_cli_check.moc"
