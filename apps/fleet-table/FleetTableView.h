#pragma once
// The fleet table's view: cells selected and edited like a spreadsheet's.
// A double-click on the index or the code asks to show that record in the
// record window instead of editing; Enter commits a cell through the
// model's one edit, Ctrl+Enter commits the value to every selected cell,
// and a refused value keeps its editor open.
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class FleetTableModel;

class FleetCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // commit writes a text into one cell, all into every selected cell;
    // each returns why the text was refused, or an empty text.
    using Commit = std::function<QString(const QModelIndex &, const QString &)>;
    FleetCellDelegate(Commit commit, Commit all, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    void refused(const QString &message) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Commit m_commit;
    Commit m_commitAll;
    mutable QPersistentModelIndex m_editing;
};

class FleetTableView : public QTableView
{
    Q_OBJECT
public:
    explicit FleetTableView(QWidget *parent = nullptr);

signals:
    void showRecordRequested(const QModelIndex &index);
    void copyRequested();
    void pasteRequested();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
