#pragma once
// The four attribute flag bytes (rows 5-8) as frames F1-F4 of eight check
// boxes each, Check1(0..7) .. Check4(0..7).
#include <QObject>

#include <array>

class EditSession;
class QCheckBox;
class QGroupBox;
class QWidget;

class FlagPanel : public QObject
{
    Q_OBJECT
public:
    FlagPanel(EditSession &session, QWidget *parent);

    QGroupBox *frame(int array) const { return m_frames[array]; }
    QCheckBox *box(int array, int bit) const { return m_boxes[array][bit]; }

    // The record load: for bit 7 down to 0, first uncheck the box, then
    // check it when the bit is set; every change runs the click handling.
    void loadFlags();

private:
    void boxClicked(int array, int index);

    EditSession &m_session;
    std::array<QGroupBox *, 4> m_frames{};
    std::array<std::array<QCheckBox *, 8>, 4> m_boxes{};
};
