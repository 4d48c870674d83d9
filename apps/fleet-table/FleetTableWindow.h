#pragma once
// The fleet table: a window of its own beside the record window, showing
// every listed aircraft of the fleet as one row (FleetTable), a filter box
// (FleetFilter) and a count (FleetTableStatus). It edits the record
// window's document, so both show the same records and share one history.
#include <QMainWindow>

#include <functional>

class DataBarDelegate;
class Document;
class FleetFilterBox;
class FleetTableModel;
class FleetTableView;
class QAction;
class QLabel;
class QModelIndex;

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

    // Adds a term to the filter, as "Filter by this value" does: every
    // record shown afterwards has it, whatever the filter was.
    void addFilterTerm(const QString &term);

private:
    void buildMenus();
    void applyFilter();
    void focusTable();
    void filterByValue(const QModelIndex &cell);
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
    FleetFilterBox *m_filter;
    QLabel *m_status;     // how many aircraft the filter shows
    QLabel *m_queryError; // why the query typed does not parse
    QString m_filterError;
    DataBarDelegate *m_dataBars = nullptr;
    QAction *m_compare = nullptr;
};
