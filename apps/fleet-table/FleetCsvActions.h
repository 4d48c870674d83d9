#pragma once
// File ▸ Export CSV… and File ▸ Import CSV… of the fleet table window: the
// rows the filter shows and the columns shown go to a spreadsheet, and an
// edited table comes back as one undo step, checked whole first.
#include <QObject>

namespace CsvImport {
struct Plan;
}

class Document;
class FleetTableModel;
class QFileDialog;
class QMenu;
class QTableView;
class QWidget;

class FleetCsvActions : public QObject
{
    Q_OBJECT
public:
    FleetCsvActions(Document &document, FleetTableModel *model, QTableView *view, QWidget *window);
    void addTo(QMenu *menu);

    void exportCsv();
    void importCsv();

private:
    QFileDialog *dialog();
    // Nothing was changed: the refusals (the first of them) and their count.
    void showRefusals(const CsvImport::Plan &plan);

    Document &m_document;
    FleetTableModel *m_model;
    QTableView *m_view;
    QWidget *m_window;
    QFileDialog *m_dialog = nullptr;
};
