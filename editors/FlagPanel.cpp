#include "editors/FlagPanel.h"

#include "fleet/EditSession.h"
#include "record/RecordLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

struct FlagArray {
    std::array<const char *, 8> captions;
    int pairLow;  // the exclusive pair: at most one of the two is checked
    int pairHigh;
};

const std::array<FlagArray, 4> kArrays{{
    {{"Fighter", "Bomber", "Flyable", "Jet", "Twin engined", "Four engined", "Rocket (V1)", "German"}, 4, 5},
    {{"British", "American", "Inline engine", "Float Plane", "Gear Back", "Gear Inwards", "Gear Outwards",
      "Nose wheel"}, 5, 6},
    {{"Counter rotating props", "Counter clockwise prop", "Gravity fed carburettor", "Simple Flaps",
      "Dive bomber", "Attack plane", "Turn fighter", "Energy fighter"}, 6, 7},
    {{"Defensive gun", "Multi crewed", "Combat flaps", "Automatic slats", "Light Armour", "Heavy armour",
      "Fixed U/C", "Computed gunsight"}, 4, 5},
}};

} // namespace

FlagPanel::FlagPanel(EditSession &session, QWidget *parent)
    : QObject(parent)
    , m_session(session)
{
    for (int array = 0; array < 4; ++array) {
        auto *frame = new QGroupBox(parent);
        frame->setObjectName(QStringLiteral("F%1").arg(array + 1));
        auto *layout = new QVBoxLayout(frame);
        layout->setSpacing(1);
        for (int bit = 0; bit < 8; ++bit) {
            auto *box = new QCheckBox(QString::fromLatin1(kArrays[array].captions[bit]), frame);
            box->setObjectName(QStringLiteral("Check%1(%2)").arg(array + 1).arg(bit));
            layout->addWidget(box);
            m_boxes[array][bit] = box;
            // toggled comes for a user's click and for a change made by the program.
            connect(box, &QCheckBox::toggled, this, [this, array, bit] { boxClicked(array, bit); });
        }
        layout->addStretch();
        m_frames[array] = frame;
    }
}

void FlagPanel::boxClicked(int array, int index)
{
    const FlagArray &flags = kArrays[array];
    if (m_boxes[array][index]->isChecked()) {
        // Unchecking the partner runs its own handling first, nested.
        if (index == flags.pairLow)
            m_boxes[array][flags.pairHigh]->setChecked(false);
        else if (index == flags.pairHigh)
            m_boxes[array][flags.pairLow]->setChecked(false);
    }
    // The boxes are the only source of the byte.
    int value = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (m_boxes[array][bit]->isChecked())
            value += 1 << bit;
    const QString text = QString::number(value);
    m_frames[array]->setTitle(text);
    m_session.writeValue(Record::kFlagRow1 + array, text);
    m_session.setDirty();
}

void FlagPanel::loadFlags()
{
    for (int array = 0; array < 4; ++array) {
        const int byte = m_session.value(Record::kFlagRow1 + array).toInt();
        for (int bit = 7; bit >= 0; --bit) {
            m_boxes[array][bit]->setChecked(false);
            if (byte & (1 << bit))
                m_boxes[array][bit]->setChecked(true);
        }
    }
}
