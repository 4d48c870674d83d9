#pragma once
// The record grid: rows 1..168 of the open record, five text columns.
// Column 0 the byte's 1-based file position, 1 the value as loaded,
// 2 the working value, 3 the row label (or code character), 4 the row number.
// Grid row r is model row r - 1; the view's header stands in for row 0.
#include <QAbstractTableModel>
#include <QString>

#include <array>

class RecordGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Position = 0, Loaded = 1, Value = 2, Label = 3, RowNumber = 4 };
    static constexpr int kColumns = 5;

    explicit RecordGridModel(QObject *parent = nullptr);

    QString text(int row, int column) const;
    void setText(int row, int column, const QString &text);

    // Columns 0..2 of every row at once: one change notification for all.
    void fillRecord(const QByteArray &bytes, qint64 recordPosition);

    // Whether a row's working byte differs from the byte as loaded; byte
    // values are compared, not texts (" 1" and "1" are one byte).
    bool rowChanged(int row) const;
    // What column 2 of a changed row answers for Qt::BackgroundRole (the
    // window gives a brush; the record knows no colours).
    void setChangedBackground(const QVariant &background) { m_changedBackground = background; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::array<std::array<QString, kColumns>, 168> m_cells;
    QVariant m_changedBackground;
};
