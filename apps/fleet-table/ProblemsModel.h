#pragma once
// The fleet's problems as rows of a list, in the order kestrix check prints
// them: the file's own first, then record by record, each record's in rule
// order. Rows are kept per record and changed in place when a record's
// problems change, so an edit touches the rows of its records only; a
// problem's texts are made when a row is shown.
#include "check/Problem.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

#include <vector>

class FleetProblems;

class ProblemsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IndexColumn, CodeColumn, SeverityColumn, RuleColumn, FieldColumn, MessageColumn, ColumnCount };
    // A cell as kestrix check prints it: the index (-1 for the file), the
    // code, "error"/"warning", the rule id, the field name, the message.
    static constexpr int kCheckTextRole = Qt::UserRole + 1;

    explicit ProblemsModel(FleetProblems &problems, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The record of a row (-1: the file) and its problem.
    int recordAt(int row) const;
    Check::Problem problemAt(int row) const;
    // The first row of a record's problems, -1 when it has none.
    int firstRowOf(int record) const;

    void setSeverityIcons(const QIcon &error, const QIcon &warning);

private:
    struct Row {
        int record; // -1: the file
        int nth;    // its place among the record's problems
    };
    void rebuild();
    void recordsChanged(const QList<int> &records);
    void recordChanged(int record);
    int problemCount(int record) const;
    const QList<Check::Problem> &problemsOf(int record) const;

    FleetProblems &m_problems;
    std::vector<Row> m_rows; // ordered by record, then nth
    QList<Check::Problem> m_fileProblems;
    mutable QHash<int, QList<Check::Problem>> m_texts; // records' problems, made when shown
    QIcon m_icons[2];
};
