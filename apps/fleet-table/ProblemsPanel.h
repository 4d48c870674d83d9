#pragma once
// The fleet table's Problems panel (ProblemsPanel, View ▸ Problems, F8): the
// problems of the whole fleet in a list (ProblemsList), kept current with
// every change of the document. Enter or a double-click selects the
// problem's cell in the table; Fix (ProblemFix) and Fix All of This Kind
// (ProblemFixAll) apply the certain fixes, one undo step each. Whether it
// is shown and where it docks is remembered with the table's settings.
#include "check/Problem.h"

#include <QDockWidget>

class FleetProblems;
class FleetTableWindow;
class ProblemsModel;
class QAbstractButton;
class QLabel;
class QTreeView;

class ProblemsPanel : public QDockWidget
{
    Q_OBJECT
public:
    // Docks itself in the table window, with its action in the View menu,
    // the marks in the # column and the count in the status bar.
    explicit ProblemsPanel(FleetTableWindow *window);

    FleetProblems *problems() const { return m_problems; }
    ProblemsModel *model() const { return m_model; }
    QTreeView *list() const { return m_list; }

    // Selects the cell of the problem in a row of the list, showing its
    // record and column when the filter or the columns hide them.
    void showProblem(int row);
    // The fix of the current problem, and every fix of its kind, each one undo step.
    void fixCurrent();
    void fixAllOfCurrentKind();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildContents();
    void restoreState();
    void showMenu(const QPoint &at);
    void updateButtons();
    void updateSummary();
    void tell(const QString &message);
    void keepCurrent();
    void restoreCurrent();

    FleetTableWindow *m_window;
    FleetProblems *m_problems;
    ProblemsModel *m_model;
    QTreeView *m_list = nullptr;
    QLabel *m_summary = nullptr;
    QAbstractButton *m_fix = nullptr;
    QAbstractButton *m_fixAll = nullptr;
    // The selected problem while the list is made afresh.
    int m_keptRecord = -2;
    Check::Problem m_keptProblem;
};
