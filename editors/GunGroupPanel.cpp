#include "editors/GunGroupPanel.h"

#include "editors/Controls.h"
#include "document/EditSession.h"
#include "record/FieldTable.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

using Number::LeadingNumber;
using Number::NumberText;
namespace Gun = Record::Gun;

namespace {

const std::array<const char *, 14> kPositions{
    "None", "Wing", "Nose", "Tail", "Top Turret", "Rear cabin", "Top", "Ventral Rear",
    "Ventral Front", "Ball Turret", "Left Waist", "Right waist", "Nose (flexible)", "Front Turret"};

// The type buttons' captions, in the order of FieldTable::gunTypeCodes().
const std::array<const char *, 5> kTypeCaptions{
    "None", "30 cal/7.9 mm MG", "50cal/13mm MG", "20 mm Cannon", "30mm Cannon"};

const std::array<const char *, 6> kSounds{
    "30 cal/7.9 mm MG", "50cal/13mm MG", "20 mm Cannon", "30mm Cannon", "Heavy slow", "Heavy very slow"};

QLineEdit *makeBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaximumWidth(80);
    return box;
}

QRadioButton *makeOption(const QString &name, const QString &caption, QButtonGroup *group, int id,
                         QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    group->addButton(button, id);
    return button;
}

} // namespace

GunGroupPanel::GunGroupPanel(EditSession &session, int soundOptions, QWidget *parent)
    : QObject(parent)
    , m_session(session)
{
    // Frame1: the group choice and the number of groups.
    m_frame1 = new QGroupBox(QStringLiteral("Gun Group"), parent);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_option4 = new QButtonGroup(this);
    auto *frame1Layout = new QHBoxLayout(m_frame1);
    for (int group = 1; group <= Record::kGunGroupCount; ++group)
        frame1Layout->addWidget(makeOption(QStringLiteral("Option4(%1)").arg(group), QString::number(group),
                                           m_option4, group, m_frame1));
    frame1Layout->addSpacing(12);
    auto *countLabel = new QLabel(QStringLiteral("Groups:"), m_frame1);
    m_text6 = makeBox("Text6", m_frame1);
    m_text6->setMaximumWidth(50);
    countLabel->setBuddy(m_text6);
    frame1Layout->addWidget(countLabel);
    frame1Layout->addWidget(m_text6);
    frame1Layout->addStretch();

    // FGG: count, ammunition, smoke and position of the chosen group.
    m_fgg = new QGroupBox(parent);
    m_fgg->setObjectName(QStringLiteral("FGG"));
    auto *fggLayout = new QGridLayout(m_fgg);
    fggLayout->setVerticalSpacing(1);
    auto *numberLabel = new QLabel(QStringLiteral("Number"), m_fgg);
    numberLabel->setObjectName(QStringLiteral("Label1(0)"));
    m_text1 = makeBox("Text1", m_fgg);
    numberLabel->setBuddy(m_text1);
    auto *ammoLabel = new QLabel(QStringLiteral("Ammo Count"), m_fgg);
    ammoLabel->setObjectName(QStringLiteral("Label4(0)"));
    m_text2 = makeBox("Text2", m_fgg);
    ammoLabel->setBuddy(m_text2);
    m_smoke = new QCheckBox(QStringLiteral("Smoke"), m_fgg);
    m_smoke->setObjectName(QStringLiteral("smoke"));
    m_label3 = new CaptionLabel(QString(), m_fgg);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setToolTip(QStringLiteral("Position code"));
    fggLayout->addWidget(numberLabel, 0, 0);
    fggLayout->addWidget(m_text1, 0, 1);
    fggLayout->addWidget(ammoLabel, 1, 0);
    fggLayout->addWidget(m_text2, 1, 1);
    fggLayout->addWidget(m_smoke, 2, 0);
    // Even in a narrow window the boxes show a whole ammunition count; the
    // position row spans both columns, so its longer label widens neither.
    for (QLineEdit *box : {m_text1, m_text2})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 10);
    auto *positionLabel = new QLabel(QStringLiteral("Position code:"), m_fgg);
    auto *positionRow = new QHBoxLayout;
    positionRow->setSpacing(fggLayout->horizontalSpacing());
    positionRow->addWidget(positionLabel);
    positionRow->addWidget(m_label3, 1);
    fggLayout->addLayout(positionRow, 3, 0, 1, 2);
    m_option1 = new QButtonGroup(this);
    for (int code = 0; code < int(kPositions.size()); ++code)
        fggLayout->addWidget(makeOption(QStringLiteral("Option1(%1)").arg(code), QString::fromLatin1(kPositions[code]),
                                        m_option1, code, m_fgg),
                             code % 7, 2 + code / 7);

    // FGC: the damage value and the type buttons.
    m_fgc = new QGroupBox(parent);
    m_fgc->setObjectName(QStringLiteral("FGC"));
    auto *fgcLayout = new QVBoxLayout(m_fgc);
    fgcLayout->setSpacing(1);
    auto *damageRow = new QHBoxLayout;
    auto *damageLabel = new QLabel(QStringLiteral("Type / damage:"), m_fgc);
    m_gundamage = makeBox("Gundamage", m_fgc);
    damageLabel->setBuddy(m_gundamage);
    damageRow->addWidget(damageLabel);
    damageRow->addWidget(m_gundamage);
    fgcLayout->addLayout(damageRow);
    m_option2 = new QButtonGroup(this);
    for (int k = 0; k < int(kTypeCaptions.size()); ++k) {
        const int code = FieldTable::gunTypeCodes()[k];
        fgcLayout->addWidget(makeOption(QStringLiteral("Option2(%1)").arg(code),
                                        QString::fromLatin1(kTypeCaptions[k]), m_option2, code, m_fgc));
    }
    fgcLayout->addStretch();

    // FGS: the sound buttons.
    m_fgs = new QGroupBox(QStringLiteral("Sound"), parent);
    m_fgs->setObjectName(QStringLiteral("FGS"));
    auto *fgsLayout = new QVBoxLayout(m_fgs);
    fgsLayout->setSpacing(1);
    m_option3 = new QButtonGroup(this);
    for (int code = 0; code < soundOptions && code < int(kSounds.size()); ++code)
        fgsLayout->addWidget(makeOption(QStringLiteral("Option3(%1)").arg(code), QString::fromLatin1(kSounds[code]),
                                        m_option3, code, m_fgs));
    auto *soundRow = new QHBoxLayout;
    soundRow->addWidget(new QLabel(QStringLiteral("Sound code:"), m_fgs));
    m_label5 = new CaptionLabel(QString(), m_fgs);
    m_label5->setObjectName(QStringLiteral("Label5"));
    soundRow->addWidget(m_label5, 1);
    fgsLayout->addLayout(soundRow);
    fgsLayout->addStretch();

    // The group frames keep their room while hidden: the first group chosen
    // then shows them in place, without growing and laying out the window anew.
    // FGG has a title once a group is chosen: its room includes it from the start.
    m_fgg->setTitle(QStringLiteral("Gungroup  6"));
    m_fgg->setMinimumHeight(m_fgg->sizeHint().height());
    m_fgg->setTitle(QString());
    for (QWidget *frame : {static_cast<QWidget *>(m_fgg), static_cast<QWidget *>(m_fgc), static_cast<QWidget *>(m_fgs),
                           static_cast<QWidget *>(m_text2)}) {
        QSizePolicy policy = frame->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
    }
    for (QWidget *hidden : {static_cast<QWidget *>(m_frame1), static_cast<QWidget *>(m_fgg),
                            static_cast<QWidget *>(m_fgc), static_cast<QWidget *>(m_fgs),
                            static_cast<QWidget *>(m_text2)})
        hidden->hide();

    // A button's handling runs when it becomes selected, by a click or by code.
    connect(m_option4, &QButtonGroup::idToggled, this, [this](int id, bool on) { if (on) chooseGroup(id); });
    connect(m_option1, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            m_label3->setCaption(QString::number(id));
    });
    connect(m_option2, &QButtonGroup::idToggled, this, [this](int id, bool on) { if (on) chooseType(id); });
    connect(m_option3, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            m_label5->setCaption(QString::number(id));
    });

    connect(m_label3, &CaptionLabel::captionChanged, this, [this](const QString &caption) {
        if (!groupChosen())
            return;
        const EditStep step(m_session, gunField("position").label);
        m_session.writeValue(m_session.gunBase() + Gun::kPosition, caption);
    });
    connect(m_label5, &CaptionLabel::captionChanged, this, [this](const QString &caption) {
        if (!groupChosen())
            return;
        const EditStep step(m_session, gunField("sound").label);
        m_session.writeValue(m_session.gunBase() + Gun::kSound, caption);
    });

    const auto writeCount = [this] {
        if (!groupChosen())
            return;
        const FieldTable::Field &field = gunField("number");
        const EditStep step(m_session, field.label, m_text1->objectName());
        m_session.writeValues(FieldTable::encode(field, m_text1->text(), {}).writes);
    };
    connect(m_text1, &QLineEdit::textChanged, this, writeCount);
    onEnter(m_text1, writeCount);

    connect(m_text2, &QLineEdit::textChanged, this, &GunGroupPanel::writeAmmunition);
    onEnter(m_text2, [this] { writeAmmunition(); });

    connect(m_gundamage, &QLineEdit::textChanged, this, &GunGroupPanel::damageChanged);
    onKeyPress(m_gundamage, [this](int code) {
        if (!groupChosen())
            return;
        // Enter alone is no edit unless it picks a type.
        const EditStep step(m_session, gunField("type").label, m_gundamage->objectName(), false);
        selectTypeForDamage(m_gundamage->text()); // the text before the key is applied
        if (code == kEnterCode)
            writeDamage();
    });

    connect(m_smoke, &QCheckBox::stateChanged, this, &GunGroupPanel::smokeChanged);

    const auto writeGroupCount = [this] {
        const FieldTable::Field &field = *FieldTable::find(u"gun_group_count");
        const EditStep step(m_session, field.label, m_text6->objectName());
        m_session.writeValues(FieldTable::encode(field, m_text6->text(), {}).writes);
    };
    connect(m_text6, &QLineEdit::textChanged, this, writeGroupCount);
    onEnter(m_text6, writeGroupCount);
    onClick(m_text6, [this] { m_session.jumpTo(Record::kGunGroupCountRow); });
}

bool GunGroupPanel::groupChosen() const
{
    return m_session.gunBase() != 0;
}

void GunGroupPanel::loadGroupCount()
{
    setBoxText(m_text6, m_session.value(Record::kGunGroupCountRow));
}

void GunGroupPanel::resetChoice()
{
    for (QWidget *frame : {m_fgg, m_fgc, m_fgs, m_frame1})
        frame->hide();
    deselectAll(m_option4);
    m_session.clearGunGroup();
}

void GunGroupPanel::refillChosenGroup()
{
    if (groupChosen())
        chooseGroup(m_session.gunGroup());
}

void GunGroupPanel::showChosenGroup()
{
    if (groupChosen())
        fillGroup(m_session.gunBase());
}

const FieldTable::Field &GunGroupPanel::gunField(const char *part) const
{
    return *FieldTable::find(QStringLiteral("gun_%1.%2").arg(m_session.gunGroup()).arg(QLatin1String(part)));
}

void GunGroupPanel::selectOnly(QButtonGroup *group, const QString &codeText)
{
    // A stored code without a button shows no button selected.
    bool whole = false;
    const int code = codeText.toInt(&whole);
    QAbstractButton *button = whole ? group->button(code) : nullptr;
    if (button)
        button->setChecked(true);
    else
        deselectAll(group);
}

void GunGroupPanel::chooseGroup(int group)
{
    setBoxText(m_text2, QString());
    m_text2->hide();
    m_fgg->setTitle(QStringLiteral("Gungroup ") + Number::SignedNumberText(group));
    m_session.chooseGunGroup(group);
    const int base = m_session.gunBase();
    m_session.jumpTo(base);
    fillGroup(base);

    m_text2->show();
    for (QWidget *frame : {m_fgg, m_fgc, m_fgs})
        frame->show();
}

void GunGroupPanel::fillGroup(int base)
{
    // The editors' write-backs run as for a user's edit, but the group's
    // stored bytes must stay as they are: the type button's sound preset and
    // the damage split would otherwise change rows b+8 and b+5.
    const HeldWrites held(m_session);
    setBoxText(m_text1, m_session.value(base + Gun::kNumber));
    m_label3->setCaption(m_session.value(base + Gun::kPosition));
    selectOnly(m_option1, m_label3->caption());
    // The damage box shows the whole 16-bit value, so a set high byte shows too.
    const double damage = m_session.value(base + Gun::kType + 1).toDouble() * 256
        + m_session.value(base + Gun::kType).toDouble();
    setBoxText(m_gundamage, NumberText(damage));
    const double x6 = m_session.value(base + Gun::kAmmunition).toDouble();
    const double x7 = m_session.value(base + Gun::kAmmunition + 1).toDouble();
    setBoxText(m_text2, NumberText(Number::Floor(Number::Floor(x7) * 256 + x6)));
    m_label5->setCaption(m_session.value(base + Gun::kSound));
    selectOnly(m_option3, m_label5->caption());
    const QString smoke = m_session.value(base + Gun::kSmoke);
    if (smoke == QLatin1String("0") || smoke == QLatin1String("1")) {
        m_smoke->setCheckState(smoke == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
        m_smoke->setTristate(false);
    } else {
        m_smoke->setCheckState(Qt::PartiallyChecked); // a value the box has no state for
    }
}

void GunGroupPanel::chooseType(int code)
{
    if (!groupChosen())
        return;
    // A chosen type is an edit of the record even when the sound stays.
    const EditStep step(m_session, gunField("type").label);
    setBoxText(m_gundamage, u' ' + QString::number(code));
    m_session.writeValue(m_session.gunBase() + Gun::kType, QString::number(code));
    if (QAbstractButton *sound = m_option3->button(FieldTable::soundPreset(code)))
        sound->setChecked(true);
}

void GunGroupPanel::selectTypeForDamage(const QString &text)
{
    deselectAll(m_option2);
    const double value = LeadingNumber(text);
    for (const int code : FieldTable::gunTypeCodes())
        if (value == code) {
            m_option2->button(code)->setChecked(true); // runs chooseType, nested
            return;
        }
}

void GunGroupPanel::damageChanged()
{
    if (!groupChosen())
        return;
    // A typed damage is an edit of the record, with or without a type button.
    const EditStep step(m_session, gunField("type").label, m_gundamage->objectName());
    selectTypeForDamage(m_gundamage->text());
    writeDamage(); // reads the text again: the type button may have changed it
}

void GunGroupPanel::writeDamage()
{
    m_session.writeValues(FieldTable::splitWord(m_session.gunBase() + Gun::kType, LeadingNumber(m_gundamage->text())));
}

void GunGroupPanel::writeAmmunition()
{
    const QString text = m_text2->text();
    if (text.isEmpty() || !groupChosen()) // emptied before a group is filled in
        return;
    const FieldTable::Field &field = gunField("ammunition");
    const EditStep step(m_session, field.label, m_text2->objectName());
    m_session.writeValues(FieldTable::encode(field, text, {}).writes);
}

void GunGroupPanel::smokeChanged(int state)
{
    if (state == Qt::PartiallyChecked || !groupChosen())
        return;
    m_smoke->setTristate(false); // once chosen, the box only has its two states
    const EditStep step(m_session, gunField("smoke").label);
    m_session.writeValue(m_session.gunBase() + Gun::kSmoke, state == Qt::Checked ? QStringLiteral("1")
                                                                                : QStringLiteral("0"));
}
