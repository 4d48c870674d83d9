/*
 * Shows the four flag bytes as check boxes and writes each box's change back through the record. A
 * toggle goes to boxClicked, which applies the flag field as "true" or "false". The record's reset
 * and rowsChanged signals go to showByte, which sets the boxes from the rows with their signals
 * blocked, so showing a byte never writes it back. Each frame's title holds its byte's value as
 * text.
 */
#include "editors/FlagPanel.h"

#include "editors/ShownRecord.h"
#include "record/FieldTable.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

FlagPanel::FlagPanel(ShownRecord &record, QWidget *parent)
    : QObject(parent)
    , m_record(record)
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
            // array and bit are captured by value, so each box's handler applies its own flag.
            connect(box, &QCheckBox::toggled, this, [this, array, bit] { boxClicked(array, bit); });
        }
        layout->addStretch();
        m_frames[array] = frame;
    }
    connect(&m_record, &ShownRecord::reset, this, [this] {
        for (int array = 0; array < 4; ++array)
            showByte(array);
    });
    connect(&m_record, &ShownRecord::rowsChanged, this, [this](const QList<int> &rows) {
        for (int row : rows)
            if (row >= Record::kFlagRow1 && row < Record::kFlagRow1 + Record::kFlagRowCount)
                showByte(row - Record::kFlagRow1);
    });
}

QList<MarkedField> FlagPanel::markedFields() const
{
    QList<MarkedField> fields;
    for (int array = 0; array < 4; ++array)
        for (int bit = 0; bit < 8; ++bit)
            fields.append({m_boxes[array][bit], [array, bit] { return &FieldTable::flag(array, bit); }});
    return fields;
}

void FlagPanel::boxClicked(int array, int bit)
{
    // The field table clears the partner of an exclusive pair; the box
    // follows when the document announces the new byte.
    const bool on = m_boxes[array][bit]->isChecked();
    m_record.apply(FieldTable::flag(array, bit), on ? QStringLiteral("true") : QStringLiteral("false"));
    // The title shows the row's text as the record holds it after the apply.
    m_frames[array]->setTitle(m_record.row(Record::kFlagRow1 + array));
}

void FlagPanel::showByte(int array)
{
    // The rows are read once for all eight bits.
    const FieldTable::RowValues rows = m_record.rowValues();
    // The title follows a change of the boxes; boxes that already show the
    // byte leave it as it is (blank until the first change).
    bool changed = false;
    for (int bit = 0; bit < 8; ++bit) {
        QCheckBox *box = m_boxes[array][bit];
        const bool on = FieldTable::isSet(FieldTable::flag(array, bit), rows);
        if (box->isChecked() == on)
            continue;
        // Without the blocker, setting the box would run boxClicked and apply the flag again.
        const QSignalBlocker quiet(box);
        box->setChecked(on);
        changed = true;
    }
    if (changed)
        m_frames[array]->setTitle(Number::NumberText(quint8(m_record.row(Record::kFlagRow1 + array).toInt())));
}
