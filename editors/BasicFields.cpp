#include "editors/BasicFields.h"

#include "editors/Controls.h"
#include "document/EditSession.h"
#include "record/CodePage.h"
#include "record/FieldTable.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QLineEdit>

using Number::SignedNumberText;

namespace {

QLineEdit *makeBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

BasicFields::BasicFields(EditSession &session, QWidget *parent)
    : QObject(parent)
    , m_session(session)
{
    // No length limit: a box that swallowed a fifth key would store a code
    // the user did not type. Only four characters make a code.
    m_text5 = makeBox("Text5", parent);
    m_text7 = makeBox("Text7", parent);
    m_text8 = makeBox("Text8", parent);
    for (QLineEdit *box : {m_text5, m_text7, m_text8})
        box->setMaximumWidth(80);

    m_codeLabel = new QLabel(QStringLiteral("Code"), parent);
    m_codeLabel->setObjectName(QStringLiteral("Label6"));
    m_codeLabel->setBuddy(m_text5);
    m_crewLabel = new QLabel(QStringLiteral("Crew"), parent);
    m_crewLabel->setObjectName(QStringLiteral("Label12"));
    m_crewLabel->setBuddy(m_text7);
    m_yearLabel = new CaptionLabel(QStringLiteral("Year"), parent);
    m_yearLabel->setObjectName(QStringLiteral("Label2(1)"));
    m_yearLabel->setClickable(true);
    m_yearLabel->setBuddy(m_text8);
    m_yearLabel->setToolTip(QStringLiteral("Show the first gun group in the grid"));

    const auto writeCode = [this] { writeField("code", m_text5); };
    const auto writeCrew = [this] { writeField("crew", m_text7); };
    const auto writeYear = [this] { writeField("year", m_text8); };
    connect(m_text5, &QLineEdit::textChanged, this, writeCode);
    connect(m_text7, &QLineEdit::textChanged, this, writeCrew);
    connect(m_text8, &QLineEdit::textChanged, this, writeYear);
    onEnter(m_text7, writeCrew);
    onEnter(m_text8, writeYear);

    // Clicking a box or the year label brings the field's rows into view.
    onClick(m_text7, [this] { m_session.jumpTo(Record::kCrewRow); });
    onClick(m_text8, [this] { m_session.jumpTo(Record::kYearRow); });
    connect(m_yearLabel, &CaptionLabel::clicked, this,
            [this] { m_session.jumpTo(Record::kGunGroupBaseRow); });
}

void BasicFields::loadCode()
{
    showCode(RecordGridModel::Loaded);
}

void BasicFields::showCode(int column)
{
    // One character at a time, as each row's character is put beside it.
    RecordGridModel &grid = m_session.grid();
    setBoxText(m_text5, QString());
    for (int row = Record::kCodeRow; row < Record::kCodeRow + Record::kCodeLength; ++row) {
        const QChar character = CodePage::charFromByte(quint8(grid.text(row, column).toUInt()));
        grid.setText(row, RecordGridModel::Label, QString(character));
        setBoxText(m_text5, m_text5->text() + character);
    }
}

void BasicFields::loadYearAndCrew()
{
    const FieldTable::RowValues rows = m_session.rowValues();
    setBoxText(m_text8, SignedNumberText(FieldTable::wordValue(rows, Record::kYearRow)));
    setBoxText(m_text7, SignedNumberText(FieldTable::wordValue(rows, Record::kCrewRow)));
}

void BasicFields::writeField(const char *name, QLineEdit *box)
{
    const FieldTable::Field &field = *FieldTable::find(QString::fromLatin1(name));
    const FieldTable::Encoded encoded = FieldTable::encode(field, box->text(), m_session.rowValues());
    // A code of another length, or with a character the code page cannot
    // store, leaves the record as it was and is no edit.
    if (field.kind == FieldTable::Kind::Code && !encoded.ok())
        return;
    const EditStep step(m_session, field.label, box->objectName());
    m_session.writeValues(encoded.writes);
    if (field.kind == FieldTable::Kind::Code)
        for (int k = 0; k < Record::kCodeLength; ++k)
            m_session.grid().setText(Record::kCodeRow + k, RecordGridModel::Label, QString(box->text().at(k)));
}
