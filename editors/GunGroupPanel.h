#pragma once
#include "editors/ChangeMarks.h"
// The gun-group panel: Frame1 (group buttons Option4(1..6) and the group
// count Text6), FGG (count, ammunition, smoke, position buttons Option1),
// FGC (damage box Gundamage and type buttons Option2) and FGS (sound
// buttons Option3). Every write goes to the rows of the chosen group.
#include <QObject>

#include <functional>

namespace FieldTable { struct Field; }
struct EditOptions;
class CaptionLabel;
class ShownRecord;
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
    GunGroupPanel(ShownRecord &record, int soundOptions, QWidget *parent);

    QGroupBox *groupFrame() const { return m_groupFrame; }
    QGroupBox *valuesFrame() const { return m_valuesFrame; }
    QGroupBox *typeFrame() const { return m_typeFrame; }
    QGroupBox *soundFrame() const { return m_soundFrame; }

    // Back to no group chosen, with the group frames hidden.
    void resetChoice();
    // Chooses the chosen group again (a new file's record fills it).
    void refillChosenGroup();

    // The labels and the fields they mark when changed: the group count,
    // and the chosen group's fields while one is chosen.
    const QList<MarkedField> &markedFields() const { return m_marked; }

private:
    enum class Choice { ByUser, ByLoad };
    void chooseGroup(int group, Choice choice);
    // The controls of the rows that changed (all rows: none given) show the record.
    void showRows(const QList<int> &rows);
    void show(QObject *control, const std::function<void()> &set);
    const FieldTable::Field &gunField(const char *part) const;
    // A field of the chosen group as typed into its control.
    void writeGroupField(const char *part, QWidget *source, const QString &text, const QString &mergeKey = {});
    void chooseType(int code, const QString &mergeKey = {});
    void damageChanged();
    // The type button of a damage value selected (none for another value);
    // its code, or -1.
    int showTypeFor(const QString &damage);
    void selectTypeForDamage(const QString &text);
    void writeDamage(const EditOptions &options);
    void writeAmmunition();
    void smokeChanged(int state);
    void selectOnly(QButtonGroup *group, const QString &codeText);
    bool groupChosen() const;

    ShownRecord &m_record;
    QObject *m_typing = nullptr; // the control whose edit is being applied
    QGroupBox *m_groupFrame;
    QGroupBox *m_valuesFrame;
    QGroupBox *m_typeFrame;
    QGroupBox *m_soundFrame;
    QButtonGroup *m_groupButtons; // ids 1..6
    QButtonGroup *m_positionButtons; // ids 0..13
    QButtonGroup *m_typeButtons; // ids 0, 2, 4, 12, 24
    QButtonGroup *m_soundButtons; // ids 0..soundOptions - 1
    QLineEdit *m_numberBox;
    QLineEdit *m_ammunitionBox;
    QLineEdit *m_groupCountBox;
    QLineEdit *m_damageBox;
    QCheckBox *m_smokeBox;
    CaptionLabel *m_positionCode;
    CaptionLabel *m_soundCode;
    QList<MarkedField> m_marked;
};
