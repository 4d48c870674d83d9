/*
 * Runs the checks that need only one record's row values. Each check reads the rows through the
 * FieldTable and Record layout helpers and reports every hit to a Findings. Findings counts the
 * hit and, when it describes, builds a Problem with a message, the field to point at and, for
 * flag-pair and gun-groups, a fix. checkRecord runs the checks from a table in RuleId order and
 * skips any that the RuleSet leaves out, so a record's problems come out in rule order. Each
 * Problem is built inside a lambda handed to Findings::add, which calls it at once or not at all,
 * so the lambdas may capture loop variables by reference. codeKey packs the code's bytes into one
 * number for comparing codes across a fleet.
 */
#include "check/RecordRules.h"

#include "record/RecordLayout.h"
#include "record/UnitText.h"

#include <array>
#include <bit>

namespace Check {
namespace {

using FieldTable::Field;
using FieldTable::RowValues;

const Field &fieldNamed(const char *name)
{
    // The lookup is dereferenced without a test, so the name must be one that FieldTable knows.
    // The callers keep the result in statics, so each name is looked up only on first use.
    return *FieldTable::find(QString::fromLatin1(name));
}

qint32 boxValue(const RowValues &rows, int box)
{
    // Box numbers count the performance boxes from 0. Record::performanceRow maps a box to its
    // row, which is then read as a signed 32-bit value.
    return FieldTable::int32Value(rows, Record::performanceRow(box));
}

// "Max speed 30000 (482.7 kph)": the stored value and what the window shows beside it.
QString boxText(const RowValues &rows, int box)
{
    const qint32 v = boxValue(rows, box);
    // The unit text can be empty. Then the parentheses are left out, giving "label 80" rather than
    // "label 80 ()".
    const QString unit = UnitText::forBox(box, v).trimmed();
    QString text = FieldTable::performanceBox(box).label + QLatin1Char(' ') + QString::number(v);
    return unit.isEmpty() ? text : text + QStringLiteral(" (") + unit + QLatin1Char(')');
}

bool flagSet(const RowValues &rows, const Field &flag)
{
    // Shifts the flag's byte right by the field's bit and keeps the lowest bit: a byte 0b00001000
    // with bit 3 gives 1.
    return (FieldTable::byteValue(rows, flag.row) >> flag.bit) & 1;
}

double rowValue(const RowValues &rows, int row)
{
    // Layout rows are numbered from 1, while RowValues is indexed from 0, hence the minus one.
    return rows[row - 1];
}

QString number(double v)
{
    // Up to 12 significant digits in 'g' form, so 3 prints as 3 and 2.5 as 2.5, with no trailing
    // zeros.
    return QString::number(v, 'g', 12);
}

void codeCharacters(const RowValues &rows, Findings &found)
{
    const QString code = FieldTable::codeText(rows);
    qsizetype end = code.size(); // trailing NULs pad a short code
    // A code made only of NULs ends at 0 and so counts as blank below. "AB" followed by two NULs
    // is checked as two characters.
    while (end > 0 && code[end - 1].isNull())
        --end;
    bool blank = true;
    for (qsizetype k = 0; k < end; ++k) {
        const QChar c = code[k];
        // blank stays true only while every character so far is a space or a NUL. Any NUL still
        // seen here lies before a later character, because the trailing NULs were cut off.
        blank = blank && (c == u' ' || c.isNull());
        // A printable character moves on. A NUL before the end or a control character stops the
        // scan at the first such place and reports it 1-based, so k 1 gives "Character 2".
        if (!c.isNull() && c.category() != QChar::Other_Control)
            continue;
        found.add(RuleId::CodeCharacters, [&] {
            const QString what = c.isNull()
                ? QStringLiteral("a NUL byte before later characters, and a text ends at a NUL, so the code reads short")
                : QStringLiteral("the control byte %1, which shows as nothing or garbage").arg(c.unicode());
            return Problem{RuleId::CodeCharacters, QStringLiteral("code"),
                QStringLiteral("Character %1 of the code is %2: type a code of printable characters.")
                    .arg(k + 1)
                    .arg(what),
                {}};
        });
        // Only the first bad character is reported, and the blank test is skipped because the loop
        // did not see the whole code.
        return;
    }
    if (blank)
        found.add(RuleId::CodeCharacters, [&] {
            return Problem{RuleId::CodeCharacters, QStringLiteral("code"),
                QStringLiteral("The code is all blanks, so no list can show the aircraft: give it a code "
                               "of up to four printable characters."),
                {}};
        });
}

void flagPairs(const RowValues &rows, Findings &found)
{
    // normalisedFlags returns each flag row's byte with the bits it would clear dropped, so an
    // unchanged byte has no clashing pair.
    for (int array = 0; array < Record::kFlagRowCount; ++array) {
        const quint8 byte = FieldTable::byteValue(rows, Record::kFlagRow1 + array);
        const quint8 kept = FieldTable::normalisedFlags(array, byte);
        if (kept == byte)
            continue;
        // The lowest cleared bit names the flag to report: byte 0b0110 kept as 0b0010 gives xor
        // 0b0100, which is bit 2. Only that one bit is reported per row, however many pairs clash.
        const int dropped = std::countr_zero(unsigned(byte ^ kept));
        const Field &higher = FieldTable::flag(array, dropped);
        const Field &lower = FieldTable::flag(array, higher.partnerBit);
        found.add(RuleId::FlagPair, [&] {
            // The fix clears the flag whose bit was dropped, which leaves the byte as the window
            // would after loading.
            return Problem{RuleId::FlagPair, higher.name,
                QStringLiteral("%1 and %2 are both set, but only one can be: the record window keeps %1 and "
                               "clears %2 when it loads the record. Clear the one that is wrong.")
                    .arg(lower.label, higher.label),
                {{higher.name, QStringLiteral("false")}}};
        });
    }
}

int groupsWithGuns(const RowValues &rows)
{
    int groups = 0;
    // A group counts as armed when its gun-number row holds more than 0, whether or not the group
    // is within the count.
    for (int group = 1; group <= Record::kGunGroupCount; ++group)
        groups += rowValue(rows, Record::gunGroupBase(group) + Record::Gun::kNumber) > 0;
    return groups;
}

void gunGroups(const RowValues &rows, Findings &found)
{
    const double count = rowValue(rows, Record::kGunGroupCountRow);
    // Any count up to the room a record has passes here; gun-count then looks at those records
    // group by group.
    if (count <= Record::kGunGroupCount)
        return;
    const int armed = groupsWithGuns(rows);
    // The fix is the number of armed groups. For example, a count of 9 with guns in groups 1, 2
    // and 4 is set to 3.
    found.add(RuleId::GunGroups, [&] {
        return Problem{RuleId::GunGroups, QStringLiteral("gun_group_count"),
            QStringLiteral("Gun groups is %1, but a record has room for %2: groups past the last would lie on "
                           "MB 1-4 and the plane code. Set it to %3, the groups that have guns.")
                .arg(number(count))
                .arg(Record::kGunGroupCount)
                .arg(armed),
            {{QStringLiteral("gun_group_count"), QString::number(armed)}}};
    });
}

void speedOrder(const RowValues &rows, Findings &found)
{
    // Boxes 0 to 3 hold the stall, cruise, corner and max speeds.
    constexpr int kStall = 0, kCruise = 1, kCorner = 2, kMax = 3;
    const qint32 max = boxValue(rows, kMax);
    // A stall speed equal to max is reported, while a cruise or corner speed equal to max passes;
    // only a value above max is reported for those two.
    if (boxValue(rows, kStall) >= max)
        found.add(RuleId::SpeedOrder, [&] {
            return Problem{RuleId::SpeedOrder, FieldTable::performanceBox(kStall).name,
                QStringLiteral("%1 is not below %2, so the aircraft cannot fly: lower the stall speed or "
                               "raise the max speed.")
                    .arg(boxText(rows, kStall), boxText(rows, kMax)),
                {}};
        });
    for (int box : {kCruise, kCorner})
        if (boxValue(rows, box) > max)
            found.add(RuleId::SpeedOrder, [&] {
                return Problem{RuleId::SpeedOrder, FieldTable::performanceBox(box).name,
                    QStringLiteral("%1 is above %2: lower it or raise the max speed.")
                        .arg(boxText(rows, box), boxText(rows, kMax)),
                    {}};
            });
}

void negatives(const RowValues &rows, Findings &found)
{
    // Speeds, weights, fuel, range and the five view distances (box 13 is
    // no distance in the fleet editor, box 14 the collision radius).
    static constexpr std::array<int, 13> kBoxes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Each negative box gives its own problem, so this rule can add up to 13 for one record.
    for (int box : kBoxes)
        if (boxValue(rows, box) < 0)
            found.add(RuleId::Negative, [&] {
                return Problem{RuleId::Negative, FieldTable::performanceBox(box).name,
                    QStringLiteral("%1 is below zero, which no aircraft has: enter the value it should have.")
                        .arg(boxText(rows, box)),
                    {}};
            });
}

void nations(const RowValues &rows, Findings &found)
{
    // The three nation flags are looked up once, on the first call.
    static const std::array<const Field *, 3> kNations{
        &fieldNamed("german"), &fieldNamed("british"), &fieldNamed("american")};
    int set = 0;
    for (const Field *nation : kNations)
        set += flagSet(rows, *nation);
    // One flag set or none passes; two or three set give a single problem.
    if (set < 2)
        return;
    found.add(RuleId::Nations, [&] {
        QStringList labels;
        QString first;
        // Labels are gathered in table order, and the problem points at the first nation set.
        for (const Field *nation : kNations)
            if (flagSet(rows, *nation)) {
                labels.append(nation->label);
                first = first.isEmpty() ? nation->name : first;
            }
        // After the last label is taken off, two nations leave one label and three leave two,
        // giving "A and B are both set" or "A, B and C are all set".
        const QString last = labels.takeLast();
        return Problem{RuleId::Nations, first,
            QStringLiteral("%1 and %2 are %3 set, but an aircraft flies for one nation: clear the others.")
                .arg(
                    labels.join(QStringLiteral(", ")), last, set == 2 ? QStringLiteral("both") : QStringLiteral("all")),
            {}};
    });
}

QString gunField(int group, const char *part)
{
    // Builds a gun group part's field name: group 2 and "number" give "gun_2.number".
    return QStringLiteral("gun_%1.%2").arg(group).arg(QLatin1String(part));
}

void gunCount(const RowValues &rows, Findings &found)
{
    const double count = rowValue(rows, Record::kGunGroupCountRow);
    if (count > Record::kGunGroupCount)
        return; // gun-groups reports it, and its fix sets the count from the groups with guns
    for (int group = 1; group <= Record::kGunGroupCount; ++group) {
        const double guns = rowValue(rows, Record::gunGroupBase(group) + Record::Gun::kNumber);
        // A group is in use when its number is at most the count, so a count of 2.5 puts groups 1
        // and 2 in use. A group in use without guns, or one outside the count with guns, is
        // reported.
        if (group <= count && guns <= 0)
            found.add(RuleId::GunCount, [&] {
                return Problem{RuleId::GunCount, gunField(group, "number"),
                    QStringLiteral("Gun group %1 has no guns, but the aircraft uses %2 gun groups: give the "
                                   "group guns or lower the gun groups.")
                        .arg(group)
                        .arg(number(count)),
                    {}};
            });
        else if (group > count && guns > 0)
            found.add(RuleId::GunCount, [&] {
                return Problem{RuleId::GunCount, gunField(group, "number"),
                    QStringLiteral("Gun group %1 has %2 guns, but the aircraft uses only %3 gun groups, so they "
                                   "are not in use: raise the gun groups to %1 or set its guns to 0.")
                        .arg(group)
                        .arg(number(guns), number(count)),
                    {}};
            });
    }
}

void viewOrder(const RowValues &rows, Findings &found)
{
    constexpr std::array<int, 4> kViews{8, 9, 10, 12}; // close, medium, far, max
    // Each view is compared with the one before it, giving the pairs close-medium, medium-far and
    // far-max. Box 11 is not compared, and equal neighbours pass.
    for (std::size_t k = 1; k < kViews.size(); ++k)
        if (boxValue(rows, kViews[k]) < boxValue(rows, kViews[k - 1]))
            found.add(RuleId::ViewOrder, [&] {
                return Problem{RuleId::ViewOrder, FieldTable::performanceBox(kViews[k]).name,
                    QStringLiteral("%1 is below %2, but the views widen from close to medium to far to max: "
                                   "correct one of them.")
                        .arg(boxText(rows, kViews[k]), boxText(rows, kViews[k - 1])),
                    {}};
            });
}

void crewFlag(const RowValues &rows, Findings &found)
{
    // Kept in a static reference, so the field is found once.
    static const Field &multi = fieldNamed("multi_crewed");
    // The crew is read as a word from its row, so a crew of 0 is treated like 1, as not
    // multi-crewed.
    const double crew = FieldTable::wordValue(rows, Record::kCrewRow);
    const bool multiCrewed = flagSet(rows, multi);
    // A crew above 1 needs the flag; a crew of 0 or 1 must not have it.
    if (crew > 1 && !multiCrewed)
        found.add(RuleId::CrewFlag, [&] {
            return Problem{RuleId::CrewFlag, multi.name,
                QStringLiteral("Crew is %1, but Multi crewed is not set: set it, or set the crew to 1.")
                    .arg(number(crew)),
                {}};
        });
    else if (crew <= 1 && multiCrewed)
        found.add(RuleId::CrewFlag, [&] {
            return Problem{RuleId::CrewFlag, multi.name,
                QStringLiteral("Multi crewed is set, but the crew is %1: clear it, or enter the crew.")
                    .arg(number(crew)),
                {}};
        });
}

// The groups in use: 1 to the gun-group count, at most 6.
int groupsInUse(const RowValues &rows)
{
    const double count = rowValue(rows, Record::kGunGroupCountRow);
    // Clamps the count: 7 gives 6, -1 gives 0, and 3.5 is cut to 3.
    return count >= Record::kGunGroupCount ? Record::kGunGroupCount : count < 0 ? 0 : int(count);
}

void gunCodes(const RowValues &rows, Findings &found)
{
    // Each choice holds the offset within a group's rows, the part used in the field name, the
    // word used in the message, and how many codes the window offers. The valid codes are 0 to
    // choices minus 1.
    struct Choice {
        int offset;
        const char *part;
        const char *what;
        int choices;
    };
    // The position and sound counts come from group 1's fields and are read once. Smoke allows
    // only 0 and 1.
    static const std::array<Choice, 3> kChoices{{
        {Record::Gun::kPosition, "position", "position", fieldNamed("gun_1.position").choices},
        {Record::Gun::kSound, "sound", "sound", fieldNamed("gun_1.sound").choices},
        {Record::Gun::kSmoke, "smoke", "smoke", 2},
    }};
    const int used = groupsInUse(rows);
    for (int group = 1; group <= used; ++group)
        for (const Choice &choice : kChoices) {
            const double code = rowValue(rows, Record::gunGroupBase(group) + choice.offset);
            // A code passes only as a whole number in range: with 4 choices, 3 passes, while 4, -1
            // and 2.5 fail.
            if (code >= 0 && code < choice.choices && code == int(code))
                continue;
            found.add(RuleId::GunCodes, [&] {
                return Problem{RuleId::GunCodes, gunField(group, choice.part),
                    QStringLiteral("Gun group %1's %2 code is %3, which the window has no choice for (0 to "
                                   "%4): choose one.")
                        .arg(group)
                        .arg(QLatin1String(choice.what), number(code))
                        .arg(choice.choices - 1),
                    {}};
            });
        }
}

void noAmmunition(const RowValues &rows, Findings &found)
{
    const int used = groupsInUse(rows);
    for (int group = 1; group <= used; ++group) {
        const int base = Record::gunGroupBase(group);
        // Only groups in use are examined. The guns are read as the row's value and the ammunition
        // as a word.
        if (rowValue(rows, base + Record::Gun::kNumber) > 0
            && FieldTable::wordValue(rows, base + Record::Gun::kAmmunition) <= 0)
            found.add(RuleId::NoAmmunition, [&] {
                return Problem{RuleId::NoAmmunition, gunField(group, "ammunition"),
                    QStringLiteral("Gun group %1 has guns but no ammunition, so they never fire: enter its "
                                   "rounds or set its guns to 0.")
                        .arg(group),
                    {}};
            });
    }
}

} // namespace

quint32 codeKey(const RowValues &rows)
{
    quint32 key = 0;
    for (int k = 0; k < Record::kCodeLength; ++k)
        key |= quint32(FieldTable::byteValue(rows, Record::kCodeRow + k)) << (8 * k);
    return key;
}

void checkRecord(const RowValues &rows, const RuleSet &rules, Findings &found)
{
    using Rule = void (*)(const RowValues &, Findings &);
    // The table follows RuleId order, and that is why a record's problems come out in rule order.
    // duplicate-code, short-fleet and plane-number have no entry here.
    static constexpr std::array<std::pair<RuleId, Rule>, 11> kRules{{
        {RuleId::CodeCharacters, codeCharacters},
        {RuleId::FlagPair, flagPairs},
        {RuleId::GunGroups, gunGroups},
        {RuleId::SpeedOrder, speedOrder},
        {RuleId::Negative, negatives},
        {RuleId::Nations, nations},
        {RuleId::GunCount, gunCount},
        {RuleId::ViewOrder, viewOrder},
        {RuleId::CrewFlag, crewFlag},
        {RuleId::GunCodes, gunCodes},
        {RuleId::NoAmmunition, noAmmunition},
    }};
    // A rule left out of the set is not run at all, so it neither costs time nor adds to the
    // counts.
    for (const auto &[id, check] : kRules)
        if (rules.has(id))
            check(rows, found);
}

QList<Problem> checkRecord(const RowValues &rows, const RuleSet &rules)
{
    // true means every problem's text is built, unlike in a count-only check.
    Findings found(true);
    checkRecord(rows, rules, found);
    return found.problems();
}

} // namespace Check
