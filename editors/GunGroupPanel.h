#pragma once
// The gun-group panel: Frame1 (group buttons Option4(1..6) and the group
// count Text6), FGG (count, ammunition, smoke, position buttons Option1),
// FGC (damage box Gundamage and type buttons Option2) and FGS (sound
// buttons Option3). Every write goes to the rows of the chosen group.
#include <QObject>

#include <map>
#include <vector>

namespace FieldTable { struct Field; }
class CaptionLabel;
class EditSession;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

class GunGroupPanel : public QObject
{
    Q_OBJECT
public:
    // soundOptions: how many sound buttons the program has (4 or 6).
    GunGroupPanel(EditSession &session, int soundOptions, QWidget *parent);

    QGroupBox *groupFrame() const { return m_frame1; }
    QGroupBox *valuesFrame() const { return m_fgg; }
    QGroupBox *typeFrame() const { return m_fgc; }
    QGroupBox *soundFrame() const { return m_fgs; }

    // The record load: Text6 from row 85.
    void loadGroupCount();
    // Back to no group chosen, with the group frames hidden.
    void resetChoice();
    // Fills the panel again from the chosen group, if one is chosen.
    void refillChosenGroup();
    // Shows the chosen group's values again, changing nothing else.
    void showChosenGroup();

private:
    void chooseGroup(int group);
    void fillGroup(int base);
    const FieldTable::Field &gunField(const char *part) const;
    void chooseType(int code);
    void damageChanged();
    void selectTypeForDamage(const QString &text);
    void writeDamage();
    void writeAmmunition();
    void smokeChanged(int state);
    void selectOnly(QButtonGroup *group, const QString &codeText);
    bool groupChosen() const;

    EditSession &m_session;
    QGroupBox *m_frame1;
    QGroupBox *m_fgg;
    QGroupBox *m_fgc;
    QGroupBox *m_fgs;
    QButtonGroup *m_option4; // ids 1..6
    QButtonGroup *m_option1; // ids 0..13
    QButtonGroup *m_option2; // ids 0, 2, 4, 12, 24
    QButtonGroup *m_option3; // ids 0..soundOptions - 1
    QLineEdit *m_text1;
    QLineEdit *m_text2;
    QLineEdit *m_text6;
    QLineEdit *m_gundamage;
    QCheckBox *m_smoke;
    CaptionLabel *m_label3;
    CaptionLabel *m_label5;
};
