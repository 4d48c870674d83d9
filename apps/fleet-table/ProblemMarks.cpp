/*
 * Marks records that have problems in the fleet table and shows the fleet's problem count in the
 * window's status bar. The constructor hands the model a mark callback, so the # column asks
 * mark() for its icon and tooltip as it draws. Two signals keep both marks current.
 * problemsChanged redraws only the # cells of the records it names. checkedAfresh redraws the
 * whole viewport. Both refresh the count button, which opens the Problems panel through the action
 * it is given.
 */
#include "apps/fleet-table/ProblemMarks.h"

#include "apps/fleet-table/FleetProblems.h"
#include "apps/fleet-table/FleetTableModel.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

ProblemMarks::ProblemMarks(FleetProblems &problems, FleetTableModel *model, QTableView *view, QMainWindow *window,
                           QAction *showPanel)
    : QObject(window)
    , m_problems(problems)
    , m_model(model)
    , m_view(view)
{
    // Icons are indexed by int(severity); mark() picks one of these two slots.
    m_icons[int(Check::Severity::Error)] = view->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    m_icons[int(Check::Severity::Warning)] = view->style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // From here on the model calls mark() for each # cell it draws, so this object must outlive
    // the model's use of it.
    model->setIndexMarks([this](int record, int role) { return mark(record, role); });
    // Room for the icon beside the largest index.
    const int icon = view->style()->pixelMetric(QStyle::PM_SmallIconSize);
    // Widens the # column by the small icon size plus 6 pixels of gap on top of its current width.
    view->setColumnWidth(FleetTableModel::kIndexColumn, view->columnWidth(FleetTableModel::kIndexColumn) + icon + 6);

    auto *count = new QToolButton;
    count->setObjectName(QStringLiteral("ProblemsCount"));
    count->setAutoRaise(true);
    count->setToolTip(QStringLiteral("The problems kestrix check finds, kept current as you edit: click to show them (F8)"));
    // Only triggers when the panel is hidden, so clicking the count never closes the panel.
    connect(count, &QToolButton::clicked, showPanel, [showPanel] {
        if (!showPanel->isChecked())
            showPanel->trigger();
    });
    window->statusBar()->addPermanentWidget(count);
    m_count = count;

    connect(&problems, &FleetProblems::problemsChanged, this, &ProblemMarks::problemsChanged);
    // A fresh check can change any record's mark, so the whole viewport is redrawn.
    connect(&problems, &FleetProblems::checkedAfresh, this, [this] {
        updateCount();
        m_view->viewport()->update();
    });
    updateCount();
}

QString ProblemMarks::countText(const Check::FleetCheck &check)
{
    const int errors = check.count(Check::Severity::Error);
    const int warnings = check.count(Check::Severity::Warning);
    // Warnings are always listed even when zero. For example, 2 errors and 0 warnings gives "2
    // errors, 0 warnings".
    if (errors == 0 && warnings == 0)
        return QStringLiteral("No problems");
    const auto counted = [](int n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    return counted(errors, "error", "errors") + QStringLiteral(", ") + counted(warnings, "warning", "warnings");
}

QVariant ProblemMarks::mark(int record, int role) const
{
    const Check::FleetCheck &check = m_problems.check();
    // Records outside the check's range and records without problems get no decoration or tooltip.
    if (record < 0 || record >= check.recordCount() || !check.hasProblems(record))
        return {};
    if (role == Qt::DecorationRole) {
        const bool error = check.count(record, Check::Severity::Error) > 0;
        return m_icons[int(error ? Check::Severity::Error : Check::Severity::Warning)];
    }
    if (role == Qt::ToolTipRole) {
        QStringList rules;
        // Rule names follow the order of Check::rules(), not the order the problems were found.
        // For example, 1 error and 2 warnings under two rules gives "3 problems: ruleA, ruleB".
        for (const Check::Rule &rule : Check::rules())
            if (check.hasRule(record, rule.id))
                rules << QString::fromLatin1(rule.name);
        const int count = check.count(record, Check::Severity::Error) + check.count(record, Check::Severity::Warning);
        return QStringLiteral("%1 %2: %3").arg(count).arg(count == 1 ? QStringLiteral("problem") : QStringLiteral("problems"),
                                                   rules.join(QStringLiteral(", ")));
    }
    return {};
}

void ProblemMarks::problemsChanged(const QList<int> &records)
{
    // The record's own row redraws with its edit; records that share a code
    // with it change their marks without an edit of their own.
    for (int record : records) {
        const int row = m_model->rowOf(record);
        // Records the filter hides have no row, so there is nothing to redraw for them.
        if (row >= 0)
            m_view->update(m_model->index(row, FleetTableModel::kIndexColumn));
    }
    updateCount();
}

void ProblemMarks::updateCount()
{
    m_count->setText(countText(m_problems.check()));
}
