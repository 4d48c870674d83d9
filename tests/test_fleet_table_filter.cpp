// The fleet table's filter without a window: FleetTableModel::setFilter over
// a document on random fleets selects the same records as `kestrix list
// --where` and as a plain evaluator of the query over the rows of `kestrix
// export --csv`, for random queries with or, not, parentheses and units,
// whether a record is read from the file's bytes or open in the document.
#include "CliRun.h"
#include "RandomQueries.h"

#include "apps/fleet-table/FleetTableModel.h"
#include "document/Document.h"
#include "files/FleetCsv.h"

#include <QTemporaryDir>
#include <QTest>

using namespace RandomQueries;

class FleetTableFilterTest : public QObject
{
    Q_OBJECT
private slots:
    void theTableFilterSelectsWhatListWhereSelects()
    {
        QRandomGenerator random(1618);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("planes.dat"));
        int told = 0, queries = 0;
        for (int fleetNumber = 0; fleetNumber < 5; ++fleetNumber) {
            const QByteArray fleet = randomFleet(random, random.bounded(20, 70));
            QVERIFY(DemoFleet::writeFile(path, fleet));
            const FleetCsv::Table table = FleetCsv::parse(kestrix({"export", path, "--csv"}).out.toUtf8());
            QList<Row> rows;
            for (const QStringList &cells : table.rows) {
                Row row;
                for (int c = 0; c < table.header.size(); ++c)
                    row[table.header[c]] = cells.value(c);
                rows.append(row);
            }
            Document document;
            document.setFile(path);
            QVERIFY(document.readFile());
            // Some records open for editing, unchanged: the model reads them from their working rows.
            for (int k = 0; k < 5; ++k)
                document.open(random.bounded(int(rows.size())));
            FleetTableModel model(document);
            // Sorted by a column now and then: the filter keeps the records, in the sort's order.
            const bool sorted = random.bounded(2);
            if (sorted)
                model.sort(FleetTableModel::columnOf(QStringLiteral("max_speed")), Qt::DescendingOrder);
            for (int n = 0; n < 40; ++n, ++queries) {
                const Expr expr = randomExpr(random, rows, 0);
                const QString query = text(random, tokens(random, expr, Expr::Or));
                QVERIFY2(model.setFilter(query).ok(), qPrintable(query));
                Selection byTable;
                for (int row = 0; row < model.rowCount(); ++row)
                    byTable.append(model.recordAt(row));
                std::sort(byTable.begin(), byTable.end());
                Selection byMeaning;
                for (const Row &row : std::as_const(rows))
                    if (holds(expr, row))
                        byMeaning.append(row[QStringLiteral("index")].toInt());
                const CliResult list = kestrix({"list", path, "--where", query});
                QCOMPARE(list.status, 0);
                Selection byList;
                for (const QString &line : list.out.split(u'\n', Qt::SkipEmptyParts))
                    byList.append(line.section(u'\t', 0, 0).toInt());
                QVERIFY2(byTable == byList, qPrintable(query));
                QVERIFY2(byTable == byMeaning, qPrintable(query));
                told += !byTable.isEmpty() && byTable.size() < rows.size();
            }
            // A query that does not parse keeps the last good filter.
            const int shown = model.rowCount();
            QVERIFY(!model.setFilter(QStringLiteral("max_sped > 3 or")).ok());
            QCOMPARE(model.rowCount(), shown);
        }
        QVERIFY(told > queries / 3); // the queries tell records apart
    }
};

QTEST_GUILESS_MAIN(FleetTableFilterTest)
#include "test_fleet_table_filter.moc"
