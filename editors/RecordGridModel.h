#pragma once
// The record grid's model: rows 1..168 of the shown record, five columns.
// Column 0 the byte's 1-based file position, 1 the value as loaded, 2 the
// working value, 3 the row label (or the code character), 4 the row number.
// Grid row r is model row r - 1; the view's header stands in for row 0.
// It reads the document and redraws when the document announces a change.
#include <QAbstractTableModel>
#include <QVariant>

class ShownRecord;

class RecordGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Position = 0, Loaded = 1, Value = 2, Label = 3, RowNumber = 4 };
    static constexpr int kColumns = 5;

    explicit RecordGridModel(const ShownRecord &record, QObject *parent = nullptr);

    QString text(int row, int column) const;

    // What column 2 of a changed row answers for Qt::BackgroundRole (the
    // window gives a brush; the record knows no colours).
    void setChangedBackground(const QVariant &background) { m_changedBackground = background; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void rowsChanged(const QList<int> &rows);

    const ShownRecord &m_record;
    QVariant m_changedBackground;
};
