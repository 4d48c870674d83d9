// The fleet table's compare window, data bars and CSV exchange, driven
// through the real windows.
#include "WindowHarness.h"

#include "apps/compare/CompareChart.h"
#include "apps/compare/CompareModel.h"
#include "apps/compare/CompareWindow.h"
#include "apps/fleet-table/DataBarDelegate.h"
#include "apps/fleet-table/FleetTableView.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "document/Document.h"
#include "apps/fleet-table/FleetTableModel.h"
#include "files/FleetCsv.h"

#include <QAction>
#include <QCheckBox>
#include <QSettings>

namespace {

// Opens the fleet table through the main window's action, lets pending events run so the window
// can appear, and then looks it up among the main window's children by its object name.
FleetTableWindow *openTable(WindowHarness &h)
{
    h.window->findChild<QAction *>(QStringLiteral("actionFleetTable"))->trigger();
    QApplication::processEvents();
    return h.window->findChild<FleetTableWindow *>(QStringLiteral("FleetTableWindow"));
}

// Reads a record's stored value. rowOf maps the record number to the model row, columnOf maps the
// field name to a column, and the edit role gives the stored value rather than display text.
QString stored(FleetTableWindow *table, int record, const QString &field)
{
    return table->model()->index(table->model()->rowOf(record), FleetTableModel::columnOf(field)).data(Qt::EditRole).toString();
}

// Returns the field's position in FieldTable::fields(), which the tests use as the compare model's
// row for that field, or -1 when no field has that name.
int fieldRow(const QString &name)
{
    const QList<FieldTable::Field> &fields = FieldTable::fields();
    for (int k = 0; k < fields.size(); ++k)
        if (fields[k].name == name)
            return k;
    return -1;
}

// If the file cannot be opened, the result is simply empty, so a missing export fails the checks
// that follow instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

class CompareTest : public QObject
{
    Q_OBJECT
private slots:
    // Points user settings, native and INI alike, at the temporary folder for the whole run, so
    // remembered options such as data bars can carry from one harness to the next without touching
    // the user's own settings.
    void initTestCase()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    // Selecting cells, not rows, must still yield one column per aircraft in the compare window,
    // and that window must follow later edits in the table.
    void comparesTheSelectedAircraftAndFollowsEdits()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        FleetTableView *view = table->view();
        // Cells of three rows, two of them in one row: three aircraft.
        const int speed = FleetTableModel::columnOf(QStringLiteral("max_speed"));
        // Two of the four cells lie in row 1, so only rows 1, 3 and 6 count, and they become
        // compare columns 0, 1 and 2.
        for (const auto &[row, column] : {std::pair{1, 1}, {1, speed}, {3, 1}, {6, speed}})
            view->selectionModel()->select(table->model()->index(row, column), QItemSelectionModel::Select);
        table->findChild<QAction *>(QStringLiteral("actionCompare"))->trigger();
        auto *window = table->findChild<CompareWindow *>(QStringLiteral("CompareWindow"));
        QVERIFY(window);
        CompareModel *model = window->model();
        QCOMPARE(model->columnCount(), 3);
        // Each column header matches the List1 entry at the same row, trimmed.
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), h.listText("List1", 1).trimmed());
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), h.listText("List1", 6).trimmed());
        const int codeRow = fieldRow(QStringLiteral("code"));
        // The three aircraft have different codes, so the code row is marked as differing and
        // given a background.
        QVERIFY(model->index(codeRow, 0).data(CompareModel::kDiffersRole).toBool());
        QVERIFY(model->index(codeRow, 0).data(Qt::BackgroundRole).isValid());

        // The chart's series: the max speed in kph of each aircraft.
        CompareChart *chart = window->findChild<CompareChart *>(QStringLiteral("CompareChart"));
        QCOMPARE(chart->series().size(), 3);
        // Series 2 belongs to record 6, and its entry 3 is the maximum speed scaled by 1.6093 /
        // 100. For example, a stored 40000 plots as 643.72.
        const double raw = stored(table, 6, QStringLiteral("max_speed")).toDouble();
        QCOMPARE(chart->series()[2][3], raw * 1.6093 / 100);
        QCOMPARE(chart->codes()[2], model->headerData(2, Qt::Horizontal).toString());

        // "Only differences" hides the rows that agree.
        auto *table2 = window->findChild<QTableView *>(QStringLiteral("CompareTable"));
        window->findChild<QCheckBox *>(QStringLiteral("CompareOnlyDifferences"))->setChecked(true);
        int hidden = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            // A row is hidden exactly when the model reports that its values agree, and the check
            // below makes sure at least one row does agree.
            QCOMPARE(table2->isRowHidden(row), !model->differs(row));
            hidden += table2->isRowHidden(row);
        }
        QVERIFY(hidden > 0);

        // An edit in the table shows at once, in the table and the chart.
        QCOMPARE(table->model()->apply({{6, speed, QStringLiteral("50000")}}, {}), QString());
        QApplication::processEvents();
        QCOMPARE(chart->series()[2][3], 50000 * 1.6093 / 100);
        QVERIFY(model->index(fieldRow(QStringLiteral("max_speed")), 2).data().toString().startsWith("50000"));

        // Readable at the size of a small screen, and saved as a PNG.
        window->resize(1024, 600);
        QVERIFY(!window->grab().isNull());
        // Queues the path the save dialog will return before saveChart asks for it. The file must
        // then begin with the PNG signature.
        h.dialogs.answerFile(h.folder() + QStringLiteral("/chart.png"));
        window->saveChart();
        QVERIFY(readAll(h.folder() + QStringLiteral("/chart.png")).startsWith("\x89PNG"));
        window->close();
    }

    // A single selected cell means only one aircraft. The queued Ok answers the refusal message,
    // and no compare window is created.
    void oneAircraftIsNoComparison()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        table->view()->selectionModel()->select(table->model()->index(2, 3), QItemSelectionModel::Select);
        h.dialogs.answer(QMessageBox::Ok);
        table->findChild<QAction *>(QStringLiteral("actionCompare"))->trigger();
        QVERIFY(!table->findChild<CompareWindow *>(QStringLiteral("CompareWindow")));
        QVERIFY(h.dialogs.texts().last().contains(QStringLiteral("two to eight")));
    }

    // The first harness turns the bars on and is destroyed at the end of its scope. The second
    // harness must find the option already checked through the settings, and it then turns it off
    // again.
    void dataBarsFollowTheColumnRangeAndAreRemembered()
    {
        {
            WindowHarness h;
            FleetTableWindow *table = openTable(h);
            auto *bars = table->findChild<QAction *>(QStringLiteral("actionDataBars"));
            QVERIFY(bars->isCheckable() && !bars->isChecked());
            bars->setChecked(true);
            auto *delegate = qobject_cast<DataBarDelegate *>(table->view()->itemDelegate());
            QVERIFY(delegate && delegate->isShown());
            const int speed = FleetTableModel::columnOf(QStringLiteral("max_speed"));
            // Both bounds start outside 0 to 1, so they end up holding the real extremes. The
            // column's lowest speed must map to 0 and its highest to 1.
            double low = 2, high = -1;
            for (int row = 0; row < table->model()->rowCount(); ++row) {
                const double share = *delegate->share(table->model()->index(row, speed));
                low = std::min(low, share);
                high = std::max(high, share);
            }
            QCOMPARE(low, 0.0);
            QCOMPARE(high, 1.0);
            // Columns without bars, such as the code column, give no share at all.
            QVERIFY(!delegate->share(table->model()->index(0, FleetTableModel::kCodeColumn)));
        }
        WindowHarness again;
        QVERIFY(openTable(again)->findChild<QAction *>(QStringLiteral("actionDataBars"))->isChecked());
        openTable(again)->findChild<QAction *>(QStringLiteral("actionDataBars"))->setChecked(false);
    }

    void importIsOneUndoStepAndARefusalAppliesNothing()
    {
        WindowHarness h;
        FleetTableWindow *table = openTable(h);
        const QString csvPath = h.folder() + QStringLiteral("/fleet.csv");
        // Export with a filter: the rows it shows only.
        table->findChild<QLineEdit *>(QStringLiteral("FleetFilter"))->setText(QStringLiteral("german"));
        h.dialogs.answerFile(csvPath);
        table->findChild<QAction *>(QStringLiteral("actionExportCsv"))->trigger();
        FleetCsv::Table exported = FleetCsv::parse(readAll(csvPath));
        QCOMPARE(exported.rows.size(), table->model()->rowCount());
        QCOMPARE(exported.header.mid(0, 2), (QStringList{"index", "code"}));
        table->findChild<QLineEdit *>(QStringLiteral("FleetFilter"))->clear();

        const int speedColumn = int(exported.header.indexOf(QStringLiteral("max_speed")));
        // Column 0 of each exported row holds the record number, so edited rows can be traced back
        // to records.
        const int first = exported.rows[0][0].toInt(), second = exported.rows[1][0].toInt();
        const QString firstSpeed = stored(table, first, QStringLiteral("max_speed"));
        exported.rows[0][speedColumn] = QStringLiteral("41111");
        exported.rows[1][speedColumn] = QStringLiteral("42222");
        // "fast" is not a number, so the whole import is refused: no value is applied and no undo
        // step is recorded.
        exported.rows[2][speedColumn] = QStringLiteral("fast");
        const auto write = [&](const FleetCsv::Table &csv) {
            QByteArray text = FleetCsv::line(csv.header);
            for (const QStringList &row : csv.rows)
                text += FleetCsv::line(row);
            QFile file(csvPath);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(text);
        };
        write(exported);
        h.dialogs.answerFile(csvPath);
        // Each import trigger needs two answers queued beforehand: the file to read and the Ok for
        // the result message.
        h.dialogs.answer(QMessageBox::Ok);
        table->findChild<QAction *>(QStringLiteral("actionImportCsv"))->trigger();
        QVERIFY(h.dialogs.texts().last().contains(QStringLiteral("Nothing was changed: 1 value was refused")));
        QCOMPARE(stored(table, first, QStringLiteral("max_speed")), firstSpeed);
        QVERIFY(!h.window->document().canUndo());

        // Putting row 2's stored value back means that row changes nothing. What remains is two
        // records with one field each, applied as a single "Import CSV" step, and undoing it
        // leaves nothing more to undo.
        exported.rows[2][speedColumn] = stored(table, exported.rows[2][0].toInt(), QStringLiteral("max_speed"));
        write(exported);
        h.dialogs.answerFile(csvPath);
        h.dialogs.answer(QMessageBox::Ok);
        table->findChild<QAction *>(QStringLiteral("actionImportCsv"))->trigger();
        QCOMPARE(h.dialogs.texts().last(), QStringLiteral("2 records and 2 fields changed."));
        QCOMPARE(stored(table, first, QStringLiteral("max_speed")), QStringLiteral("41111"));
        QCOMPARE(stored(table, second, QStringLiteral("max_speed")), QStringLiteral("42222"));
        QCOMPARE(h.window->document().undoName(), QStringLiteral("Import CSV"));
        h.window->document().undo();
        QCOMPARE(stored(table, first, QStringLiteral("max_speed")), firstSpeed);
        QVERIFY(!h.window->document().canUndo());
        QVERIFY(h.dialogs.unexpected.isEmpty());
    }

private:
    // The settings folder lives as long as the test object, so every test in the class shares one
    // set of remembered settings.
    QTemporaryDir m_settings;
};

QTEST_MAIN(CompareTest)
#include "test_compare.moc"
