/*
 * Provides the fleet window's CSV menu actions. Export writes the model's rows and the header's
 * visible columns to a file. Import reads a file back into the document. Both share one non-native
 * file dialog, created on first use, and each action sets its own title and modes before showing
 * it. Import goes in order: open the file, read it with a row limit, plan against the document,
 * list refusals if any, apply the plan, then report a summary. Any earlier step that fails stops
 * the import before the document is touched.
 */
#include "apps/fleet-table/FleetCsvActions.h"

#include "document/CsvImport.h"
#include "document/Document.h"
#include "apps/fleet-table/FleetTableModel.h"
#include "document/FileSync.h"
#include "files/ByteFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>

namespace {

const QString kExport = QStringLiteral("Export CSV");
const QString kImport = QStringLiteral("Import CSV");
const QStringList kFilters{QStringLiteral("CSV files (*.csv *.CSV)"), QStringLiteral("All files (*)")};
// The refusals a dialog lists; the others are counted.
constexpr int kRefusalsShown = 1000;

} // namespace

FleetCsvActions::FleetCsvActions(Document &document, FleetTableModel *model, QTableView *view, QWidget *window)
    : QObject(window)
    , m_document(document)
    , m_model(model)
    , m_view(view)
    , m_window(window)
{
}

void FleetCsvActions::addTo(QMenu *menu)
{
    QAction *exportAction = menu->addAction(QStringLiteral("&Export CSV…"), this, &FleetCsvActions::exportCsv);
    exportAction->setObjectName(QStringLiteral("actionExportCsv"));
    QAction *importAction = menu->addAction(QStringLiteral("&Import CSV…"), this, &FleetCsvActions::importCsv);
    importAction->setObjectName(QStringLiteral("actionImportCsv"));
}

// Example: 1500 refusals with 1000 listed give the line "… and 500 more, not listed.", or "over
// 500" when plan.stopped is set.
void FleetCsvActions::showRefusals(const CsvImport::Plan &plan)
{
    QStringList lines;
    lines.reserve(plan.refusals.size());
    for (const CsvImport::Refusal &refusal : plan.refusals)
        lines.append(refusal.text());
    const int count = plan.refused;
    QMessageBox box(QMessageBox::Warning, kImport,
                    QStringLiteral("Nothing was changed: %1 %2 refused. Correct %3 and import again.")
                        .arg(plan.stopped ? QStringLiteral("more than %1").arg(QLocale().toString(count))
                                          : QLocale().toString(count))
                        .arg(count == 1 ? QStringLiteral("value was") : QStringLiteral("values were"),
                             count == 1 ? QStringLiteral("it") : QStringLiteral("them")),
                    QMessageBox::Ok, m_window);
    box.setObjectName(QStringLiteral("CsvRefusals"));
    if (count > lines.size())
        lines.append(QStringLiteral("… and %1%2 more, not listed.")
                         .arg(plan.stopped ? QStringLiteral("over ") : QString(), QLocale().toString(count - lines.size())));
    box.setDetailedText(lines.join(QLatin1Char('\n')));
    // The message itself shows the first ten lines and the detail pane shows all of them.
    box.setInformativeText(lines.mid(0, 10).join(QLatin1Char('\n')) + (lines.size() > 10 ? QStringLiteral("\n…") : QString()));
    box.exec();
}

// The dialog is parented to the window and kept. Its directory is set only when it is created, so
// a later export or import opens where the previous one left off.
QFileDialog *FleetCsvActions::dialog()
{
    if (!m_dialog) {
        m_dialog = new QFileDialog(m_window);
        m_dialog->setObjectName(QStringLiteral("CsvFiles"));
        m_dialog->setOption(QFileDialog::DontUseNativeDialog);
        m_dialog->setDirectory(QDir::currentPath());
        m_dialog->setNameFilters(kFilters);
    }
    return m_dialog;
}

void FleetCsvActions::exportCsv()
{
    QFileDialog *files = dialog();
    files->setWindowTitle(kExport);
    files->setAcceptMode(QFileDialog::AcceptSave);
    files->setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets ".csv".
    files->setDefaultSuffix(QStringLiteral("csv"));
    if (files->exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return;
    const QString path = files->selectedFiles().first();
    // The columns shown, in the order shown; the index and the code always lead.
    QList<const FieldTable::Field *> fields{FleetTableModel::fieldOf(FleetTableModel::kCodeColumn)};
    const QHeaderView *header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        // Columns at or below kCodeColumn are skipped here, so the code comes once and first; the
        // others follow the header's visual order, and hidden ones are left out.
        if (column > FleetTableModel::kCodeColumn && !header->isSectionHidden(column))
            fields.append(FleetTableModel::fieldOf(column));
    }
    // The same keys give the header line's key column and each record's key on its line.
    const CsvImport::Keys keys = CsvImport::keysOf(m_document);
    QByteArray text = CsvImport::headerLine(fields, keys.column);
    // rowCount and recordAt walk only the rows the filter shows, in table order.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const int record = m_model->recordAt(row);
        text += CsvImport::recordLine(keys.keyOf(record), fields, m_model->values(record));
    }
    CautiousAnswers noQuestions;
    const FileSync::Result written
        = FileSync::writeWhole(path, text, FileSync::Whole::Replace, Backup::Policy::Skip, noQuestions);
    // The file is written whole, replacing any existing one with no backup; a failed write is only
    // reported.
    if (!written.written())
        QMessageBox::warning(m_window, kExport,
                             QStringLiteral("%1 was not written: %2").arg(ByteFile::shown(path), written.message));
}

void FleetCsvActions::importCsv()
{
    QFileDialog *files = dialog();
    files->setWindowTitle(kImport);
    files->setAcceptMode(QFileDialog::AcceptOpen);
    files->setFileMode(QFileDialog::ExistingFile);
    if (files->exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return;
    const QString path = files->selectedFiles().first();
    QFile file(path);
    // A file that cannot be opened is reported with the reason and nothing is read.
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(m_window, kImport, QStringLiteral("%1 cannot be read: %2. Nothing was changed.")
                                                    .arg(ByteFile::shown(path), ByteFile::reason(file)));
        return;
    }
    // A text larger than any fleet's table, or of more rows than twice the
    // fleet's aircraft, is refused before it is read whole.
    const FleetCsv::Table table = FleetCsv::read(file, 2 * qsizetype(m_model->recordCount()));
    if (!table.ok()) {
        QMessageBox::warning(m_window, kImport, QStringLiteral("%1 is no table the import reads: %2. Nothing was changed.")
                                                    .arg(ByteFile::shown(path), table.error));
        return;
    }
    // The plan reads each record two ways: the document's current values, and the values decoded
    // from its stored bytes.
    const CsvImport::Plan plan = CsvImport::plan(
        table, CsvImport::keysOf(m_document), [this](int record) { return m_document.values(record); },
        [this](int record) { return FieldTable::rowValues(m_document.storedBytes(record)); }, kRefusalsShown);
    if (!plan.ok()) {
        showRefusals(plan);
        return;
    }
    // Even a plan without refusals may be turned down by apply; its reason is shown and the
    // document stays as it was.
    if (const QString refusal = CsvImport::apply(m_document, plan, kImport); !refusal.isEmpty()) {
        QMessageBox::warning(m_window, kImport, QStringLiteral("Nothing was changed: %1").arg(refusal));
        return;
    }
    QMessageBox::information(m_window, kImport, CsvImport::summary(plan));
}
