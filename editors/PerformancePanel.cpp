#include "editors/PerformancePanel.h"

#include "editors/Controls.h"
#include "editors/ShownRecord.h"
#include "record/FieldTable.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"
#include "record/UnitText.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>


namespace {

QString unitLabelName(int i)
{
    return i <= 6 ? QStringLiteral("Label10(%1)").arg(i) : QStringLiteral("Label9(%1)").arg(i);
}

} // namespace

PerformancePanel::PerformancePanel(ShownRecord &record, const QString &box13Label, QWidget *parent)
    : QGroupBox(QStringLiteral("Performance and view"), parent)
    , m_record(record)
{
    setObjectName(QStringLiteral("FramePerformance"));
    auto *layout = new QGridLayout(this);
    layout->setVerticalSpacing(2);
    for (int i = 0; i < 15; ++i) {
        const QString caption = i == 13 ? box13Label : FieldTable::performanceCaption(i);
        // Label4(0) is the gun group's "Ammo Count"; box 0 wears member 15.
        auto *label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("Label4(%1)").arg(i == 0 ? 15 : i));
        m_captions[i] = label;
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text3(%1)").arg(i));
        box->setMinimumWidth(90);
        box->setMaximumWidth(110);
        label->setBuddy(box);
        auto *unit = new CaptionLabel(QString(), this);
        unit->setObjectName(unitLabelName(i));
        m_boxes[i] = box;
        m_units[i] = unit;

        // Speeds, weights, fuel and range on the left; view distances on the right.
        const int row = i < 8 ? i : i - 8;
        const int column = i < 8 ? 0 : 3;
        layout->addWidget(label, row, column);
        layout->addWidget(box, row, column + 1);
        layout->addWidget(unit, row, column + 2);

        connect(box, &QLineEdit::textChanged, this, [this, i] { boxChanged(i); });
        onEnter(box, [this, i] {
            if (m_boxes[i]->text() != QLatin1String("-"))
                writeRows(i);
        });
        onClick(box, [this, i] { m_record.jumpTo(Record::performanceRow(i)); });
    }
    // Label10(5) exists beside the fuel burn rate box but stays blank.
    // The unit columns keep a steady width, yet a longer unit text widens
    // its column (and the window) rather than being cut off. The steady
    // width holds a four-digit range, and no more, so the window fits a
    // 1280 pixel wide screen.
    const int unitWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000 Miles / 0000Km")) + 4;
    layout->setColumnMinimumWidth(2, unitWidth);
    layout->setColumnMinimumWidth(5, unitWidth);
    layout->setColumnStretch(2, 1);
    layout->setColumnStretch(5, 1);

    connect(&m_record, &ShownRecord::reset, this, &PerformancePanel::showRecord);
    connect(&m_record, &ShownRecord::rowsChanged, this, &PerformancePanel::showRows);
}

QList<MarkedField> PerformancePanel::markedFields() const
{
    QList<MarkedField> fields;
    for (int i = 0; i < int(m_captions.size()); ++i)
        fields.append({m_captions[i], [i] { return &FieldTable::performanceBox(i); }});
    return fields;
}

void PerformancePanel::boxChanged(int i)
{
    const QString text = m_boxes[i]->text();
    if (text == QLatin1String("-")) // a minus sign alone, while a negative number is typed
        return;
    const QString unit = UnitText::forBox(i, Number::LeadingNumber(text));
    if (!unit.isNull())
        m_units[i]->setCaption(unit);
    writeRows(i);
}

void PerformancePanel::writeRows(int i)
{
    // The bytes take the whole text; one that is no 32-bit number leaves
    // the rows as they are, yet the box's edit still marks the record.
    const FieldTable::Field &field = FieldTable::performanceBox(i);
    m_typing = i;
    if (!m_record.apply(field, m_boxes[i]->text(), {{}, m_boxes[i]->objectName()}).ok())
        m_record.setDirty();
    m_typing = -1;
}

void PerformancePanel::showRecord()
{
    for (int i = 0; i < Record::kPerformanceCount; ++i)
        showBox(i);
}

void PerformancePanel::showRows(const QList<int> &rows)
{
    for (int i = 0; i < Record::kPerformanceCount; ++i) {
        const int first = Record::performanceRow(i);
        if (i != m_typing && std::any_of(rows.begin(), rows.end(), [first](int row) { return row >= first && row < first + 4; }))
            showBox(i);
    }
}

void PerformancePanel::showBox(int i)
{
    const QSignalBlocker quiet(m_boxes[i]);
    setBoxText(m_boxes[i], Number::NumberText(FieldTable::int32Value(m_record.rowValues(), Record::performanceRow(i))));
    // Box 5 has no unit; the others show the unit of the value as shown.
    const QString unit = UnitText::forBox(i, Number::LeadingNumber(m_boxes[i]->text()));
    if (!unit.isNull())
        m_units[i]->setCaption(unit);
}
