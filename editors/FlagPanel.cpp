#include "editors/FlagPanel.h"

#include "document/EditSession.h"
#include "record/FieldTable.h"
#include "record/RecordLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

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
            auto *box = new QCheckBox(FieldTable::flag(array, bit).label, frame);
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
    const FieldTable::Field &flag = FieldTable::flag(array, index);
    const EditStep step(m_session, flag.label);
    // Unchecking the partner of an exclusive pair runs its own handling
    // first, nested, inside this one step.
    if (m_boxes[array][index]->isChecked() && flag.partnerBit >= 0)
        m_boxes[array][flag.partnerBit]->setChecked(false);
    // The boxes are the only source of the byte.
    int value = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (m_boxes[array][bit]->isChecked())
            value += 1 << bit;
    const QString text = QString::number(value);
    m_frames[array]->setTitle(text);
    m_session.writeValue(Record::kFlagRow1 + array, text);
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
