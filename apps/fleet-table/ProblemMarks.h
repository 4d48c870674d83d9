#pragma once
// The fleet table's marks of the live check: an icon in the # column of
// every record with problems (its tooltip names them), and the count of
// errors and warnings in the status bar (ProblemsCount), which opens the
// Problems panel. Both redraw from the check when it announces a change.
#include <QObject>
#include <QVariant>

class FleetProblems;
class FleetTableModel;
class QAbstractButton;
class QAction;
class QMainWindow;
class QTableView;

namespace Check {
class FleetCheck;
}

class ProblemMarks : public QObject
{
    Q_OBJECT
public:
    ProblemMarks(FleetProblems &problems, FleetTableModel *model, QTableView *view, QMainWindow *window,
                 QAction *showPanel);

    // "2 errors, 5 warnings", or "No problems".
    static QString countText(const Check::FleetCheck &check);

private:
    QVariant mark(int record, int role) const;
    void problemsChanged(const QList<int> &records);
    void updateCount();

    FleetProblems &m_problems;
    FleetTableModel *m_model;
    QTableView *m_view;
    QAbstractButton *m_count;
    QVariant m_icons[2];
};
