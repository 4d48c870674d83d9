#pragma once
// The compare window's table: one row per named field, one column per
// chosen aircraft (headed by its code), values as the editors show them.
// A row whose values differ carries a background and kDiffersRole, so
// tests and assistive tools read the mark from the model.
#include "record/FieldTable.h"

#include <QAbstractTableModel>
#include <QBrush>

#include <functional>

class CompareModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kDiffersRole = Qt::UserRole + 1;
    using ValuesOf = std::function<FieldTable::RowValues(int record)>;

    CompareModel(QList<int> records, ValuesOf values, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<int> &records() const { return m_records; }
    FieldTable::RowValues values(int column) const { return m_rows.value(column); }
    QString code(int column) const;
    bool differs(int row) const { return m_differs.value(row); }
    // Reads the records' values again (the document changed).
    void refresh();

private:
    QList<int> m_records;
    ValuesOf m_valuesOf;
    QList<FieldTable::RowValues> m_rows;
    QList<bool> m_differs;
    QBrush m_differsBrush;
};
