#pragma once
// The fleet table: a window of its own beside the record window, showing
// every listed aircraft of the fleet as one row (FleetTable), a filter box
// (FleetFilter) and a count (FleetTableStatus). It edits the record
// window's document, so both show the same records and share one history.
#include <QMainWindow>

#include <functional>

class DataBarDelegate;
class Document;
class FleetTableModel;
class FleetTableView;
class QAction;
class QLabel;
class QLineEdit;

class FleetTableWindow : public QMainWindow
{
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(int)> showRecord; // shows a record in the record window
        std::function<bool()> save;          // saves every changed record
        std::function<void()> reload;        // drops every edit and reads the file again
    };
    // A view of the document's fleet.
    FleetTableWindow(Document &document, Hooks hooks, QWidget *parent = nullptr);

    FleetTableModel *model() const { return m_model; }
    FleetTableView *view() const { return m_view; }

    // Adds a term to the filter, as "Filter by this value" does.
    void addFilterTerm(const QString &term);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void applyFilter();
    void updateStatus();
    void showMessage(const QString &message);
    QString commitToSelection(const QModelIndex &editing, const QString &text);
    void copySelection();
    void paste();
    void showCellMenu(const QPoint &at);
    // View ▸ Compare: the aircraft of the selected cells in a compare window.
    void compareSelection();
    QList<int> visibleColumns() const;

    Document &m_document;
    Hooks m_hooks;
    FleetTableModel *m_model;
    FleetTableView *m_view;
    QLineEdit *m_filter;
    QLabel *m_status;
    QString m_filterError;
    DataBarDelegate *m_dataBars = nullptr;
    QAction *m_compare = nullptr;
};
