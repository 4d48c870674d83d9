/*
 * A dock in the fleet table window that owns the live check (FleetProblems), its list model
 * (ProblemsModel) and the table's marks (ProblemMarks). Activating a row moves the table to the
 * problem's cell, clearing the filter if needed. The Fix buttons and menu apply one fix, or every
 * fix of a rule, through FleetProblems, and report in the window's status bar. Before a model
 * reset the current problem is remembered; afterwards it is selected again by rule and field.
 * Whether the dock is shown and where it sits are stored in the table settings.
 */
#include "apps/fleet-table/ProblemsPanel.h"

#include "apps/fleet-table/TableSettings.h"
#include "apps/fleet-table/FleetProblems.h"
#include "apps/fleet-table/FleetTableModel.h"
#include "apps/fleet-table/FleetTableView.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "apps/fleet-table/ProblemMarks.h"
#include "apps/fleet-table/ProblemsModel.h"
#include "document/Document.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kShownKey = QStringLiteral("FleetTable/problemsShown");
const QString kAreaKey = QStringLiteral("FleetTable/problemsArea");

} // namespace

ProblemsPanel::ProblemsPanel(FleetTableWindow *window)
    : QDockWidget(QStringLiteral("Problems"), window)
    , m_window(window)
{
    setObjectName(QStringLiteral("ProblemsPanel"));
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea | Qt::LeftDockWidgetArea
                    | Qt::RightDockWidgetArea);
    // The check runs on the table model's document, so edits made in either window reach it.
    m_problems = new FleetProblems(window->model()->document(), this);
    m_model = new ProblemsModel(*m_problems, this);
    m_model->setSeverityIcons(style()->standardIcon(QStyle::SP_MessageBoxCritical),
                              style()->standardIcon(QStyle::SP_MessageBoxWarning));
    setWidget(buildContents());

    QAction *toggle = toggleViewAction();
    toggle->setObjectName(QStringLiteral("actionProblems"));
    toggle->setText(QStringLiteral("&Problems"));
    toggle->setShortcut(QKeySequence(Qt::Key_F8));
    toggle->setToolTip(QStringLiteral("The problems kestrix check finds in the fleet, kept current as you edit"));
    // Without that menu the action is still added to the window so F8 keeps working.
    if (auto *view = window->findChild<QMenu *>(QStringLiteral("menuTableView"))) {
        view->addSeparator();
        view->addAction(toggle);
    } else {
        window->addAction(toggle);
    }
    // Covers the menu item and F8; the dock's own close button is handled in closeEvent.
    connect(toggle, &QAction::triggered, this, [](bool shown) { tableSettings().setValue(kShownKey, shown); });
    connect(toggle, &QAction::triggered, this, [this](bool shown) {
        if (shown)
            m_list->setFocus(Qt::ShortcutFocusReason);
    });
    connect(this, &QDockWidget::dockLocationChanged, this,
            [](Qt::DockWidgetArea area) { tableSettings().setValue(kAreaKey, int(area)); });
    // ProblemMarks takes the window as its QObject parent, so the window owns it.
    new ProblemMarks(*m_problems, window->model(), window->view(), window, toggle);
    // Runs after the contents exist, since restoring may show the dock at once.
    restoreState();
}

QWidget *ProblemsPanel::buildContents()
{
    auto *contents = new QWidget;
    m_list = new QTreeView;
    m_list->setObjectName(QStringLiteral("ProblemsList"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true); // nothing is asked of rows not shown
    m_list->setAlternatingRowColors(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->header()->setStretchLastSection(true);
    const QFontMetrics metrics = m_list->fontMetrics();
    // Each width is its sample text plus 24 pixels of padding.
    const auto width = [&metrics](const char *sample) { return metrics.horizontalAdvance(QLatin1String(sample)) + 24; };
    // A folder's records are named by file.
    const bool folder = m_problems->document().kind() == FileKind::Folder;
    // The sample is either a file name or the largest index the column must fit.
    m_list->setColumnWidth(ProblemsModel::IndexColumn, width(folder ? "PLANE00.DAT" : "32767"));
    m_list->setColumnWidth(ProblemsModel::CodeColumn, width("WWWW"));
    // The extra 20 pixels leave room for the severity icon.
    m_list->setColumnWidth(ProblemsModel::SeverityColumn, width("warning") + 20);
    m_list->setColumnWidth(ProblemsModel::RuleColumn, width("duplicate-code"));
    m_list->setColumnWidth(ProblemsModel::FieldColumn, width("Gun group 1 ammunition"));

    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("ProblemsSummary"));
    auto *fix = new QPushButton(QStringLiteral("F&ix"));
    fix->setObjectName(QStringLiteral("ProblemFix"));
    fix->setToolTip(QStringLiteral("Applies the one certain fix of the selected problem (one undo step)"));
    auto *fixAll = new QPushButton(QStringLiteral("Fix &All of This Kind"));
    fixAll->setObjectName(QStringLiteral("ProblemFixAll"));
    m_fix = fix;
    m_fixAll = fixAll;

    auto *top = new QHBoxLayout;
    top->addWidget(m_summary, 1);
    top->addWidget(fix);
    top->addWidget(fixAll);
    auto *layout = new QVBoxLayout(contents);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    setTabOrder(m_list, fix);
    setTabOrder(fix, fixAll);

    connect(m_list, &QAbstractItemView::activated, this, [this](const QModelIndex &index) { showProblem(index.row()); });
    connect(m_list, &QWidget::customContextMenuRequested, this, &ProblemsPanel::showMenu);
    connect(fix, &QPushButton::clicked, this, &ProblemsPanel::fixCurrent);
    connect(fixAll, &QPushButton::clicked, this, &ProblemsPanel::fixAllOfCurrentKind);
    // Fix buttons follow the current row: a fix is offered only when its problem has one.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &ProblemsPanel::updateButtons);
    // A problem's row may now hold another problem of its record.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ProblemsPanel::updateButtons);
    // A reset loses the current index, so the problem under it is remembered here and looked up
    // again after the reset.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &ProblemsPanel::keepCurrent);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ProblemsPanel::restoreCurrent);
    connect(m_model, &QAbstractItemModel::modelReset, this, &ProblemsPanel::updateButtons);
    // Removed rows can leave the current index on another problem or on none.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ProblemsPanel::updateButtons);
    connect(m_problems, &FleetProblems::problemsChanged, this, &ProblemsPanel::updateSummary);
    connect(m_problems, &FleetProblems::checkedAfresh, this, &ProblemsPanel::updateSummary);
    updateSummary();
    updateButtons();
    return contents;
}

void ProblemsPanel::restoreState()
{
    QSettings settings = tableSettings();
    const auto area = Qt::DockWidgetArea(settings.value(kAreaKey, int(Qt::BottomDockWidgetArea)).toInt());
    // A stored area the dock may not use falls back to the bottom.
    m_window->addDockWidget(isAreaAllowed(area) ? area : Qt::BottomDockWidgetArea, this);
    // About eight rows of problems: the table keeps most of the window.
    const bool across = area == Qt::BottomDockWidgetArea || area == Qt::TopDockWidgetArea;
    // Docked top or bottom, the height is 16 line heights; docked at a side, the width is 50
    // average character widths.
    m_window->resizeDocks({this}, {across ? 16 * fontMetrics().height() : 50 * fontMetrics().averageCharWidth()},
                          across ? Qt::Vertical : Qt::Horizontal);
    // Shown until the user closes it once.
    setVisible(settings.value(kShownKey, true).toBool());
}

void ProblemsPanel::closeEvent(QCloseEvent *event)
{
    // The dock's own close button; the window closing leaves the choice alone.
    tableSettings().setValue(kShownKey, false);
    QDockWidget::closeEvent(event);
}

void ProblemsPanel::updateSummary()
{
    const Check::FleetCheck &check = m_problems->check();
    const QString aircraft = QStringLiteral("%1 aircraft").arg(check.recordCount());
    // For example, "2 errors, 5 warnings in 120 aircraft".
    m_summary->setText(ProblemMarks::countText(check) + QStringLiteral(" in ") + aircraft);
}

void ProblemsPanel::updateButtons()
{
    const int row = m_list->currentIndex().row();
    // With no current row, row is -1 and problemAt returns a default Problem, which leaves both
    // buttons disabled.
    const Check::Problem problem = m_model->problemAt(row);
    const bool fixable = row >= 0 && !problem.fix.isEmpty();
    m_fix->setEnabled(fixable);
    m_fixAll->setEnabled(fixable);
    m_fixAll->setToolTip(fixable ? QStringLiteral("Applies the fix of every %1 problem of the fleet as one undo step")
                                       .arg(Check::ruleName(problem.rule))
                                 : QStringLiteral("Applies the fix of every problem of the selected kind as one undo step"));
}

void ProblemsPanel::keepCurrent()
{
    const int row = m_list->currentIndex().row();
    // With no current row this stores -2, which restoreCurrent then finds no rows for.
    m_keptRecord = m_model->recordAt(row);
    m_keptProblem = m_model->problemAt(row);
}

void ProblemsPanel::restoreCurrent()
{
    // The same kind of problem in the same field of the record, if it is still there.
    const int first = m_model->firstRowOf(m_keptRecord);
    // Walks only the kept record's rows. recordAt returns -2 past the end, so the walk stops at
    // the last row. The match uses rule and field, not position, because positions shift when
    // problems change.
    for (int row = first; first >= 0 && m_model->recordAt(row) == m_keptRecord; ++row) {
        const Check::Problem problem = m_model->problemAt(row);
        if (problem.rule == m_keptProblem.rule && problem.field == m_keptProblem.field) {
            m_list->setCurrentIndex(m_model->index(row, 0));
            m_list->scrollTo(m_list->currentIndex());
            break;
        }
    }
    // Cleared so a later reset does not reselect a stale problem.
    m_keptRecord = -2;
}

void ProblemsPanel::tell(const QString &message)
{
    // The message stays for 15 seconds.
    m_window->statusBar()->showMessage(message, 15000);
}

void ProblemsPanel::showProblem(int row)
{
    const int record = m_model->recordAt(row);
    // -2 means no such row and is ignored without a word.
    if (record < 0) {
        if (record == -1)
            tell(QStringLiteral("This problem is the file's own: it has no cell in the table."));
        return;
    }
    FleetTableModel *table = m_window->model();
    FleetTableView *view = m_window->view();
    int tableRow = table->rowOf(record);
    if (tableRow < 0) {
        // A problem the user asked to see is never hidden: the filter goes.
        if (auto *filter = m_window->findChild<QLineEdit *>(QStringLiteral("FleetFilter")))
            filter->clear();
        // Asked again at once after clearing. If the record is still not found, the check below
        // returns without moving the table.
        tableRow = table->rowOf(record);
        tell(QStringLiteral("The filter hid aircraft %1, so it was cleared.").arg(record));
    }
    if (tableRow < 0)
        return;
    int column = FleetTableModel::columnOf(m_model->problemAt(row).field);
    // A problem whose field has no table column lands on the record's code cell.
    if (column < 0)
        column = FleetTableModel::kCodeColumn;
    view->setColumnHidden(column, false); // for now; the remembered columns stay as chosen
    const QModelIndex cell = table->index(tableRow, column);
    // Scrolls before setting the current cell, so the cell ends up centred rather than only just
    // in view.
    view->scrollTo(cell, QAbstractItemView::PositionAtCenter);
    view->setCurrentIndex(cell);
    view->setFocus(Qt::OtherFocusReason);
    m_window->activateWindow();
}

void ProblemsPanel::fixCurrent()
{
    const int row = m_list->currentIndex().row();
    const int record = m_model->recordAt(row);
    const Check::Problem problem = m_model->problemAt(row);
    // File problems and problems with no fix are left alone.
    if (record < 0 || problem.fix.isEmpty())
        return;
    const QString refusal = m_problems->fix(record, problem);
    // An empty refusal means the fix was applied.
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Problems"), QStringLiteral("Nothing was fixed: %1").arg(refusal));
        return;
    }
    tell(QStringLiteral("Fixed %1 of aircraft %2: Undo takes it back.").arg(Check::ruleName(problem.rule)).arg(record));
}

void ProblemsPanel::fixAllOfCurrentKind()
{
    const Check::Problem problem = m_model->problemAt(m_list->currentIndex().row());
    if (problem.fix.isEmpty())
        return;
    int fixed = 0;
    // Fills fixed with the number of aircraft changed.
    const QString refusal = m_problems->fixAll(problem.rule, &fixed);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Problems"), QStringLiteral("Nothing was fixed: %1").arg(refusal));
        return;
    }
    tell(QStringLiteral("Fixed %1 in %2 aircraft as one step: Undo takes it back.")
             .arg(Check::ruleName(problem.rule))
             .arg(fixed));
}

void ProblemsPanel::showMenu(const QPoint &at)
{
    QModelIndex index = m_list->indexAt(at);
    // A menu key press comes with a position over no row, so the current row is used.
    if (!index.isValid())
        index = m_list->currentIndex(); // the menu key
    if (!index.isValid())
        return;
    // Makes the clicked row current, because fixCurrent and fixAllOfCurrentKind act on the current
    // row.
    m_list->setCurrentIndex(index);
    const Check::Problem problem = m_model->problemAt(index.row());
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ProblemsMenu"));
    menu.addAction(QStringLiteral("Show in Table"), this, [this, row = index.row()] { showProblem(row); });
    menu.addSeparator();
    QAction *fix = menu.addAction(QStringLiteral("Fix"), this, &ProblemsPanel::fixCurrent);
    fix->setEnabled(!problem.fix.isEmpty());
    // The count is asked only for fixable problems. For example, 4 records of a rule gives "Fix
    // All 4 of This Kind (ruleName)".
    const int kind = problem.fix.isEmpty() ? 0 : m_problems->recordsWith(problem.rule);
    QAction *all = menu.addAction(
        kind > 0 ? QStringLiteral("Fix All %1 of This Kind (%2)").arg(kind).arg(Check::ruleName(problem.rule))
                 : QStringLiteral("Fix All of This Kind"),
        this, &ProblemsPanel::fixAllOfCurrentKind);
    all->setEnabled(kind > 0);
    // Shows the menu modally. The position arrives in viewport coordinates, so it is mapped from
    // the viewport.
    menu.exec(m_list->viewport()->mapToGlobal(at));
}
