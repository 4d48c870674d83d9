#pragma once
#include "editors/ChangeMarks.h"

// The fifteen performance and view boxes Text3(0..14), each owning one
// signed 32-bit value in four grid rows, with the unit texts beside them.
#include <QGroupBox>

#include <array>

class CaptionLabel;
class QLabel;
class QLineEdit;
class ShownRecord;

class PerformancePanel : public QGroupBox
{
    Q_OBJECT
public:
    // box13Label: the caption of box 13, which differs between the programs.
    PerformancePanel(ShownRecord &record, const QString &box13Label, QWidget *parent = nullptr);

    QLineEdit *box(int i) const { return m_boxes[i]; }
    // The boxes' captions and the fields they mark when changed.
    QList<MarkedField> markedFields() const;

private:
    void boxChanged(int i);
    void writeRows(int i);
    // Every box shows its four rows, and the speeds and distances their units.
    void showRecord();
    void showRows(const QList<int> &rows);
    void showBox(int i);

    ShownRecord &m_record;
    int m_typing = -1; // the box whose edit is being applied: it keeps its text
    std::array<QLineEdit *, 15> m_boxes{};
    std::array<CaptionLabel *, 15> m_units{}; // Label10(0..6) and Label9(7..14)
    std::array<QLabel *, 15> m_captions{};    // Label4(15) and Label4(1..14)
};
