#pragma once
// The fifteen performance and view boxes Text3(0..14), each owning one
// signed 32-bit value in four grid rows, with the unit texts beside them.
#include <QGroupBox>

#include <array>

class CaptionLabel;
class EditSession;
class QLineEdit;

class PerformancePanel : public QGroupBox
{
    Q_OBJECT
public:
    // box13Label: the caption of box 13, which differs between the programs.
    PerformancePanel(EditSession &session, const QString &box13Label, QWidget *parent = nullptr);

    QLineEdit *box(int i) const { return m_boxes[i]; }

    // The record load: every box from its four rows, then the distance and
    // speed texts from the boxes.
    void loadValues();
    void loadUnitTexts();

private:
    void boxChanged(int i);
    void writeRows(int i);
    CaptionLabel *unitLabel(int i) const { return m_units[i]; }

    EditSession &m_session;
    std::array<QLineEdit *, 15> m_boxes{};
    std::array<CaptionLabel *, 15> m_units{}; // Label10(0..6) and Label9(7..14)
};
