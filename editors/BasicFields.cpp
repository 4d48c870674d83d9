#include "editors/BasicFields.h"

#include "editors/Controls.h"
#include "fleet/EditSession.h"
#include "record/CodePage.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QLineEdit>

#include <cmath>

using Number::LeadingNumber;
using Number::NumberText;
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
    m_text5 = makeBox("Text5", parent);
    m_text5->setMaxLength(Record::kCodeLength);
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

    connect(m_text5, &QLineEdit::textChanged, this, &BasicFields::writeCode);
    connect(m_text7, &QLineEdit::textChanged, this, &BasicFields::writeCrew);
    connect(m_text8, &QLineEdit::textChanged, this, &BasicFields::writeYear);
    onEnter(m_text7, [this] { writeCrew(); });
    onEnter(m_text8, [this] { writeYear(); });

    // Clicking a box or the year label brings the field's rows into view.
    onClick(m_text7, [this] { m_session.jumpTo(Record::kCrewRow); });
    onClick(m_text8, [this] { m_session.jumpTo(Record::kYearRow); });
    connect(m_yearLabel, &CaptionLabel::clicked, this,
            [this] { m_session.jumpTo(Record::kGunGroupBaseRow); });
}

void BasicFields::loadCode()
{
    RecordGridModel &grid = m_session.grid();
    setBoxText(m_text5, QString());
    for (int row = Record::kCodeRow; row < Record::kCodeRow + Record::kCodeLength; ++row) {
        const QChar character = CodePage::charFromByte(quint8(grid.text(row, RecordGridModel::Loaded).toUInt()));
        grid.setText(row, RecordGridModel::Label, QString(character));
        setBoxText(m_text5, m_text5->text() + character);
    }
}

void BasicFields::loadYearAndCrew()
{
    const auto word = [this](int lowRow) {
        return m_session.value(lowRow + 1).toDouble() * 256 + m_session.value(lowRow).toDouble();
    };
    setBoxText(m_text8, SignedNumberText(word(Record::kYearRow)));
    setBoxText(m_text7, SignedNumberText(word(Record::kCrewRow)));
}

void BasicFields::writeCode()
{
    const QString text = m_text5->text();
    if (text.size() != Record::kCodeLength)
        return;
    // A character the code page cannot store leaves the code as it was.
    const std::optional<QByteArray> bytes = CodePage::encode(text);
    if (!bytes)
        return;
    for (int k = 0; k < Record::kCodeLength; ++k)
        m_session.writeValue(Record::kCodeRow + k, NumberText(quint8(bytes->at(k))));
    for (int k = 0; k < Record::kCodeLength; ++k)
        m_session.grid().setText(Record::kCodeRow + k, RecordGridModel::Label, QString(text.at(k)));
    m_session.setDirty();
}

void BasicFields::writeYear()
{
    const Number::Split16 year = Number::SplitWord(LeadingNumber(m_text8->text()));
    m_session.writeValue(Record::kYearRow, NumberText(year.low));
    m_session.writeValue(Record::kYearRow + 1, NumberText(year.high));
    m_session.setDirty();
}

void BasicFields::writeCrew()
{
    // The box shows the 16-bit value of rows 11-12, so a value above 255
    // is split over both rows and the record saves as it is shown.
    const QString text = m_text7->text();
    const std::optional<double> number = Number::DecimalNumber(text);
    const bool whole = number && *number == std::floor(*number);
    if (whole && *number >= 256 && *number <= 65535) {
        const Number::Split16 crew = Number::SplitWord(*number);
        m_session.writeValue(Record::kCrewRow, NumberText(crew.low));
        m_session.writeValue(Record::kCrewRow + 1, NumberText(crew.high));
    } else {
        m_session.writeValue(Record::kCrewRow, text);
        if (whole && *number >= 0 && *number <= 255 && m_session.value(Record::kCrewRow + 1) != QLatin1String("0"))
            m_session.writeValue(Record::kCrewRow + 1, QStringLiteral("0"));
    }
    m_session.setDirty();
}
