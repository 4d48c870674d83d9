#include "editors/GunGroupPanel.h"

#include "editors/Controls.h"
#include "editors/ShownRecord.h"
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
#include <QSignalBlocker>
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

GunGroupPanel::GunGroupPanel(ShownRecord &record, int soundOptions, QWidget *parent)
    : QObject(parent)
    , m_record(record)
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
    connect(m_option4, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            chooseGroup(id, Choice::ByUser);
    });
    connect(m_option1, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            m_label3->setCaption(QString::number(id));
    });
    connect(m_option2, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            chooseType(id);
    });
    connect(m_option3, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            m_label5->setCaption(QString::number(id));
    });

    // The code labels' captions go into the rows unchanged.
    connect(m_label3, &CaptionLabel::captionChanged, this,
            [this](const QString &caption) { writeGroupField("position", m_label3, caption); });
    connect(m_label5, &CaptionLabel::captionChanged, this,
            [this](const QString &caption) { writeGroupField("sound", m_label5, caption); });

    const auto writeCount = [this] { writeGroupField("number", m_text1, m_text1->text(), m_text1->objectName()); };
    connect(m_text1, &QLineEdit::textChanged, this, writeCount);
    onEnter(m_text1, writeCount);

    connect(m_text2, &QLineEdit::textChanged, this, &GunGroupPanel::writeAmmunition);
    onEnter(m_text2, [this] { writeAmmunition(); });

    connect(m_gundamage, &QLineEdit::textChanged, this, &GunGroupPanel::damageChanged);
    onKeyPress(m_gundamage, [this](int code) {
        if (!groupChosen())
            return;
        // The type follows the text before the key is applied; Enter alone
        // is no edit unless it picks a type.
        selectTypeForDamage(m_gundamage->text());
        if (code == kEnterCode)
            writeDamage({{}, m_gundamage->objectName(), false});
    });

    connect(m_smoke, &QCheckBox::stateChanged, this, &GunGroupPanel::smokeChanged);

    const auto writeGroupCount = [this] {
        m_typing = m_text6;
        m_record.apply(*FieldTable::find(u"gun_group_count"), m_text6->text(), {{}, m_text6->objectName()});
        m_typing = nullptr;
    };
    connect(m_text6, &QLineEdit::textChanged, this, writeGroupCount);
    onEnter(m_text6, writeGroupCount);
    onClick(m_text6, [this] { m_record.jumpTo(Record::kGunGroupCountRow); });

    connect(&m_record, &ShownRecord::reset, this, [this] { showRows({}); });
    connect(&m_record, &ShownRecord::rowsChanged, this, &GunGroupPanel::showRows);
}

bool GunGroupPanel::groupChosen() const
{
    return m_record.gunBase() != 0;
}

void GunGroupPanel::resetChoice()
{
    for (QWidget *frame : {m_fgg, m_fgc, m_fgs, m_frame1})
        frame->hide();
    const QSignalBlocker quiet(m_option4);
    deselectAll(m_option4);
    m_record.clearGunGroup();
}

void GunGroupPanel::refillChosenGroup()
{
    if (groupChosen())
        chooseGroup(m_record.gunGroup(), Choice::ByLoad);
}

const FieldTable::Field &GunGroupPanel::gunField(const char *part) const
{
    return *FieldTable::find(QStringLiteral("gun_%1.%2").arg(m_record.gunGroup()).arg(QLatin1String(part)));
}

void GunGroupPanel::writeGroupField(const char *part, QWidget *source, const QString &text, const QString &mergeKey)
{
    if (!groupChosen())
        return;
    m_typing = source;
    m_record.apply(gunField(part), text, {{}, mergeKey});
    m_typing = nullptr;
}

void GunGroupPanel::selectOnly(QButtonGroup *group, const QString &codeText)
{
    // A stored code without a button shows no button selected.
    const QSignalBlocker quiet(group);
    bool whole = false;
    const int code = codeText.toInt(&whole);
    QAbstractButton *button = whole ? group->button(code) : nullptr;
    if (button)
        button->setChecked(true);
    else
        deselectAll(group);
}

void GunGroupPanel::chooseGroup(int group, Choice choice)
{
    m_text2->hide();
    m_fgg->setTitle(QStringLiteral("Gungroup ") + Number::SignedNumberText(group));
    m_record.chooseGunGroup(group);
    m_record.jumpTo(m_record.gunBase());
    showRows({});
    // Choosing a group counts as an edit although no byte changes.
    if (choice == Choice::ByUser)
        m_record.document().setDirty();

    m_text2->show();
    for (QWidget *frame : {m_fgg, m_fgc, m_fgs})
        frame->show();
}

void GunGroupPanel::showRows(const QList<int> &rows)
{
    if (rows.isEmpty() || rows.contains(Record::kGunGroupCountRow))
        show(m_text6, [this] { setBoxText(m_text6, m_record.row(Record::kGunGroupCountRow)); });
    const int base = m_record.gunBase();
    if (base == 0)
        return;
    const auto touched = [&rows, base](int offset, int length) {
        return rows.isEmpty()
            || std::any_of(rows.begin(), rows.end(), [=](int row) { return row >= base + offset && row < base + offset + length; });
    };
    const auto value = [this, base](int offset) { return m_record.row(base + offset); };
    if (touched(Gun::kNumber, 1))
        show(m_text1, [&] { setBoxText(m_text1, value(Gun::kNumber)); });
    if (touched(Gun::kPosition, 1))
        show(m_label3, [&] {
            m_label3->setCaption(value(Gun::kPosition));
            selectOnly(m_option1, m_label3->caption());
        });
    // The damage box shows the whole 16-bit value, so a set high byte shows
    // too; a type's code selects its button and shows as the button shows it.
    if (touched(Gun::kType, 2))
        show(m_gundamage, [&] {
            const QString damage = NumberText(value(Gun::kType + 1).toDouble() * 256 + value(Gun::kType).toDouble());
            setBoxText(m_gundamage, damage);
            if (const int code = showTypeFor(damage); code >= 0)
                setBoxText(m_gundamage, u' ' + QString::number(code));
        });
    if (touched(Gun::kAmmunition, 2))
        show(m_text2, [&] {
            const double low = value(Gun::kAmmunition).toDouble();
            const double high = value(Gun::kAmmunition + 1).toDouble();
            setBoxText(m_text2, NumberText(Number::Floor(Number::Floor(high) * 256 + low)));
        });
    if (touched(Gun::kSound, 1))
        show(m_label5, [&] {
            m_label5->setCaption(value(Gun::kSound));
            selectOnly(m_option3, m_label5->caption());
        });
    if (touched(Gun::kSmoke, 1))
        show(m_smoke, [&] {
            const QString smoke = value(Gun::kSmoke);
            if (smoke == QLatin1String("0") || smoke == QLatin1String("1")) {
                m_smoke->setCheckState(smoke == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
                m_smoke->setTristate(false);
            } else {
                m_smoke->setCheckState(Qt::PartiallyChecked); // a value the box has no state for
            }
        });
}

void GunGroupPanel::show(QObject *control, const std::function<void()> &set)
{
    // The control whose edit is being applied keeps what the user put there.
    if (control == m_typing)
        return;
    const QSignalBlocker quiet(control);
    set();
}

void GunGroupPanel::chooseType(int code, const QString &mergeKey)
{
    if (!groupChosen())
        return;
    // A chosen type is an edit of the record even when the sound stays; the
    // field table presets the type's sound.
    {
        const QSignalBlocker quiet(m_gundamage);
        setBoxText(m_gundamage, u' ' + QString::number(code));
    }
    m_typing = m_gundamage;
    m_record.apply(gunField("type"), QString::number(code), {{}, mergeKey});
    m_typing = nullptr;
}

int GunGroupPanel::showTypeFor(const QString &damage)
{
    const QSignalBlocker quiet(m_option2);
    deselectAll(m_option2);
    const double value = LeadingNumber(damage);
    for (const int code : FieldTable::gunTypeCodes())
        if (value == code) {
            m_option2->button(code)->setChecked(true);
            return code;
        }
    return -1;
}

void GunGroupPanel::selectTypeForDamage(const QString &text)
{
    if (const int code = showTypeFor(text); code >= 0)
        chooseType(code, m_gundamage->objectName());
}

void GunGroupPanel::damageChanged()
{
    if (!groupChosen())
        return;
    // A typed damage is an edit of the record, with or without a type button.
    selectTypeForDamage(m_gundamage->text());
    writeDamage({{}, m_gundamage->objectName()}); // the type button may have changed the text
}

void GunGroupPanel::writeDamage(const EditOptions &options)
{
    m_typing = m_gundamage;
    m_record.apply(gunField("type"), m_gundamage->text(), options);
    m_typing = nullptr;
}

void GunGroupPanel::writeAmmunition()
{
    if (m_text2->text().isEmpty()) // emptied before a group is filled in
        return;
    writeGroupField("ammunition", m_text2, m_text2->text(), m_text2->objectName());
}

void GunGroupPanel::smokeChanged(int state)
{
    if (state == Qt::PartiallyChecked || !groupChosen())
        return;
    m_smoke->setTristate(false); // once chosen, the box only has its two states
    writeGroupField("smoke", m_smoke, state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}
