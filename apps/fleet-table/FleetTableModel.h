#pragma once
// Every aircraft of the document's fleet as one row of a table: the index,
// the plane code, then every field of the field table. A thin view of the
// document: the values are the document's (the file's bytes as it holds
// them, an open record's working rows), decoded when a cell is shown; edits
// go through the document's one call, so the record window and the table
// show the same records and walk one history.
//
// Sorting and filtering are done here rather than in a proxy model: a sort
// key is decoded once per record, not once per comparison.
#include "document/FleetQuery.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>

class Document;

class FleetTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kIndexColumn = 0;
    static constexpr int kCodeColumn = 1;
    // True for a cell whose value differs from the record as loaded.
    static constexpr int kChangedRole = Qt::UserRole + 1;

    explicit FleetTableModel(Document &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The field a column shows (the code column shows the code field); nullptr for the index.
    static const FieldTable::Field *fieldOf(int column);
    static int columnOf(const QString &fieldName);

    int recordAt(int row) const { return m_shown.value(row, -1); }
    int rowOf(int record) const { return m_rowOf.value(record, -1); }
    int recordCount() const { return int(m_sorted.size()); }
    // A record's rows as shown: its working rows when open, else its bytes in the file.
    FieldTable::RowValues values(int record) const;
    Document &document() const { return m_document; }

    // Shows only the records the query selects. A query that does not
    // parse changes nothing and comes back with its error.
    FleetQuery::Query setFilter(const QString &text);

    // One value typed into a cell: a text as its field's editor takes it, or
    // a change relative to the cell's own value (+=N, -=N, *=N, /=N).
    struct Entry {
        int record;
        int column;
        QString text;
    };
    // Writes every entry as one undo step (one entry: the field's own step),
    // or none of them, coming back with why the first refused one is refused.
    QString apply(const QList<Entry> &entries, const QString &stepName);
    // Why setData last refused a value.
    const QString &lastRefusal() const { return m_lastRefusal; }

    // What a changed cell's background role holds (a brush, given by the window).
    void setChangedBackground(const QVariant &background) { m_changedBackground = background; }
    // What the index column shows of a record besides its number (a mark of its problems), by role.
    void setIndexMarks(std::function<QVariant(int record, int role)> marks) { m_indexMarks = std::move(marks); }

private:
    QString displayText(const FieldTable::Field &field, const FieldTable::RowValues &rows) const;
    bool changed(int record, const FieldTable::Field &field, const FieldTable::RowValues &rows) const;
    QString resolve(const FieldTable::Field &field, const QString &entry, const FieldTable::RowValues &rows,
                    QString *refusal) const;
    QString recordName(int record) const;
    void applyOrder(QList<int> shown);
    void recordChanged(int record);
    void everythingChanged();
    void fileRead();

    Document &m_document;
    QList<int> m_sorted; // every record, in the order of the last sort
    QList<int> m_shown;  // those the filter passes, in that order
    QList<int> m_rowOf;  // each record's row, -1 when filtered out
    FleetQuery::Query m_filter;
    QString m_filterText;
    mutable QHash<int, FieldTable::RowValues> m_working; // open records' rows, decoded once
    QVariant m_changedBackground;
    std::function<QVariant(int, int)> m_indexMarks;
    QString m_lastRefusal;
};
