/*
 * Builds the gun group editor (the group choice and count, the chosen group's values, its type and
 * its sound) and binds it both ways to the record. The edit handlers set m_typing to the edited
 * control around each apply, so showRows, redrawing the changed rows, skips that control and
 * leaves the user's text in place. showRows fills controls through show, which blocks their
 * signals, so filling never writes back. A group must be chosen (gunBase not 0) before any group
 * field is written; chooseGroup sets the record's group and then refreshes every row.
 */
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

QLineEdit *makeBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaximumWidth(80);
    return box;
}

// The button's id in the group is the value the panel works with (group number or stored code), so
// idToggled hands that value straight to the handlers.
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
    m_groupFrame = new QGroupBox(QStringLiteral("Gun Group"), parent);
    m_groupFrame->setObjectName(QStringLiteral("Frame1"));
    m_groupButtons = new QButtonGroup(this);
    auto *groupLayout = new QHBoxLayout(m_groupFrame);
    // Group buttons count from 1, so each button's id is the group number itself.
    for (int group = 1; group <= Record::kGunGroupCount; ++group)
        groupLayout->addWidget(makeOption(QStringLiteral("Option4(%1)").arg(group), QString::number(group),
                                           m_groupButtons, group, m_groupFrame));
    groupLayout->addSpacing(12);
    auto *countLabel = new QLabel(QStringLiteral("Groups:"), m_groupFrame);
    m_groupCountBox = makeBox("Text6", m_groupFrame);
    m_groupCountBox->setMaximumWidth(50);
    countLabel->setBuddy(m_groupCountBox);
    groupLayout->addWidget(countLabel);
    groupLayout->addWidget(m_groupCountBox);
    groupLayout->addStretch();

    // FGG: count, ammunition, smoke and position of the chosen group.
    m_valuesFrame = new QGroupBox(parent);
    m_valuesFrame->setObjectName(QStringLiteral("FGG"));
    auto *valuesLayout = new QGridLayout(m_valuesFrame);
    valuesLayout->setVerticalSpacing(1);
    auto *numberLabel = new QLabel(QStringLiteral("Number"), m_valuesFrame);
    numberLabel->setObjectName(QStringLiteral("Label1(0)"));
    m_numberBox = makeBox("Text1", m_valuesFrame);
    numberLabel->setBuddy(m_numberBox);
    auto *ammoLabel = new QLabel(QStringLiteral("Ammo Count"), m_valuesFrame);
    ammoLabel->setObjectName(QStringLiteral("Label4(0)"));
    m_ammunitionBox = makeBox("Text2", m_valuesFrame);
    ammoLabel->setBuddy(m_ammunitionBox);
    m_smokeBox = new QCheckBox(QStringLiteral("Smoke"), m_valuesFrame);
    m_smokeBox->setObjectName(QStringLiteral("smoke"));
    m_positionCode = new CaptionLabel(QString(), m_valuesFrame);
    m_positionCode->setObjectName(QStringLiteral("Label3"));
    m_positionCode->setToolTip(QStringLiteral("Position code"));
    valuesLayout->addWidget(numberLabel, 0, 0);
    valuesLayout->addWidget(m_numberBox, 0, 1);
    valuesLayout->addWidget(ammoLabel, 1, 0);
    valuesLayout->addWidget(m_ammunitionBox, 1, 1);
    valuesLayout->addWidget(m_smokeBox, 2, 0);
    // Even in a narrow window the boxes show a whole ammunition count; the
    // position row spans both columns, so its longer label widens neither.
    for (QLineEdit *box : {m_numberBox, m_ammunitionBox})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 10);
    auto *positionLabel = new QLabel(QStringLiteral("Position code:"), m_valuesFrame);
    auto *positionRow = new QHBoxLayout;
    positionRow->setSpacing(valuesLayout->horizontalSpacing());
    positionRow->addWidget(positionLabel);
    positionRow->addWidget(m_positionCode, 1);
    valuesLayout->addLayout(positionRow, 3, 0, 1, 2);
    m_positionButtons = new QButtonGroup(this);
    const QStringList &positions = FieldTable::positionNames();
    // Positions fill columns of seven from column 2 onward, beside the values: code 9, for
    // instance, sits in row 2 of column 3.
    for (int code = 0; code < positions.size(); ++code)
        valuesLayout->addWidget(makeOption(QStringLiteral("Option1(%1)").arg(code), positions[code],
                                        m_positionButtons, code, m_valuesFrame),
                             code % 7, 2 + code / 7);

    // FGC: the damage value and the type buttons.
    m_typeFrame = new QGroupBox(parent);
    m_typeFrame->setObjectName(QStringLiteral("FGC"));
    auto *typeLayout = new QVBoxLayout(m_typeFrame);
    typeLayout->setSpacing(1);
    auto *damageRow = new QHBoxLayout;
    auto *damageLabel = new QLabel(QStringLiteral("Type / damage:"), m_typeFrame);
    m_damageBox = makeBox("Gundamage", m_typeFrame);
    damageLabel->setBuddy(m_damageBox);
    damageRow->addWidget(damageLabel);
    damageRow->addWidget(m_damageBox);
    typeLayout->addLayout(damageRow);
    m_typeButtons = new QButtonGroup(this);
    // A type button's id and object name use its code, not its index k, so button(code) finds it
    // later.
    for (int k = 0; k < FieldTable::gunTypeNames().size(); ++k) {
        const int code = FieldTable::gunTypeCodes()[k];
        typeLayout->addWidget(makeOption(QStringLiteral("Option2(%1)").arg(code),
                                        FieldTable::gunTypeNames()[k], m_typeButtons, code, m_typeFrame));
    }
    typeLayout->addStretch();

    // FGS: the sound buttons.
    m_soundFrame = new QGroupBox(QStringLiteral("Sound"), parent);
    m_soundFrame->setObjectName(QStringLiteral("FGS"));
    auto *soundLayout = new QVBoxLayout(m_soundFrame);
    soundLayout->setSpacing(1);
    m_soundButtons = new QButtonGroup(this);
    // Only the first soundOptions sound names get a button, and never more than there are names.
    for (int code = 0; code < soundOptions && code < FieldTable::soundNames().size(); ++code)
        soundLayout->addWidget(makeOption(QStringLiteral("Option3(%1)").arg(code), FieldTable::soundNames()[code],
                                        m_soundButtons, code, m_soundFrame));
    auto *soundRow = new QHBoxLayout;
    soundRow->addWidget(new QLabel(QStringLiteral("Sound code:"), m_soundFrame));
    m_soundCode = new CaptionLabel(QString(), m_soundFrame);
    m_soundCode->setObjectName(QStringLiteral("Label5"));

    // chosen(part) makes a field function that looks the field up for the group chosen at the
    // moment of the call and gives nullptr while none is chosen, so the mark clears when the
    // choice is cleared.
    const auto chosen = [this](const char *part) {
        return [this, part]() -> const FieldTable::Field * { return groupChosen() ? &gunField(part) : nullptr; };
    };
    // The group count's field does not depend on the choice, so its label is marked with or
    // without a group.
    m_marked = {{countLabel, [] { return FieldTable::find(u"gun_group_count"); }},
                {numberLabel, chosen("number")},
                {m_positionCode, chosen("position")},
                {damageLabel, chosen("type")},
                {ammoLabel, chosen("ammunition")},
                {m_soundCode, chosen("sound")},
                {m_smokeBox, chosen("smoke")}};
    soundRow->addWidget(m_soundCode, 1);
    soundLayout->addLayout(soundRow);
    soundLayout->addStretch();

    // The group frames keep their room while hidden: the first group chosen
    // then shows them in place, without growing and laying out the window anew.
    // FGG has a title once a group is chosen: its room includes it from the start.
    m_valuesFrame->setTitle(QStringLiteral("Gungroup  6"));
    m_valuesFrame->setMinimumHeight(m_valuesFrame->sizeHint().height());
    m_valuesFrame->setTitle(QString());
    for (QWidget *frame : {static_cast<QWidget *>(m_valuesFrame), static_cast<QWidget *>(m_typeFrame), static_cast<QWidget *>(m_soundFrame),
                           static_cast<QWidget *>(m_ammunitionBox)}) {
        QSizePolicy policy = frame->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
    }
    for (QWidget *hidden : {static_cast<QWidget *>(m_groupFrame), static_cast<QWidget *>(m_valuesFrame),
                            static_cast<QWidget *>(m_typeFrame), static_cast<QWidget *>(m_soundFrame),
                            static_cast<QWidget *>(m_ammunitionBox)})
        hidden->hide();

    // A button's handling runs when it becomes selected, by a click or by code.
    connect(m_groupButtons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            chooseGroup(id, Choice::ByUser);
    });
    connect(m_positionButtons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // The caption change then writes the position through the captionChanged connection below.
        if (on)
            m_positionCode->setCaption(QString::number(id));
    });
    connect(m_typeButtons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            chooseType(id);
    });
    connect(m_soundButtons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            m_soundCode->setCaption(QString::number(id));
    });

    // The code labels' captions go into the rows unchanged.
    connect(m_positionCode, &CaptionLabel::captionChanged, this,
            [this](const QString &caption) { writeGroupField("position", m_positionCode, caption); });
    connect(m_soundCode, &CaptionLabel::captionChanged, this,
            [this](const QString &caption) { writeGroupField("sound", m_soundCode, caption); });

    // The box's object name is passed to apply as the merge key.
    const auto writeCount = [this] { writeGroupField("number", m_numberBox, m_numberBox->text(), m_numberBox->objectName()); };
    connect(m_numberBox, &QLineEdit::textChanged, this, writeCount);
    // Enter applies the text again, even when it has not changed.
    onEnter(m_numberBox, writeCount);

    connect(m_ammunitionBox, &QLineEdit::textChanged, this, &GunGroupPanel::writeAmmunition);
    onEnter(m_ammunitionBox, [this] { writeAmmunition(); });

    connect(m_damageBox, &QLineEdit::textChanged, this, &GunGroupPanel::damageChanged);
    onKeyPress(m_damageBox, [this](int code) {
        // Keys typed while no group is chosen do nothing here.
        if (!groupChosen())
            return;
        // The type follows the text before the key is applied; Enter alone
        // is no edit unless it picks a type.
        selectTypeForDamage(m_damageBox->text());
        if (code == kEnterCode)
            writeDamage({{}, m_damageBox->objectName(), false});
    });

    // smokeChanged receives the new Qt::CheckState as an int.
    connect(m_smokeBox, &QCheckBox::stateChanged, this, &GunGroupPanel::smokeChanged);

    const auto writeGroupCount = [this] {
        // m_typing keeps showRows from rewriting the count box while its own text is applied.
        m_typing = m_groupCountBox;
        m_record.apply(*FieldTable::find(u"gun_group_count"), m_groupCountBox->text(), {{}, m_groupCountBox->objectName()});
        m_typing = nullptr;
    };
    connect(m_groupCountBox, &QLineEdit::textChanged, this, writeGroupCount);
    onEnter(m_groupCountBox, writeGroupCount);
    // A click on the count box asks the record to jump to the count row.
    onClick(m_groupCountBox, [this] { m_record.jumpTo(Record::kGunGroupCountRow); });

    // An empty row list means every row, so a reset refreshes all controls.
    connect(&m_record, &ShownRecord::reset, this, [this] { showRows({}); });
    connect(&m_record, &ShownRecord::rowsChanged, this, &GunGroupPanel::showRows);
}

bool GunGroupPanel::groupChosen() const
{
    // A group base of 0 means no group is chosen.
    return m_record.gunBase() != 0;
}

void GunGroupPanel::resetChoice()
{
    // The frames are hidden before the record's group is cleared.
    for (QWidget *frame : {m_valuesFrame, m_typeFrame, m_soundFrame, m_groupFrame})
        frame->hide();
    // With the group's signals blocked, unchecking the group button runs no handler.
    const QSignalBlocker quiet(m_groupButtons);
    deselectAll(m_groupButtons);
    m_record.clearGunGroup();
}

void GunGroupPanel::refillChosenGroup()
{
    // Rebuilds the chosen group's view as a load, so setDirty is not called.
    if (groupChosen())
        chooseGroup(m_record.gunGroup(), Choice::ByLoad);
}

const FieldTable::Field &GunGroupPanel::gunField(const char *part) const
{
    // The name joins the current group and the part: group 3 and "smoke" give "gun_3.smoke".
    return *FieldTable::find(QStringLiteral("gun_%1.%2").arg(m_record.gunGroup()).arg(QLatin1String(part)));
}

void GunGroupPanel::writeGroupField(const char *part, QWidget *source, const QString &text, const QString &mergeKey)
{
    // Without a chosen group there is no field to write, so the edit is dropped.
    if (!groupChosen())
        return;
    // m_typing marks the source for the length of the apply; show skips it, so a refresh raised
    // during the apply leaves the user's text as typed.
    m_typing = source;
    m_record.apply(gunField(part), text, {{}, mergeKey});
    m_typing = nullptr;
}

void GunGroupPanel::selectOnly(QButtonGroup *group, const QString &codeText)
{
    // A stored code without a button shows no button selected.
    const QSignalBlocker quiet(group);
    bool whole = false;
    // A text that is not a whole number, or a number with no button (say 12 with no button of id
    // 12), deselects every button.
    const int code = codeText.toInt(&whole);
    QAbstractButton *button = whole ? group->button(code) : nullptr;
    if (button)
        button->setChecked(true);
    else
        deselectAll(group);
}

void GunGroupPanel::chooseGroup(int group, Choice choice)
{
    // The ammunition box is hidden while the group changes and shown again below; its room in the
    // layout is kept meanwhile.
    m_ammunitionBox->hide();
    m_valuesFrame->setTitle(QStringLiteral("Gungroup ") + Number::SignedNumberText(group));
    // The group is set in the record before jumpTo and showRows, which both read gunBase from it.
    m_record.chooseGunGroup(group);
    m_record.jumpTo(m_record.gunBase());
    // An empty list refreshes every field of the new group.
    showRows({});
    // Choosing a group counts as an edit although no byte changes.
    if (choice == Choice::ByUser)
        m_record.setDirty();

    m_ammunitionBox->show();
    // The frames appear only after they have been filled.
    for (QWidget *frame : {m_valuesFrame, m_typeFrame, m_soundFrame})
        frame->show();
}

void GunGroupPanel::showRows(const QList<int> &rows)
{
    // The count row does not depend on the group, so it is refreshed before the check for a chosen
    // group.
    if (rows.isEmpty() || rows.contains(Record::kGunGroupCountRow))
        show(m_groupCountBox, [this] { setBoxText(m_groupCountBox, m_record.row(Record::kGunGroupCountRow)); });
    const int base = m_record.gunBase();
    if (base == 0)
        return;
    // touched tells whether any changed row falls in [base + offset, base + offset + length); the
    // type and the ammunition take two rows each, so a change to either byte refreshes their box.
    const auto touched = [&rows, base](int offset, int length) {
        return rows.isEmpty()
            || std::any_of(rows.begin(), rows.end(), [=](int row) { return row >= base + offset && row < base + offset + length; });
    };
    const auto value = [this, base](int offset) { return m_record.row(base + offset); };
    if (touched(Gun::kNumber, 1))
        show(m_numberBox, [&] { setBoxText(m_numberBox, value(Gun::kNumber)); });
    if (touched(Gun::kPosition, 1))
        show(m_positionCode, [&] {
            m_positionCode->setCaption(value(Gun::kPosition));
            // The caption is set first and the buttons follow it, with none selected for a code
            // that has no button.
            selectOnly(m_positionButtons, m_positionCode->caption());
        });
    // The damage box shows the whole 16-bit value, so a set high byte shows
    // too; a type's code selects its button and shows as the button shows it.
    if (touched(Gun::kType, 2))
        show(m_damageBox, [&] {
            const QString damage = FieldTable::decode(gunField("type"), m_record.rowValues());
            setBoxText(m_damageBox, damage);
            // When the value's leading number is a type code, the box shows it as a type button
            // would set it: a space and the code, so code 5, if it is a type, shows as " 5";
            // otherwise the decoded value stays.
            if (const int code = showTypeFor(damage); code >= 0)
                setBoxText(m_damageBox, u' ' + QString::number(code));
        });
    if (touched(Gun::kAmmunition, 2))
        show(m_ammunitionBox, [&] { setBoxText(m_ammunitionBox, FieldTable::decode(gunField("ammunition"), m_record.rowValues())); });
    if (touched(Gun::kSound, 1))
        show(m_soundCode, [&] {
            m_soundCode->setCaption(value(Gun::kSound));
            selectOnly(m_soundButtons, m_soundCode->caption());
        });
    if (touched(Gun::kSmoke, 1))
        show(m_smokeBox, [&] {
            const QString smoke = value(Gun::kSmoke);
            // Only the texts "0" and "1" map to a check state.
            if (smoke == QLatin1String("0") || smoke == QLatin1String("1")) {
                m_smokeBox->setCheckState(smoke == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
                // Tristate is turned off so that a click moves only between checked and unchecked.
                m_smokeBox->setTristate(false);
            } else {
                m_smokeBox->setCheckState(Qt::PartiallyChecked); // a value the box has no state for
            }
        });
}

void GunGroupPanel::show(QObject *control, const std::function<void()> &set)
{
    // The control whose edit is being applied keeps what the user put there.
    if (control == m_typing)
        return;
    // Blocking the control keeps its change signal from running the edit handler, so showing a
    // value never writes it back.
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
        // The box is set quietly so damageChanged does not run for the text written here.
        const QSignalBlocker quiet(m_damageBox);
        setBoxText(m_damageBox, u' ' + QString::number(code));
    }
    // m_typing keeps the refresh from replacing the " code" text just written.
    m_typing = m_damageBox;
    m_record.apply(gunField("type"), QString::number(code), {{}, mergeKey});
    m_typing = nullptr;
}

int GunGroupPanel::showTypeFor(const QString &damage)
{
    // Deselecting first means a damage that matches no type leaves no button selected; the blocker
    // keeps the type handler from running. The text's leading number is compared with each type
    // code, and the first equal code is selected and returned, or -1 if none matches.
    const QSignalBlocker quiet(m_typeButtons);
    deselectAll(m_typeButtons);
    const double value = LeadingNumber(damage);
    for (const int code : FieldTable::gunTypeCodes())
        if (value == code) {
            m_typeButtons->button(code)->setChecked(true);
            return code;
        }
    return -1;
}

void GunGroupPanel::selectTypeForDamage(const QString &text)
{
    // Only a text that matches a type applies the type, with the damage box's name as the merge
    // key.
    if (const int code = showTypeFor(text); code >= 0)
        chooseType(code, m_damageBox->objectName());
}

void GunGroupPanel::damageChanged()
{
    // Without a chosen group, typing writes nothing. If the typed text is "7" and 7 is a type
    // code, chooseType rewrites the box to " 7" and applies the type, and writeDamage then applies
    // " 7" again to the type field.
    if (!groupChosen())
        return;
    // A typed damage is an edit of the record, with or without a type button.
    selectTypeForDamage(m_damageBox->text());
    writeDamage({{}, m_damageBox->objectName()}); // the type button may have changed the text
}

void GunGroupPanel::writeDamage(const EditOptions &options)
{
    m_typing = m_damageBox;
    // The whole box text goes to the type field, whose value spans two rows.
    m_record.apply(gunField("type"), m_damageBox->text(), options);
    m_typing = nullptr;
}

void GunGroupPanel::writeAmmunition()
{
    if (m_ammunitionBox->text().isEmpty()) // emptied before a group is filled in
        return;
    // Unlike the number box, the ammunition box never writes an empty text.
    writeGroupField("ammunition", m_ammunitionBox, m_ammunitionBox->text(), m_ammunitionBox->objectName());
}

void GunGroupPanel::smokeChanged(int state)
{
    // The partial state only shows a stored value other than 0 or 1, so it writes nothing; a
    // change to checked or unchecked does.
    if (state == Qt::PartiallyChecked || !groupChosen())
        return;
    m_smokeBox->setTristate(false); // once chosen, the box only has its two states
    // Checked writes "1", unchecked "0".
    writeGroupField("smoke", m_smokeBox, state == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}
