#pragma once
#include "editors/ChangeMarks.h"

// The four attribute flag bytes (rows 5-8) as frames F1-F4 of eight check
// boxes each, Check1(0..7) .. Check4(0..7). Each frame's title shows its
// byte's value.
#include <QObject>

#include <array>

class QCheckBox;
class QGroupBox;
class QWidget;
class ShownRecord;

class FlagPanel : public QObject
{
    Q_OBJECT
public:
    FlagPanel(ShownRecord &record, QWidget *parent);

    QGroupBox *frame(int array) const { return m_frames[array]; }
    QCheckBox *box(int array, int bit) const { return m_boxes[array][bit]; }
    // Every box marks its own flag when changed.
    QList<MarkedField> markedFields() const;

private:
    void boxClicked(int array, int bit);
    // The boxes and the title of one flag byte from the record.
    void showByte(int array);

    ShownRecord &m_record;
    std::array<QGroupBox *, 4> m_frames{};
    std::array<std::array<QCheckBox *, 8>, 4> m_boxes{};
};
