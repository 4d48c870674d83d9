/*
 * Creates the code, crew and year boxes with their labels, and keeps them in step with the shown
 * record in both directions. Each typed change goes through writeField into ShownRecord::apply.
 * The record's reset and rowsChanged signals come back through showRows, which refills the boxes
 * whose rows changed. m_typing marks the box being written, so a refill arriving during that write
 * leaves the user's text alone. Signals are blocked while a box is refilled, so a shown value is
 * not written back as an edit.
 */
#include "editors/BasicFields.h"

#include "editors/Controls.h"
#include "editors/ShownRecord.h"
#include "record/FieldTable.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

using Number::SignedNumberText;

namespace {

// Each box gets the given object name, and writeField sends that name along with each edit.
QLineEdit *makeBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

BasicFields::BasicFields(ShownRecord &record, QWidget *parent)
    : QObject(parent)
    , m_record(record)
{
    // No length limit: a box that swallowed a fifth key would store a code
    // the user did not type. Only four characters make a code.
    m_codeBox = makeBox("Text5", parent);
    m_crewBox = makeBox("Text7", parent);
    m_yearBox = makeBox("Text8", parent);
    for (QLineEdit *box : {m_codeBox, m_crewBox, m_yearBox})
        box->setMaximumWidth(80);

    m_codeLabel = new QLabel(QStringLiteral("Code"), parent);
    m_codeLabel->setObjectName(QStringLiteral("Label6"));
    m_codeLabel->setBuddy(m_codeBox);
    m_crewLabel = new QLabel(QStringLiteral("Crew"), parent);
    m_crewLabel->setObjectName(QStringLiteral("Label12"));
    m_crewLabel->setBuddy(m_crewBox);
    // The year label is clickable, and its click brings the first gun group row into view, not the
    // year row.
    m_yearLabel = new CaptionLabel(QStringLiteral("Year"), parent);
    m_yearLabel->setObjectName(QStringLiteral("Label2(1)"));
    m_yearLabel->setClickable(true);
    m_yearLabel->setBuddy(m_yearBox);
    m_yearLabel->setToolTip(QStringLiteral("Show the first gun group in the grid"));

    // Each writer names its field in the field table, and every text change writes at once.
    const auto writeCode = [this] { writeField("code", m_codeBox); };
    const auto writeCrew = [this] { writeField("crew", m_crewBox); };
    const auto writeYear = [this] { writeField("year", m_yearBox); };
    connect(m_codeBox, &QLineEdit::textChanged, this, writeCode);
    connect(m_crewBox, &QLineEdit::textChanged, this, writeCrew);
    connect(m_yearBox, &QLineEdit::textChanged, this, writeYear);
    // Crew and year are also written on Enter; the code box writes only when its text changes.
    onEnter(m_crewBox, writeCrew);
    onEnter(m_yearBox, writeYear);

    // Clicking a box or the year label brings the field's rows into view.
    onClick(m_crewBox, [this] { m_record.jumpTo(Record::kCrewRow); });
    onClick(m_yearBox, [this] { m_record.jumpTo(Record::kYearRow); });
    connect(m_yearLabel, &CaptionLabel::clicked, this,
            [this] { m_record.jumpTo(Record::kGunGroupBaseRow); });
    connect(&m_record, &ShownRecord::reset, this, &BasicFields::showRecord);
    connect(&m_record, &ShownRecord::rowsChanged, this, &BasicFields::showRows);
}

QList<MarkedField> BasicFields::markedFields() const
{
    // The field is looked up each time the marking asks for it, not here.
    const auto field = [](const char16_t *name) { return [name] { return FieldTable::find(name); }; };
    return {{m_codeLabel, field(u"code")}, {m_crewLabel, field(u"crew")}, {m_yearLabel, field(u"year")}};
}

void BasicFields::showRows(const QList<int> &rows)
{
    // An empty row list, as sent on reset, touches every field. Otherwise a field is touched when
    // a changed row falls in [row, row + length); a field at row 10 with length 2 is touched by
    // rows 10 and 11.
    const auto touches = [&rows](const char *name) {
        // The result of find is dereferenced unchecked, so these names must exist in the field
        // table.
        const FieldTable::Field &field = *FieldTable::find(QString::fromLatin1(name));
        return rows.isEmpty() || std::any_of(rows.begin(), rows.end(), [&field](int row) {
            return row >= field.row && row < field.row + field.length;
        });
    };
    const FieldTable::RowValues values = m_record.rowValues();
    const auto show = [this](QLineEdit *box, const QString &text) {
        // The box being typed into keeps what the user typed, even when the record stores it
        // differently.
        if (box == m_typing)
            return;
        // With signals blocked, textChanged does not fire, so writeField is not called for a shown
        // value.
        const QSignalBlocker quiet(box);
        setBoxText(box, text);
    };
    if (touches("code"))
        show(m_codeBox, FieldTable::codeText(values));
    // Year and crew are shown as signed word values read from their rows.
    if (touches("year"))
        show(m_yearBox, SignedNumberText(FieldTable::wordValue(values, Record::kYearRow)));
    if (touches("crew"))
        show(m_crewBox, SignedNumberText(FieldTable::wordValue(values, Record::kCrewRow)));
}

void BasicFields::writeField(const char *name, QLineEdit *box)
{
    const FieldTable::Field &field = *FieldTable::find(QString::fromLatin1(name));
    // m_typing is set only for the length of apply, so a rowsChanged that apply triggers skips
    // this box.
    m_typing = box;
    // A code of another length, or with a character the code page cannot
    // store, leaves the record as it was and is no edit.
    m_record.apply(field, box->text(), {{}, box->objectName()});
    m_typing = nullptr;
}
