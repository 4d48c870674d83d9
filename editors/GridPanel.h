#pragma once
// The record grid G1 with its edit box Text4 (damage bytes and MB 1-4) and
// the button that jumps to the damage bytes.
#include <QWidget>

#include <array>

class QLineEdit;
class RecordGridModel;
class ShownRecord;
class QPushButton;
class QTableView;

class GridPanel : public QWidget
{
    Q_OBJECT
public:
    explicit GridPanel(ShownRecord &record, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    RecordGridModel *model() const { return m_model; }
    QPushButton *damageJumpButton() const { return m_damageJumpButton; }

    // Makes a row the top visible row (the last page near the end);
    // the current row and the cells stay as they are.
    void jumpTo(int row);

    // Hides the edit box and drops a text typed but not confirmed.
    void hideEditBox();
    QLineEdit *editBox() const { return m_byteBox; }

    // Column widths in pixels: the twips widths 390/320/320/1200/320 scaled
    // by one factor so that every cell text the grid holds shows in full.
    static std::array<int, 5> columnWidths(const QFontMetrics &metrics);

private:
    void gridClicked();
    void confirmValue();
    static bool editableRow(int row);

    ShownRecord &m_record;
    RecordGridModel *m_model;
    QTableView *m_grid;
    QLineEdit *m_byteBox;
    QPushButton *m_damageJumpButton;
};
