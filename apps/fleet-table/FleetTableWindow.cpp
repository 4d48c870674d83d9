#include "apps/fleet-table/FleetTableWindow.h"

#include "apps/compare/CompareWindow.h"
#include "apps/fleet-table/DataBarDelegate.h"
#include "apps/fleet-table/FleetCsvActions.h"
#include "apps/fleet-table/FleetTableColumns.h"
#include "apps/fleet-table/FleetTableView.h"
#include "apps/common/PatchActions.h"
#include "apps/fleet-table/ProblemsPanel.h"
#include "apps/common/UndoActions.h"
#include "document/Document.h"
#include "apps/fleet-table/FleetTableModel.h"
#include "editors/ChangeMarks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Fleet table");
const QString kDataBarsKey = QStringLiteral("FleetTable/dataBars");

QSettings tableSettings()
{
    // As the table's columns are remembered: under the program's name.
    const QString organisation = QCoreApplication::organizationName();
    return QSettings(organisation.isEmpty() ? QStringLiteral("Kestrix") : organisation,
                     QCoreApplication::applicationName());
}

// A clipboard text as rows of tab-separated cells, as spreadsheets copy them.
QList<QStringList> cellBlock(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QStringList> block;
    for (const QString &line : std::as_const(lines))
        block.append(line.split(u'\t'));
    return block;
}

} // namespace

FleetTableWindow::FleetTableWindow(Document &document, Hooks hooks, QWidget *parent)
    : QMainWindow(parent)
    , m_document(document)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("FleetTableWindow"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Fleet table — %1").arg(QFileInfo(document.file().path).fileName()));

    m_model = new FleetTableModel(document, this);
    m_model->setChangedBackground(ChangeMarks::changedBrush());
    m_view = new FleetTableView;
    m_view->setModel(m_model);
    auto *delegate = new DataBarDelegate(
        m_model,
        [this](const QModelIndex &index, const QString &text) {
            return m_model->apply({{m_model->recordAt(index.row()), index.column(), text}}, {});
        },
        [this](const QModelIndex &index, const QString &text) { return commitToSelection(index, text); }, m_view);
    m_view->setItemDelegate(delegate);
    m_dataBars = delegate;
    connect(delegate, &FleetCellDelegate::refused, this, [this](const QString &message) {
        showMessage(QStringLiteral("Not written: %1").arg(message));
    });
    // File order until the user sorts.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    FleetTableColumns::setUp(m_view);
    const QFontMetrics metrics = m_view->fontMetrics();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString header = m_model->headerData(column, Qt::Horizontal).toString();
        const QString sample = m_model->rowCount() > 0 ? m_model->index(0, column).data().toString() : QString();
        m_view->setColumnWidth(column, std::max({metrics.horizontalAdvance(header) + 28,
                                                 metrics.horizontalAdvance(sample) + 16, 40}));
    }

    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("FleetFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Filter: flag names or code text (german fighter), "
                                                "comparisons of stored values (max_speed>40000 year<1943)"));
    m_filter->setClearButtonEnabled(true);
    m_filter->installEventFilter(this);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("FleetTableStatus"));

    auto *central = new QWidget;
    auto *top = new QHBoxLayout;
    top->addWidget(m_filter, 1);
    top->addWidget(m_status);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    setCentralWidget(central);
    buildMenus();
    new ProblemsPanel(this);

    connect(m_filter, &QLineEdit::textChanged, this, &FleetTableWindow::applyFilter);
    connect(m_view, &FleetTableView::showRecordRequested, this, [this](const QModelIndex &index) {
        m_hooks.showRecord(m_model->recordAt(index.row()));
    });
    connect(m_view, &FleetTableView::copyRequested, this, &FleetTableWindow::copySelection);
    connect(m_view, &FleetTableView::pasteRequested, this, &FleetTableWindow::paste);
    connect(m_view, &QWidget::customContextMenuRequested, this, &FleetTableWindow::showCellMenu);
    updateStatus();
    resize(1200, 640);
}

void FleetTableWindow::buildMenus()
{
    m_compare = new QAction(QStringLiteral("&Compare"), this);
    m_compare->setObjectName(QStringLiteral("actionCompare"));
    m_compare->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(m_compare, &QAction::triggered, this, &FleetTableWindow::compareSelection);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuTableFile"));
    QAction *save = file->addAction(QStringLiteral("&Save"));
    save->setObjectName(QStringLiteral("actionTableSave"));
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] { m_hooks.save(); });
    file->addSeparator();
    (new FleetCsvActions(m_document, m_model, m_view, this))->addTo(file);
    (new PatchActions(m_document, this))->addTo(file);
    file->addSeparator();
    QAction *close = file->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("actionTableClose"));
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("menuTableEdit"));
    auto *undo = new UndoActions(m_document, this);
    edit->addAction(undo->undo());
    edit->addAction(undo->redo());
    edit->addSeparator();
    QAction *copy = edit->addAction(QStringLiteral("&Copy"), this, &FleetTableWindow::copySelection);
    copy->setObjectName(QStringLiteral("actionTableCopy"));
    QAction *paste = edit->addAction(QStringLiteral("&Paste"), this, &FleetTableWindow::paste);
    paste->setObjectName(QStringLiteral("actionTablePaste"));
    edit->addSeparator();
    QAction *find = edit->addAction(QStringLiteral("&Filter…"));
    find->setObjectName(QStringLiteral("actionTableFilter"));
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, [this] {
        m_filter->setFocus(Qt::ShortcutFocusReason);
        m_filter->selectAll();
    });

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("menuTableView"));
    view->addAction(m_compare);
    QAction *bars = view->addAction(QStringLiteral("&Data Bars"));
    bars->setObjectName(QStringLiteral("actionDataBars"));
    bars->setCheckable(true);
    bars->setChecked(tableSettings().value(kDataBarsKey, false).toBool());
    m_dataBars->setShown(bars->isChecked());
    connect(bars, &QAction::toggled, this, [this](bool on) {
        m_dataBars->setShown(on);
        tableSettings().setValue(kDataBarsKey, on);
        m_view->viewport()->update();
    });
}

void FleetTableWindow::compareSelection()
{
    QList<int> rows;
    for (const QModelIndex &index : m_view->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    if (rows.size() < 2 || rows.size() > 8) {
        QMessageBox::information(this, QStringLiteral("Compare"),
                                 QStringLiteral("Select cells of two to eight aircraft to compare (%1 %2 selected); "
                                                "any cell of a row chooses that aircraft.")
                                     .arg(rows.size()).arg(rows.size() == 1 ? QStringLiteral("is") : QStringLiteral("are")));
        return;
    }
    QList<int> records;
    for (int row : std::as_const(rows))
        records.append(m_model->recordAt(row));
    auto *window = new CompareWindow(m_document, records, [this](int record) { return m_model->values(record); }, this);
    window->show();
}

bool FleetTableWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_filter->clear();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void FleetTableWindow::applyFilter()
{
    const FleetQuery::Query query = m_model->setFilter(m_filter->text());
    // A query that does not parse leaves the last good filter in force.
    m_filterError = query.error;
    QPalette palette = m_filter->palette();
    palette.setColor(QPalette::Text, query.ok() ? QApplication::palette().color(QPalette::Text) : QColor(Qt::red));
    m_filter->setPalette(palette);
    updateStatus();
}

void FleetTableWindow::addFilterTerm(const QString &term)
{
    const QString text = m_filter->text().trimmed();
    m_filter->setText(text.isEmpty() ? term : text + u' ' + term);
}

void FleetTableWindow::updateStatus()
{
    const int shown = m_model->rowCount();
    const int all = m_model->recordCount();
    QString text = shown == all ? QStringLiteral("%1 aircraft").arg(all)
                                : QStringLiteral("%1 of %2 aircraft match").arg(shown).arg(all);
    if (!m_filterError.isEmpty())
        text = QStringLiteral("Unknown term %1; %2").arg(m_filterError, text);
    m_status->setText(text);
}

void FleetTableWindow::showMessage(const QString &message)
{
    statusBar()->showMessage(message, 15000);
}

QString FleetTableWindow::commitToSelection(const QModelIndex &editing, const QString &text)
{
    QModelIndexList cells = m_view->selectionModel()->selectedIndexes();
    if (!cells.contains(editing))
        cells.append(editing);
    std::sort(cells.begin(), cells.end(), [](const QModelIndex &a, const QModelIndex &b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    QList<FleetTableModel::Entry> entries;
    QList<int> columns;
    for (const QModelIndex &cell : std::as_const(cells)) {
        if (cell.column() == FleetTableModel::kIndexColumn || m_view->isColumnHidden(cell.column()))
            continue;
        entries.append({m_model->recordAt(cell.row()), cell.column(), text});
        if (!columns.contains(cell.column()))
            columns.append(cell.column());
    }
    const QString name = columns.size() == 1 ? FleetTableModel::fieldOf(columns.first())->label
                                             : QStringLiteral("cells");
    return m_model->apply(entries, QStringLiteral("Set %1").arg(name));
}

QList<int> FleetTableWindow::visibleColumns() const
{
    QList<int> columns;
    const QHeaderView *header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            columns.append(column);
    }
    return columns;
}

void FleetTableWindow::copySelection()
{
    const QModelIndexList cells = m_view->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return;
    QList<int> rows;
    QList<int> columns;
    for (const QModelIndex &cell : cells) {
        if (!rows.contains(cell.row()))
            rows.append(cell.row());
        if (!columns.contains(cell.column()) && !m_view->isColumnHidden(cell.column()))
            columns.append(cell.column());
    }
    std::sort(rows.begin(), rows.end());
    const QList<int> order = visibleColumns();
    std::sort(columns.begin(), columns.end(), [&order](int a, int b) { return order.indexOf(a) < order.indexOf(b); });
    const QItemSelectionModel *selection = m_view->selectionModel();
    QString text;
    for (int row : std::as_const(rows)) {
        QStringList line;
        for (int column : std::as_const(columns)) {
            const QModelIndex cell = m_model->index(row, column);
            line << (selection->isSelected(cell) ? cell.data(Qt::EditRole).toString() : QString());
        }
        text += line.join(u'\t') + u'\n';
    }
    QApplication::clipboard()->setText(text);
}

void FleetTableWindow::paste()
{
    const QList<QStringList> block = cellBlock(QApplication::clipboard()->text());
    const QModelIndex start = m_view->currentIndex();
    if (block.isEmpty() || !start.isValid())
        return;
    QList<FleetTableModel::Entry> entries;
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    if (block.size() == 1 && block.first().size() == 1 && selected.size() > 1) {
        // One value into every selected cell.
        for (const QModelIndex &cell : selected)
            if (cell.column() != FleetTableModel::kIndexColumn && !m_view->isColumnHidden(cell.column()))
                entries.append({m_model->recordAt(cell.row()), cell.column(), block.first().first()});
    } else {
        const QList<int> columns = visibleColumns();
        const int firstColumn = int(columns.indexOf(start.column()));
        qsizetype width = 0;
        for (const QStringList &line : block)
            width = std::max(width, line.size());
        if (start.row() + block.size() > m_model->rowCount() || firstColumn + width > columns.size()) {
            QMessageBox::warning(this, kTitle,
                                 QStringLiteral("Nothing was pasted: the %1 × %2 cells on the clipboard do not fit "
                                                "into the table from the current cell.")
                                     .arg(block.size()).arg(width));
            return;
        }
        for (qsizetype r = 0; r < block.size(); ++r)
            for (qsizetype c = 0; c < block[r].size(); ++c) {
                const int column = columns[firstColumn + c];
                // The index names the record; it is no value to paste into.
                if (column != FleetTableModel::kIndexColumn)
                    entries.append({m_model->recordAt(start.row() + int(r)), column, block[r][c]});
            }
    }
    const QString refusal = m_model->apply(entries, QStringLiteral("Paste"));
    if (!refusal.isEmpty())
        QMessageBox::warning(this, kTitle, QStringLiteral("Nothing was pasted: %1").arg(refusal));
}

void FleetTableWindow::showCellMenu(const QPoint &at)
{
    const QModelIndex cell = m_view->indexAt(at);
    if (!cell.isValid())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("FleetCellMenu"));
    const FieldTable::Field *field = FleetTableModel::fieldOf(cell.column());
    QAction *filter = menu.addAction(QStringLiteral("Filter by this value"), this, [this, field, cell] {
        addFilterTerm(FleetQuery::termFor(*field, cell.data(Qt::EditRole).toString()));
    });
    filter->setEnabled(field != nullptr && !cell.data(Qt::EditRole).toString().contains(u' '));
    menu.addAction(QStringLiteral("Show in record window"), this,
                   [this, cell] { m_hooks.showRecord(m_model->recordAt(cell.row())); });
    menu.addAction(QStringLiteral("Copy"), this, &FleetTableWindow::copySelection);
    menu.addSeparator();
    menu.addAction(m_compare);
    menu.exec(m_view->viewport()->mapToGlobal(at));
}
