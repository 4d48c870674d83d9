// The fleet query language without a window: random queries over random
// fleets select the same records through FleetQuery::matches, through
// `kestrix list --where` and through a plain evaluator of the query's tree
// over the rows of `kestrix export FLEET --csv`; refused queries name the
// place and the reason, and kestrix prints nothing for them.
#include "CliRun.h"
#include "RandomQueries.h"

#include "demo/DemoFleet.h"
#include "document/FleetQuery.h"
#include "files/FleetCsv.h"
#include "record/FieldTable.h"
#include "record/RecordLayout.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

using namespace RandomQueries;

// Three slots check one query language from three sides: random queries against the CLI and a
// reference evaluator, refused queries and their messages, and different spellings that must
// select alike.
class FleetQueryTest : public QObject {
    Q_OBJECT

private slots:
    void randomQueriesSelectTheSameRecordsEverywhere()
    {
        // A fixed seed draws the same fleets and queries on every run, so the query printed by a
        // failing check can be run again.
        QRandomGenerator random(2718);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        int selectedSome = 0, queries = 0;
        // Six fleets are drawn, each with 20 to 69 records, because bounded excludes its upper
        // bound.
        for (int fleetNumber = 0; fleetNumber < 6; ++fleetNumber) {
            const QByteArray fleet = randomFleet(random, random.bounded(20, 70));
            QVERIFY(DemoFleet::writeFile(path, fleet));
            // The reference side reads kestrix's own CSV export, not the field table, so the
            // exported text and the core's byte reading are checked against each other.
            const CliResult csv = kestrix({"export", path, "--csv"});
            QCOMPARE(csv.status, 0);
            const FleetCsv::Table table = FleetCsv::parse(csv.out.toUtf8());
            QList<Row> rows;
            // Each row maps a header name to its cell; cells.value(c) yields an empty string when
            // a line has fewer cells than the header.
            for (const QStringList &cells : table.rows) {
                Row row;
                for (int c = 0; c < table.header.size(); ++c)
                    row[table.header[c]] = cells.value(c);
                rows.append(row);
            }
            for (int n = 0; n < 50; ++n, ++queries) {
                const Expr expr = randomExpr(random, rows, 0);
                // The same tree is turned into query text for the parser and evaluated directly by
                // holds, so both sides start from one meaning.
                const QString query = text(random, tokens(random, expr, Expr::Or));
                const FleetQuery::Query parsed = FleetQuery::parse(query);
                QVERIFY2(parsed.ok(), qPrintable(query + QStringLiteral(": ") + parsed.error));
                // rowsRead names the rows the parsed query looks at; every other row is scrambled
                // below.
                const QList<int> read = FleetQuery::rowsRead(parsed);
                Selection byCore, byCsv;
                for (int i = 0; i < rows.size(); ++i) {
                    // Record i is the 216-byte slice after the first 4 bytes, so record 2 starts
                    // at byte 4 + 432 = 436.
                    const FieldTable::RowValues values = FieldTable::rowValues(fleet.mid(4 + 216 * i, 216));
                    FieldTable::RowValues partly = values; // rows the query does not read hold anything
                    // Each row from 1 to Record::kLastRow that the query does not read gets a
                    // random byte from 0 to 255 at index row - 1; an unchanged result shows that
                    // matches depends only on the rows rowsRead lists.
                    for (int row = 1; row <= Record::kLastRow; ++row)
                        if (!read.contains(row))
                            partly[row - 1] = random.bounded(256);
                    const bool core = FleetQuery::matches(parsed, values);
                    QVERIFY2(FleetQuery::matches(parsed, partly) == core, qPrintable(query));
                    if (core)
                        byCore.append(i);
                    // The CSV side records the row's index cell, not i, so agreement with byCore
                    // also checks that the export numbers its records in file order.
                    if (holds(expr, rows[i]))
                        byCsv.append(rows[i][QStringLiteral("index")].toInt());
                }
                const CliResult list = kestrix({"list", path, "--where", query});
                QCOMPARE(list.status, 0);
                QVERIFY2(byCore == byCsv, qPrintable(query));
                Selection byList;
                // Each non-empty line of list output carries the record index before its first
                // tab.
                for (const QString &line : list.out.split(u'\n', Qt::SkipEmptyParts))
                    byList.append(line.section(u'\t', 0, 0).toInt());
                QVERIFY2(byList == byCore, qPrintable(query));
                // Counts queries that split the fleet, selecting some records but not all.
                selectedSome += !byCore.isEmpty() && byCore.size() < rows.size();
            }
        }
        // There are 6 × 50 = 300 queries, so more than 100 of them must split their fleet.
        QVERIFY(selectedSome > queries / 3); // the queries tell records apart
    }

    void refusalsNameThePlaceAndTheReason_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("at"); // 0-based, as the filter box marks it
        QTest::addColumn<QString>("message");
        // The place in the message is 1-based: `max_sped` begins at offset 0 and is reported "at
        // 1".
        QTest::newRow("unknown field") << "max_sped > 3" << 0 << "unknown field `max_sped` at 1: did you mean max_speed?";
        QTest::newRow("unknown label") << "german \"Max sped\" > 3" << 7 << "unknown column `\"Max sped\"` at 8: did you mean \"Max speed\"?";
        // The regex begins at offset 14, reported as 15, but errorAt is 17, the closing slash,
        // reported as 18: the mark points inside the regex, not at its start.
        QTest::newRow("bad regex") << "jet or code ~ /B(/" << 17 << "the regular expression at 15 is invalid at 18: missing closing parenthesis.";
        QTest::newRow("foreign unit") << "max_speed > 3000kg" << 16 << "the unit `kg` at 17 does not belong to max_speed: it takes a number, or one in kph.";
        QTest::newRow("unit of none") << "year < 5kph" << 8 << "the unit `kph` at 9 does not belong to year";
        QTest::newRow("never closed") << "jet (german or bomber" << 4 << "`(` at 5 is never closed: add `)`.";
        QTest::newRow("never opened") << "german or jet)" << 13 << "`)` at 14 has no `(` before it.";
        QTest::newRow("nothing after or") << "year < 1943 or" << 12 << "`or` at 13 needs a term after it.";
        QTest::newRow("no truth") << "fighter = maybe" << 10 << "`maybe` at 11 is no value of fighter";
        QTest::newRow("no number") << "crew > many" << 7 << "`many` at 8 is not a number";
        QTest::newRow("a field alone") << "german max_speed" << 7 << "`max_speed` at 8 is a field";
        QTest::newRow("a long word") << "germna" << 0 << "`germna` at 1 is no flag, and longer than a plane code: did you mean german?";
        // The 101st parenthesis, at offset 100, passes the limit of 100; spellingsOfTheSameQuery
        // nests exactly 100 and must parse.
        QTest::newRow("nested too deep") << QString(101, u'(') + "german" + QString(101, u')') << 100
                                         << "`(` at 101 nests more than 100 parentheses and `not`s";
    }

    void refusalsNameThePlaceAndTheReason()
    {
        QFETCH(QString, query);
        QFETCH(int, at);
        QFETCH(QString, message);
        const FleetQuery::Query parsed = FleetQuery::parse(query);
        // A refused query must be both not ok and empty, so no part of it can be matched.
        QVERIFY(!parsed.ok() && parsed.isEmpty());
        QCOMPARE(parsed.errorAt, at);
        // Only the start of the message is fixed; text after it may vary.
        QVERIFY2(parsed.error.startsWith(message), qPrintable(parsed.error));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        QVERIFY(DemoFleet::writeFile(path, DemoFleet::demoFleet()));
        // Both list and export must refuse with status 2, print nothing on standard output, and
        // write the core's own message after the "kestrix: --where: " prefix.
        for (const QStringList &command : {QStringList{"list", path}, QStringList{"export", path, "--csv"}}) {
            const CliResult refused = kestrix(command + QStringList{"--where", query});
            QCOMPARE(refused.status, 2);
            QCOMPARE(refused.out, QString());
            QCOMPARE(refused.err, QStringLiteral("kestrix: --where: %1\n").arg(parsed.error));
        }
    }

    // Queries that mean the same, on the demo fleet; the old forms keep their meaning.
    void spellingsOfTheSameQuery()
    {
        const QByteArray fleet = DemoFleet::demoFleet();
        const auto selection = [&](const QString &query) {
            const FleetQuery::Query parsed = FleetQuery::parse(query);
            Selection chosen;
            // The loop continues only while record i fits whole, so a file of 4 + 216·n bytes
            // yields i = 0 … n−1 and a trailing partial record is skipped.
            for (int i = 0; (4 + 216 * (i + 1)) <= fleet.size(); ++i)
                if (FleetQuery::matches(parsed, FieldTable::rowValues(fleet.mid(4 + 216 * i, 216))))
                    chosen.append(i);
            return chosen;
        };
        const QList<std::pair<QString, QString>> same{
            {"fighter=yes", "fighter"},
            {"German FIGHTER", "german and fighter"},
            {"\"Max speed\" > 600kph", "max_speed>600 kph"},
            {"max_speed > 600kph", "max_speed >= 37284"}, // 37284 shows 600.01 kph, 37283 599.99
            {"not (german or jet)", "!german && !jet"},
            {"code = \"109e  \"", "code ~ /^109E$/"},
            {"german or jet and bomber", "german || (jet && bomber)"},
            {"fw", "code ~ /fw/i"},
            {"not code ~ /^B/", "code !~ /^B/"},
            // Long chains and deep nesting within the limit (a pasted text must not run out of stack).
            {QStringList(50000, QStringLiteral("jet")).join(QStringLiteral(" or ")) + " or german", "jet or german"},
            {QStringLiteral("not ").repeated(100) + "german", "german"},
            {QString(100, u'(') + "german" + QString(100, u')'), "german"},
        };
        // Each pair must select the same records, and a non-empty set, so two queries that both
        // select nothing cannot pass.
        for (const auto &[a, b] : same) {
            QVERIFY2(selection(a) == selection(b), qPrintable(a + QStringLiteral(" / ") + b));
            QVERIFY2(!selection(a).isEmpty(), qPrintable(a));
        }
        // "Filter by this value" terms read back, and narrowing keeps an "or" whole.
        const FieldTable::Field &code = *FieldTable::find(u"code");
        // termFor drops the trailing blank and quotes a code that holds a parenthesis: "A(B "
        // becomes code="A(B".
        QCOMPARE(FleetQuery::termFor(code, QStringLiteral("A(B ")), QStringLiteral("code=\"A(B\""));
        // narrowed puts the old query in parentheses before the new term; without them the
        // appended term would bind to "jet" alone.
        QCOMPARE(FleetQuery::narrowed(QStringLiteral("german or jet"), QStringLiteral("year=1944")),
                 QStringLiteral("(german or jet) year=1944"));
        // The cursor at 16 is the end of the 16-character text, and the number typed with a
        // partial unit is offered as "600kph".
        QCOMPARE(FleetQuery::completionAt(QStringLiteral("max_speed > 600k"), 16).candidates, QStringList{"600kph"});
        QCOMPARE(FleetQuery::completionAt(QStringLiteral("\"Max s"), 6).candidates, QStringList{"\"Max speed\""});
    }
};

// This test creates no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(FleetQueryTest)
#include "test_fleet_query.moc"
