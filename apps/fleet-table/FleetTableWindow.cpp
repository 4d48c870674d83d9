/*
 * Builds the fleet table window around one FleetTableModel: a filter box and count above the view,
 * a query-error label in the status bar, and File, Edit and View menus. The delegate's commits go
 * to the model's apply, either for the one edited cell or, through commitToSelection, for every
 * selected cell in the visible columns as one undo step. Every change of the filter text runs
 * applyFilter, which keeps the last good query when the new one does not parse and shows the
 * error. Copy and paste work on the selection limited to the visible columns; compare picks whole
 * rows.
 */
#include "apps/fleet-table/FleetTableWindow.h"

#include "apps/fleet-table/TableSettings.h"
#include "apps/compare/CompareWindow.h"
#include "apps/common/ScreenFit.h"
#include "apps/common/UndoActions.h"
#include "apps/fleet-table/CellBlock.h"
#include "apps/fleet-table/DataBarDelegate.h"
#include "apps/fleet-table/ElidedLabel.h"
#include "apps/fleet-table/FleetCsvActions.h"
#include "apps/fleet-table/FleetFilterBox.h"
#include "apps/fleet-table/FleetTableColumns.h"
#include "apps/fleet-table/FleetTableView.h"
#include "apps/common/PatchActions.h"
#include "apps/fleet-table/ProblemsPanel.h"
#include "apps/common/UndoActions.h"
#include "apps/fleet-table/TableSelection.h"
#include "document/Document.h"
#include "apps/fleet-table/FleetTableModel.h"
#include "editors/ChangeMarks.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

const QString kTitle = QStringLiteral("Fleet table");
const QString kDataBarsKey = QStringLiteral("FleetTable/dataBars");

// The size the table opens at where the screen has room for it.
constexpr QSize kPreferredSize(1200, 640);

} // namespace

FleetTableWindow::FleetTableWindow(Document &document, Hooks hooks, QWidget *parent)
    : QMainWindow(parent)
    , m_document(document)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("FleetTableWindow"));
    setWindowFlag(Qt::Window);
    // Reruns when the document opens another file, so the title follows the file and its folder or
    // single-file wording.
    const auto title = [this] {
        const QString name = QFileInfo(m_document.file().path).fileName();
        setWindowTitle(m_document.kind() == FileKind::Folder ? QStringLiteral("Plane files — %1").arg(name)
                                                             : QStringLiteral("Fleet table — %1").arg(name));
    };
    title();
    connect(&document, &Document::fileOpened, this, title);

    m_model = new FleetTableModel(document, this);
    m_model->setChangedBackground(ChangeMarks::changedBrush());
    m_view = new FleetTableView;
    m_view->setModel(m_model);
    auto *delegate = new DataBarDelegate(
        m_model,
        [this](const QModelIndex &index, const QString &text) {
            // An empty step name leaves the undo step to be named after the field.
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
    // Enabling sorting calls sort with the indicator's section, -1, which the model ignores, so
    // the rows stay in file order.
    m_view->setSortingEnabled(true);
    FleetTableColumns::setUp(m_view);
    const QFontMetrics metrics = m_view->fontMetrics();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QString header = m_model->headerData(column, Qt::Horizontal).toString();
        const QString sample = m_model->rowCount() > 0 ? m_model->index(0, column).data().toString() : QString();
        // Each width is the widest of the header plus 28 pixels, the first row's text plus 16, and
        // 40. For example, a header 60 wide and a sample 100 wide give max(88, 116, 40) = 116.
        m_view->setColumnWidth(column, std::max({metrics.horizontalAdvance(header) + 28,
                                                 metrics.horizontalAdvance(sample) + 16, 40}));
    }

    m_filter = new FleetFilterBox;
    m_filter->setPlaceholderText(QStringLiteral("Filter (Ctrl+F): german fighter, max_speed > 600kph or "
                                                "code ~ /^B/, not jet; Up for earlier filters"));
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("FleetTableStatus"));
    // The query's error in the status line: the box and the count keep their room.
    m_queryError = new ElidedLabel;
    m_queryError->setObjectName(QStringLiteral("FleetQueryError"));
    QPalette red = m_queryError->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_queryError->setPalette(red);
    statusBar()->addWidget(m_queryError, 1);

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

    // Every edit of the filter text re-filters at once.
    connect(m_filter, &QLineEdit::textChanged, this, &FleetTableWindow::applyFilter);
    connect(m_filter, &FleetFilterBox::left, this, &FleetTableWindow::focusTable);
    connect(m_view, &FleetTableView::showRecordRequested, this, [this](const QModelIndex &index) {
        m_hooks.showRecord(m_model->recordAt(index.row()));
    });
    connect(m_view, &FleetTableView::copyRequested, this, &FleetTableWindow::copySelection);
    connect(m_view, &FleetTableView::pasteRequested, this, &FleetTableWindow::paste);
    connect(m_view, &QWidget::customContextMenuRequested, this, &FleetTableWindow::showCellMenu);
    updateStatus();
    ScreenFit::fitToScreen(this, kPreferredSize);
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
    // The cell menu's filter, for the keyboard: the current cell's value.
    QAction *byValue = edit->addAction(QStringLiteral("Filter by this &value"), this,
                                       [this] { filterByValue(m_view->currentIndex()); });
    byValue->setObjectName(QStringLiteral("actionFilterByValue"));

    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("menuTableView"));
    view->addAction(m_compare);
    QAction *bars = view->addAction(QStringLiteral("&Data Bars"));
    bars->setObjectName(QStringLiteral("actionDataBars"));
    bars->setCheckable(true);
    // Data bars are off when the setting was never stored.
    bars->setChecked(tableSettings().value(kDataBarsKey, false).toBool());
    m_dataBars->setShown(bars->isChecked());
    connect(bars, &QAction::toggled, this, [this](bool on) {
        m_dataBars->setShown(on);
        tableSettings().setValue(kDataBarsKey, on);
        m_view->viewport()->update();
    });
    // The header's column choices, for the keyboard too.
    QMenu *columns = view->addMenu(QStringLiteral("C&olumns"));
    columns->setObjectName(QStringLiteral("menuTableColumns"));
    // Rebuilt each time the menu opens, so the check marks match the view and Hide names the
    // current cell's column. With no current cell the column is -1 and no Hide entry appears.
    connect(columns, &QMenu::aboutToShow, this, [this, columns] {
        columns->clear();
        FleetTableColumns::addChoices(columns, m_view, m_view->currentIndex().column());
    });
}

void FleetTableWindow::compareSelection()
{
    const QItemSelection selected = m_view->selectionModel()->selection();
    // Counted only as far as needed: a whole fleet selected answers at once.
    const int count = TableSelection::rowCount(selected, 8);
    if (count < 2 || count > 8) {
        const QString how = count > 8 ? QStringLiteral("more than 8 are") : count == 1 ? QStringLiteral("1 is")
                                                                                       : QStringLiteral("%1 are").arg(count);
        QMessageBox::information(this, QStringLiteral("Compare"),
                                 QStringLiteral("Select cells of two to eight aircraft to compare (%1 selected); "
                                                "any cell of a row chooses that aircraft.").arg(how));
        return;
    }
    // Every column counts, hidden ones included, so a selected cell in any column picks its row.
    QList<int> columns(m_model->columnCount());
    std::iota(columns.begin(), columns.end(), 0);
    const QList<int> rows = TableSelection(selected, columns).rows();
    QList<int> records;
    for (int row : std::as_const(rows))
        records.append(m_model->recordAt(row));
    // Values are read through the model, so open records show their working rows.
    auto *window = new CompareWindow(m_document, records, [this](int record) { return m_model->values(record); }, this);
    window->show();
}

void FleetTableWindow::applyFilter()
{
    const FleetQuery::Query query = m_model->setFilter(m_filter->text());
    // A query that does not parse leaves the last good filter in force.
    m_filterError = query.error;
    // An error clears only when a query parses, so the box's marking always matches m_filterError.
    if (query.ok())
        m_filter->clearError();
    else
        m_filter->markError(query.error, query.errorAt, query.errorLength);
    updateStatus();
}

void FleetTableWindow::focusTable()
{
    // The cell the user was on, or the first one shown.
    if (!m_view->currentIndex().isValid() && m_model->rowCount() > 0) {
        const QList<int> columns = visibleColumns();
        if (!columns.isEmpty())
            m_view->setCurrentIndex(m_model->index(0, columns.value(columns.size() > 1 ? 1 : 0)));
    }
    m_view->setFocus(Qt::OtherFocusReason);
}

void FleetTableWindow::addFilterTerm(const QString &term)
{
    // The new term is combined with the existing text rather than replacing it. The result is also
    // stored in the box's history.
    m_filter->setText(FleetQuery::narrowed(m_filter->text(), term));
    m_filter->remember(m_filter->text());
}

void FleetTableWindow::filterByValue(const QModelIndex &cell)
{
    const FieldTable::Field *field = cell.isValid() ? FleetTableModel::fieldOf(cell.column()) : nullptr;
    if (!field) {
        showMessage(QStringLiteral("Choose a cell of a field first: the value filtered by is the current cell's."));
        return;
    }
    // The term is built from the edit text, which is the raw decoded value, not the displayed text
    // with its unit or name.
    addFilterTerm(FleetQuery::termFor(*field, cell.data(Qt::EditRole).toString()));
}

void FleetTableWindow::updateStatus()
{
    const int shown = m_model->rowCount();
    const int all = m_model->recordCount();
    // For example, "12 of 40 aircraft match" while a filter hides 28 records.
    QString text = shown == all ? QStringLiteral("%1 aircraft").arg(all)
                                : QStringLiteral("%1 of %2 aircraft match").arg(shown).arg(all);
    m_status->setText(text);
    // The core's message says what is wrong and where; the table keeps the last good filter.
    m_queryError->setText(m_filterError);
}

void FleetTableWindow::showMessage(const QString &message)
{
    // The message stays for 15 seconds.
    statusBar()->showMessage(message, 15000);
}

QString FleetTableWindow::commitToSelection(const QModelIndex &editing, const QString &text)
{
    QList<int> editable;
    // Hidden columns and the index column are left out, so a selection that spans them writes only
    // visible field cells.
    for (int column : visibleColumns())
        if (column != FleetTableModel::kIndexColumn)
            editable.append(column);
    // Sorted by logical index, so entries follow model column order rather than the header's
    // visual order.
    std::sort(editable.begin(), editable.end());
    const TableSelection selection(m_view->selectionModel()->selection(), editable);
    QList<FleetTableModel::Entry> entries;
    entries.reserve(selection.cellCount() + 1);
    const bool editingSelected = selection.contains(editing.row(), editing.column());
    for (int row : selection.rows())
        for (int column : selection.columns())
            if (selection.contains(row, column))
                entries.append({m_model->recordAt(row), column, text});
    // The cell being edited counts as selected, in its place.
    if (!editingSelected && FleetTableModel::fieldOf(editing.column())) {
        const FleetTableModel::Entry own{m_model->recordAt(editing.row()), editing.column(), text};
        // The edited cell is inserted before the first entry that comes after it by row, then by
        // column, so relative entries meet it in that order.
        const auto after = std::find_if(entries.begin(), entries.end(), [&](const FleetTableModel::Entry &entry) {
            const int row = m_model->rowOf(entry.record);
            return row > editing.row() || (row == editing.row() && entry.column > editing.column());
        });
        entries.insert(after, own);
    }
    QList<int> columns = selection.columns();
    if (!editingSelected && !columns.contains(editing.column()))
        columns.append(editing.column());
    // The step is named after the field when every written cell is in one column, for example
    // "Set" plus that field's label; otherwise it is "Set cells".
    const QString name = columns.size() == 1 ? FleetTableModel::fieldOf(columns.first())->label
                                             : QStringLiteral("cells");
    return m_model->apply(entries, QStringLiteral("Set %1").arg(name));
}

QList<int> FleetTableWindow::visibleColumns() const
{
    QList<int> columns;
    const QHeaderView *header = m_view->horizontalHeader();
    // Walks visual positions, so the list comes back in on-screen order.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            columns.append(column);
    }
    return columns;
}

void FleetTableWindow::copySelection()
{
    const TableSelection selection(m_view->selectionModel()->selection(), visibleColumns());
    // An empty selection copies nothing and leaves the clipboard as it was.
    if (selection.rows().isEmpty())
        return;
    QApplication::clipboard()->setText(CellBlock::copyText(*m_model, selection));
}

void FleetTableWindow::paste()
{
    const QList<QStringList> block = CellBlock::parse(QApplication::clipboard()->text());
    const QModelIndex current = m_view->currentIndex();
    const QList<int> shown = visibleColumns();
    // Without a current cell, row and column -1 are passed and the plan decides where the block
    // goes.
    const CellBlock::Paste paste
        = CellBlock::plan(*m_model, block, current.isValid() ? current.row() : -1,
                          current.isValid() ? current.column() : -1, shown,
                          TableSelection(m_view->selectionModel()->selection(), shown));
    // A refusal from the plan, or an empty plan, writes nothing. Only a non-empty plan reaches
    // apply, as one "Paste" step.
    const QString refusal = paste.refusal.isEmpty() && !paste.entries.isEmpty()
                                ? m_model->apply(paste.entries, QStringLiteral("Paste"))
                                : paste.refusal;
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
    // Any value, blanks included: a code that is no plain word is quoted.
    QAction *filter = menu.addAction(QStringLiteral("&Filter by this value"), this, [this, cell] { filterByValue(cell); });
    // The index column has no field, so its cells cannot filter.
    filter->setEnabled(field != nullptr);
    menu.addAction(QStringLiteral("&Show in record window"), this,
                   [this, cell] { m_hooks.showRecord(m_model->recordAt(cell.row())); });
    menu.addAction(QStringLiteral("&Copy"), this, &FleetTableWindow::copySelection);
    menu.addSeparator();
    // The shared action is added, so its Ctrl+D shortcut and this item run the same slot.
    menu.addAction(m_compare);
    menu.exec(m_view->viewport()->mapToGlobal(at));
}
