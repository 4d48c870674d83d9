#pragma once
// View ▸ Compare: the chosen aircraft side by side (CompareTable, with
// "Only differences" in CompareOnlyDifferences) and their key figures as
// bars (CompareChart). It follows the document: an edit anywhere shows at once.
#include "apps/compare/CompareModel.h"

#include <QWidget>

class CompareChart;
class Document;
class QCheckBox;
class QFileDialog;
class QTableView;

class CompareWindow : public QWidget
{
    Q_OBJECT
public:
    CompareWindow(Document &document, QList<int> records, CompareModel::ValuesOf values, QWidget *parent = nullptr);

    CompareModel *model() const { return m_model; }
    CompareChart *chart() const { return m_chart; }
    void saveChart();

private:
    void refresh();
    void showRows();

    CompareModel *m_model;
    QTableView *m_table;
    QCheckBox *m_onlyDifferences;
    CompareChart *m_chart;
    QFileDialog *m_dialog = nullptr;
    bool m_refreshPending = false;
};
