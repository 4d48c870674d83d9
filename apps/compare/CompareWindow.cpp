/*
 * Opens a standalone window that compares the chosen records. A CompareModel table with an "Only
 * differences" filter sits beside a CompareChart, split two to three. Document signals queue a
 * single refresh through a zero-delay timer. refresh re-reads the model, feeds the chart the same
 * codes and values column by column, and applies the row filter again. saveChart grabs the chart
 * as PNG bytes, writes them whole to the chosen file, and warns when the image or the write fails.
 */
#include "apps/compare/CompareWindow.h"

#include "apps/compare/CompareChart.h"
#include "document/Document.h"
#include "document/FileSync.h"
#include "files/ByteFile.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

CompareWindow::CompareWindow(Document &document, QList<int> records, CompareModel::ValuesOf values, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CompareWindow"));
    // The window deletes itself on close, taking the model, chart and dialog it parents with it.
    setAttribute(Qt::WA_DeleteOnClose);
    m_model = new CompareModel(std::move(records), std::move(values), this);
    QStringList codes;
    for (int c = 0; c < m_model->columnCount(); ++c)
        codes.append(m_model->code(c));
    // The title is set once, here; refresh does not change it.
    setWindowTitle(QStringLiteral("Compare — %1").arg(codes.join(QStringLiteral(", "))));

    m_table = new QTableView;
    m_table->setObjectName(QStringLiteral("CompareTable"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Each row is one text line tall, plus 6 px.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_onlyDifferences = new QCheckBox(QStringLiteral("Only differences"));
    m_onlyDifferences->setObjectName(QStringLiteral("CompareOnlyDifferences"));
    m_chart = new CompareChart;
    auto *save = new QPushButton(QStringLiteral("Save Chart…"));
    save->setObjectName(QStringLiteral("CompareSaveChart"));

    auto *tablePane = new QWidget;
    auto *tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableLayout->addWidget(m_onlyDifferences);
    tableLayout->addWidget(m_table, 1);
    auto *chartPane = new QWidget;
    auto *chartLayout = new QVBoxLayout(chartPane);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(m_chart, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    chartLayout->addLayout(buttons);
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tablePane);
    splitter->addWidget(chartPane);
    splitter->setStretchFactor(0, 2);
    // The stretch factors share extra width on resize; setSizes sets the starting split.
    splitter->setStretchFactor(1, 3);
    // Two fifths for the table, whatever the chart would like.
    splitter->setSizes({400, 600});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(m_onlyDifferences, &QCheckBox::toggled, this, &CompareWindow::showRows);
    connect(save, &QPushButton::clicked, this, &CompareWindow::saveChart);
    // Any change of a record may change a shown value; one redraw after a
    // whole import or paste, not one per record it changed.
    const auto later = [this] {
        // The flag merges a burst of signals into a single refresh. refresh clears the flag first,
        // so a change that arrives during it schedules another.
        if (!m_refreshPending) {
            m_refreshPending = true;
            // With this as the context, the pending call is dropped if the window is destroyed
            // first.
            QTimer::singleShot(0, this, &CompareWindow::refresh);
        }
    };
    connect(&document, &Document::rowsChanged, this, later);
    connect(&document, &Document::recordReset, this, later);
    connect(&document, &Document::recordsSaved, this, later);
    connect(&document, &Document::fileRead, this, later);
    // The first fill runs directly rather than through the timer.
    refresh();
    resize(1000, 600);
}

void CompareWindow::refresh()
{
    m_refreshPending = false;
    m_model->refresh();
    QStringList codes;
    QList<FieldTable::RowValues> rows;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        codes.append(m_model->code(c));
        rows.append(m_model->values(c));
    }
    m_chart->setSeries(codes, rows);
    showRows();
}

void CompareWindow::showRows()
{
    // Rows are hidden rather than removed, and the hiding is redone after each refresh, because
    // the differences can change with the document.
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_table->setRowHidden(row, m_onlyDifferences->isChecked() && !m_model->differs(row));
}

void CompareWindow::saveChart()
{
    // The dialog is created once and reused, so it keeps its state between saves.
    if (!m_dialog) {
        m_dialog = new QFileDialog(this);
        m_dialog->setObjectName(QStringLiteral("ChartFiles"));
        m_dialog->setOption(QFileDialog::DontUseNativeDialog);
        m_dialog->setDirectory(QDir::currentPath());
        m_dialog->setWindowTitle(QStringLiteral("Save Chart"));
        m_dialog->setAcceptMode(QFileDialog::AcceptSave);
        m_dialog->setNameFilters({QStringLiteral("PNG images (*.png)")});
        m_dialog->setDefaultSuffix(QStringLiteral("png"));
    }
    if (m_dialog->exec() != QDialog::Accepted || m_dialog->selectedFiles().isEmpty())
        return;
    const QString path = m_dialog->selectedFiles().first();
    const QByteArray png = [this] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // grab() renders the chart at its current size. If the PNG cannot be made, the buffer
        // stays empty.
        m_chart->grab().save(&buffer, "PNG");
        return bytes;
    }();
    CautiousAnswers noQuestions;
    // With no image the write is skipped. Otherwise the file is replaced whole, with no backup.
    const QString error = png.isEmpty() ? QString()
                                        : FileSync::writeWhole(path, png, FileSync::Whole::Replace, Backup::Policy::Skip,
                                                               noQuestions).message;
    // One warning covers both cases, naming either the failed image or the write's own message.
    if (!error.isEmpty() || png.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Save Chart"),
                             QStringLiteral("%1 was not written: %2").arg(ByteFile::shown(path),
                                                                          png.isEmpty() ? QStringLiteral("the image could not be made") : error));
}
