/*
 * Describes every field of a 168-row record and converts between its row values and text. fields()
 * builds the named fields once, in order, from the layout constants and the tables here;
 * rowFields() adds a row_N field per row, and find looks up both. decode reads a field from
 * RowValues. encode turns typed text into RowWrite lists with cascades: a flag clears its partner,
 * and a gun type sets its sound. encodeStored writes stored values exactly, with no cascade.
 * flag() and performanceBox() count on the order in which buildFields adds fields.
 */
#include "record/FieldTable.h"

#include "record/CodePage.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"
#include "record/UnitText.h"

#include <QHash>

#include <cmath>

namespace FieldTable {
namespace {

using Number::NumberText;

// One flag row: eight names and eight captions indexed by bit, bit 0 first.
struct FlagByte {
    std::array<const char *, 8> names;
    std::array<const char *, 8> captions;
    // withFlag clears the partner when setting a bit; normalisedFlags drops pairHigh when both
    // bits are set.
    int pairLow; // the exclusive pair: at most one of the two bits is set
    int pairHigh;
};

// One entry per flag row, in row order from kFlagRow1; buildFields reads kFlagRowCount of them.
const std::array<FlagByte, 4> kFlagBytes{{
    {{"fighter", "bomber", "flyable", "jet", "twin_engined", "four_engined", "rocket_v1", "german"},
     {"Fighter", "Bomber", "Flyable", "Jet", "Twin engined", "Four engined", "Rocket (V1)", "German"}, 4, 5},
    {{"british", "american", "inline_engine", "float_plane", "gear_back", "gear_inwards", "gear_outwards",
      "nose_wheel"},
     {"British", "American", "Inline engine", "Float Plane", "Gear Back", "Gear Inwards", "Gear Outwards",
      "Nose wheel"}, 5, 6},
    {{"counter_rotating_props", "counter_clockwise_prop", "gravity_fed_carburettor", "simple_flaps",
      "dive_bomber", "attack_plane", "turn_fighter", "energy_fighter"},
     {"Counter rotating props", "Counter clockwise prop", "Gravity fed carburettor", "Simple Flaps",
      "Dive bomber", "Attack plane", "Turn fighter", "Energy fighter"}, 6, 7},
    {{"defensive_gun", "multi_crewed", "combat_flaps", "automatic_slats", "light_armour", "heavy_armour",
      "fixed_uc", "computed_gunsight"},
     {"Defensive gun", "Multi crewed", "Combat flaps", "Automatic slats", "Light Armour", "Heavy armour",
      "Fixed U/C", "Computed gunsight"}, 4, 5},
}};

// Name and caption for each performance box; the index is the box number passed to performanceRow.
const std::array<std::array<const char *, 2>, 15> kPerformance{{
    {"stall_speed", "Stall speed"}, {"cruise_speed", "Cruise speed"}, {"corner_speed", "Corner speed"},
    {"max_speed", "Max speed"}, {"empty_weight", "Empty wt"}, {"fuel_burn_rate", "Fuel burn rate"},
    {"fuel_weight", "Wt of fuel"}, {"max_range", "Max range"}, {"view_close", "Close view"},
    {"view_medium", "Medium view"}, {"view_far", "Far view"}, {"view_line", "Line view"},
    {"view_max", "Max view"}, {"view_default_external", "Default ext view"},
    {"collision_radius", "Collision radius"},
}};

// One-byte fields at consecutive rows from kDamageFirstRow; their labels come from
// Record::rowLabel.
const std::array<const char *, 12> kDamageNames{
    "hydraulics", "pilot", "fuselage", "tail", "right_wing", "right_ailerons", "left_wing", "left_ailerons",
    "engine_1", "engine_2", "engine_3", "engine_4"};

// The captions beside the performance boxes; box 13's comes from the program.
const std::array<const char *, 15> kPerformanceCaptions{
    "Stall speed", "Cruise speed", "Corner speed", "Max speed", "Empty wt",
    "Fuel burn rate", "Wt of fuel", "Max range", "Close", "Medium",
    "Far", "Line", "Max", "", "Collision radius"};

// The index is the stored code; the count becomes every gun position field's choices, so codes
// 0..13 are accepted.
const std::array<const char *, 14> kPositionNames{
    "None", "Wing", "Nose", "Tail", "Top Turret", "Rear cabin", "Top", "Ventral Rear",
    "Ventral Front", "Ball Turret", "Left Waist", "Right waist", "Nose (flexible)", "Front Turret"};

// In the order of gunTypeCodes().
const std::array<const char *, 5> kGunTypeNames{
    "None", "30 cal/7.9 mm MG", "50cal/13mm MG", "20 mm Cannon", "30mm Cannon"};

// The index is the stored sound code; the count sets the sound fields' choices, 0..5.
const std::array<const char *, 6> kSoundNames{
    "30 cal/7.9 mm MG", "50cal/13mm MG", "20 mm Cannon", "30mm Cannon", "Heavy slow", "Heavy very slow"};

// Turns a fixed table of Latin-1 texts into a list in the same order.
template <std::size_t N>
QStringList names(const std::array<const char *, N> &texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

struct GunSoundPreset {
    int typeCode;
    int sound; // -1: choosing the type leaves the sound as it is
};
// Type codes paired with the sound each one selects. encodeGunType and soundPreset read this
// table, and gunTypeCodes lists the codes in this order.
const std::array<GunSoundPreset, 5> kGunTypes{{{0, -1}, {2, 0}, {4, 1}, {12, 2}, {24, 3}}};
constexpr int kPositionChoices = int(kPositionNames.size());
constexpr int kSoundChoices = int(kSoundNames.size());

QList<Field> buildFields()
{
    QList<Field> list;
    // The returned pointer addresses the element just appended and must be used before the next
    // add, because a later append may move the list's elements.
    const auto add = [&list](const QString &name, const QString &label, Kind kind, int row, int length) {
        list.append(Field{name, label, kind, row, length});
        return &list.last();
    };
    // plane_number is element 0; flag() and performanceBox() count from it.
    add(QStringLiteral("plane_number"), QStringLiteral("Plane number"), Kind::Byte, Record::kPlaneNumberRow, 1);
    for (int array = 0; array < Record::kFlagRowCount; ++array)
        for (int bit = 0; bit < 8; ++bit) {
            const FlagByte &flags = kFlagBytes[array];
            Field *field = add(QString::fromLatin1(flags.names[bit]), QString::fromLatin1(flags.captions[bit]),
                               Kind::Flag, Record::kFlagRow1 + array, 1);
            field->bit = bit;
            // Example: in flag row 0 the pair is bits 4 and 5, so bit 4 gets partner 5, bit 5 gets
            // partner 4, and every other bit gets -1.
            field->partnerBit = bit == flags.pairLow ? flags.pairHigh : bit == flags.pairHigh ? flags.pairLow : -1;
        }
    add(QStringLiteral("year"), QStringLiteral("Year"), Kind::Year, Record::kYearRow, 2);
    add(QStringLiteral("crew"), QStringLiteral("Crew"), Kind::Crew, Record::kCrewRow, 2);
    // Each performance field spans four rows and keeps its box number for unitText.
    for (int box = 0; box < Record::kPerformanceCount; ++box)
        add(QString::fromLatin1(kPerformance[box][0]), QString::fromLatin1(kPerformance[box][1]), Kind::Int32,
            Record::performanceRow(box), 4)->box = box;
    for (int k = 0; k < int(kDamageNames.size()); ++k)
        add(QString::fromLatin1(kDamageNames[k]), Record::rowLabel(Record::kDamageFirstRow + k), Kind::Byte,
            Record::kDamageFirstRow + k, 1);
    add(QStringLiteral("gun_group_count"), QStringLiteral("Gun groups"), Kind::Count, Record::kGunGroupCountRow, 1);
    for (int group = 1; group <= Record::kGunGroupCount; ++group) {
        const int base = Record::gunGroupBase(group);
        const QString name = QStringLiteral("gun_%1.").arg(group);
        const QString label = QStringLiteral("Gun group %1 ").arg(group);
        namespace Gun = Record::Gun;
        add(name + QStringLiteral("number"), label + QStringLiteral("number"), Kind::Count, base + Gun::kNumber, 1);
        // choices bounds the codes encode accepts to 0..choices-1.
        add(name + QStringLiteral("position"), label + QStringLiteral("position"), Kind::GunPosition, base + Gun::kPosition, 1)->choices =
            kPositionChoices;
        add(name + QStringLiteral("type"), label + QStringLiteral("type"), Kind::GunType, base + Gun::kType, 2);
        add(name + QStringLiteral("ammunition"), label + QStringLiteral("ammunition"), Kind::Ammunition, base + Gun::kAmmunition, 2);
        add(name + QStringLiteral("sound"), label + QStringLiteral("sound"), Kind::GunSound, base + Gun::kSound, 1)->choices = kSoundChoices;
        add(name + QStringLiteral("smoke"), label + QStringLiteral("smoke"), Kind::Smoke, base + Gun::kSmoke, 1);
    }
    for (int k = 0; k < 4; ++k)
        add(QStringLiteral("mb_%1").arg(k + 1), Record::rowLabel(Record::kMbFirstRow + k), Kind::Byte,
            Record::kMbFirstRow + k, 1);
    // The code field comes last in the table wherever its row lies; fieldsCodeFirst gives an order
    // with it first.
    add(QStringLiteral("code"), QStringLiteral("Code"), Kind::Code, Record::kCodeRow, Record::kCodeLength);
    return list;
}

// One single-byte field per row, named row_N; find returns one only where no named field uses that
// name.
QList<Field> buildRowFields()
{
    QList<Field> list;
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        list.append(Field{QStringLiteral("row_%1").arg(row), QStringLiteral("row %1").arg(row), Kind::Byte, row, 1});
    return list;
}

const QList<Field> &rowFields()
{
    static const QList<Field> list = buildRowFields();
    return list;
}

double value(const RowValues &rows, int row)
{
    // Rows are 1-based: rows[0] holds row 1.
    return rows[row - 1];
}

// The lowest 8 bits of a row's value rounded down.
quint8 lowByte(double v)
{
    // Example: 300.7 floors to 300 and keeps 44; -1 floors to -1, fmod gives -1, and adding 256
    // gives 255; NaN and infinities give 0.
    if (v >= 0 && v < 256) // a byte already, the common case: no division
        return quint8(v);
    if (!std::isfinite(v))
        return 0;
    double rest = std::fmod(std::floor(v), 256.0);
    if (rest < 0)
        rest += 256.0;
    return quint8(rest);
}

std::optional<int> wholeIn(const QString &text, int first, int last)
{
    const std::optional<double> number = Number::DecimalNumber(text);
    // Refuses non-numbers, fractions and values outside first..last; 7.0 passes as 7.
    if (!number || *number != std::floor(*number) || *number < first || *number > last)
        return std::nullopt;
    return int(*number);
}

std::optional<bool> truth(const QString &text)
{
    // Case and surrounding blanks are ignored, so " TRUE " reads as true; any other word gives
    // nothing.
    const QString word = text.trimmed().toLower();
    if (word == u"true" || word == u"1")
        return true;
    if (word == u"false" || word == u"0")
        return false;
    return std::nullopt;
}

Encoded refuse(const QString &text, const QString &what)
{
    return {{}, QStringLiteral("\"%1\" is not %2").arg(text, what)};
}

// The text of a row's number: a byte's from a table made once (an edit or
// an import of a whole fleet writes millions of them), any other number's
// as NumberText writes it.
QString rowText(double v)
{
    static const std::array<QString, 256> bytes = [] {
        std::array<QString, 256> all;
        for (int value = 0; value < 256; ++value)
            all[value] = QString::number(value);
        return all;
    }();
    // A whole value 0..255 takes the cached text; fractions, negatives and larger values go
    // through NumberText.
    return v >= 0 && v <= 255 && v == std::floor(v) ? bytes[std::size_t(v)] : NumberText(v);
}

Encoded encodeCode(const QString &text)
{
    // Length is counted in characters before encoding, and each character must map to exactly one
    // byte.
    if (text.size() != Record::kCodeLength)
        return {{}, QStringLiteral("\"%1\" is not four characters long").arg(text)};
    const std::optional<QByteArray> bytes = CodePage::encode(text);
    if (!bytes)
        return {{}, QStringLiteral("\"%1\" holds a character the code page cannot store").arg(text)};
    Encoded result;
    // Byte k goes to row kCodeRow + k.
    for (int k = 0; k < Record::kCodeLength; ++k)
        result.writes.append({Record::kCodeRow + k, rowText(quint8(bytes->at(k)))});
    return result;
}

Encoded encodeCrew(const QString &text, const RowValues &rows)
{
    // The box shows the 16-bit value of rows 11-12, so a value above 255 is
    // split over both rows and the record saves as it is shown.
    const std::optional<double> number = Number::DecimalNumber(text);
    const bool whole = number && *number == std::floor(*number);
    // Example: 300 is split over both rows, so wordValue reads back 300.
    if (whole && *number >= 256 && *number <= 65535)
        return {splitWord(Record::kCrewRow, *number), {}};
    // Any other text, including fractions and out-of-range values, goes into the low row as typed.
    Encoded result{{{Record::kCrewRow, text}}, {}};
    // Example: "5" over a high row holding 1 also zeroes that row; otherwise the box would read
    // 261.
    if (whole && *number >= 0 && *number <= 255 && value(rows, Record::kCrewRow + 1) != 0)
        result.writes.append({Record::kCrewRow + 1, QStringLiteral("0")});
    return result;
}

Encoded encodeGunType(const Field &field, const QString &text)
{
    const double damage = Number::LeadingNumber(text);
    Encoded result{splitWord(field.row, damage), {}};
    // Example: type 12 also writes sound 2 to the group's sound row, found from the type's row by
    // the offset between the two; type 0 writes no sound.
    for (const GunSoundPreset &type : kGunTypes)
        if (damage == type.typeCode && type.sound >= 0)
            result.writes.append({field.row - Record::Gun::kType + Record::Gun::kSound, QString::number(type.sound)});
    return result;
}

} // namespace

RowValues rowValues(const QByteArray &record)
{
    RowValues rows{};
    // A record shorter than 168 bytes leaves its missing rows at 0; each row holds its byte as
    // 0..255.
    for (int row = Record::kFirstRow; row <= Record::kLastRow && row <= record.size(); ++row)
        rows[row - 1] = quint8(record.at(row - 1));
    return rows;
}

const QList<Field> &fields()
{
    static const QList<Field> list = buildFields();
    return list;
}

const QList<const Field *> &fieldsCodeFirst()
{
    static const QList<const Field *> list = [] {
        // The code field first, then every other field in table order.
        QList<const Field *> ordered{find(u"code")};
        for (const Field &field : fields())
            if (field.kind != Kind::Code)
                ordered.append(&field);
        return ordered;
    }();
    return list;
}

bool isUncoveredRow(int row)
{
    // The complement of the named fields' coverage; rows outside 1..168 count as covered.
    static const std::array<bool, 168> uncovered = [] {
        std::array<bool, 168> rows;
        rows.fill(true);
        for (const Field &field : fields())
            for (int k = 0; k < field.length; ++k)
                rows[field.row - 1 + k] = false;
        return rows;
    }();
    return row >= Record::kFirstRow && row <= Record::kLastRow && uncovered[row - 1];
}

bool differs(const Field &field, const RowValues &before, const RowValues &after)
{
    // A flag differs only by its own bit, so a change to a neighbouring flag in the same byte does
    // not count.
    if (field.kind == Kind::Flag)
        return ((lowByte(before[field.row - 1]) ^ lowByte(after[field.row - 1])) >> field.bit) & 1;
    // Other fields compare every row they span, as exact stored values.
    for (int k = 0; k < field.length; ++k)
        if (before[field.row - 1 + k] != after[field.row - 1 + k])
            return true;
    return false;
}

QList<const Field *> differingFields(const RowValues &before, const RowValues &after)
{
    QList<const Field *> differing;
    // Equal rows return at once without visiting any field.
    if (before == after)
        return differing;
    for (const Field &field : fields())
        if (differs(field, before, after))
            differing.append(&field);
    // Named fields come first in table order, then uncovered rows in row order; the list is not
    // sorted further.
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        if (isUncoveredRow(row) && before[row - 1] != after[row - 1])
            differing.append(&rowFields()[row - 1]);
    return differing;
}

// Returns null for an unknown name.
const Field *find(QStringView name)
{
    // Every name, the rows' included, hashed once: CSV headers, JSON
    // records and queries look names up per cell and per key.
    static const QHash<QStringView, const Field *> byName = [] {
        QHash<QStringView, const Field *> names;
        // Keys are views of the static fields' names. Named fields are inserted first, so a row
        // field never replaces a name they use.
        for (const Field &field : fields())
            names.insert(field.name, &field);
        for (const Field &field : rowFields())
            if (!names.contains(field.name))
                names.insert(field.name, &field);
        return names;
    }();
    return byName.value(name, nullptr);
}

const Field &flag(int array, int bit)
{
    // Index 1 skips plane_number, then each flag row takes 8 entries; bit must be 0..7.
    return fields()[1 + 8 * array + bit];
}

const Field &performanceBox(int box)
{
    // 1 for plane_number, 32 for the flags, 2 for year and crew, then the boxes in order; a field
    // added before them shifts this index.
    return fields()[1 + 32 + 2 + box];
}

quint8 byteValue(const RowValues &rows, int row)
{
    return lowByte(value(rows, row));
}

double wordValue(const RowValues &rows, int lowRow)
{
    // Example: low row 44 and high row 1 give 300; the rows are not cut to bytes here.
    return value(rows, lowRow + 1) * 256 + value(rows, lowRow);
}

qint32 int32Value(const RowValues &rows, int firstRow)
{
    std::array<quint8, 4> bytes{};
    // Each row is cut to a byte first, so an out-of-range value contributes only its low 8 bits.
    for (int k = 0; k < 4; ++k)
        bytes[k] = lowByte(value(rows, firstRow + k));
    return Number::Int32FromBytes(bytes);
}

QString codeText(const RowValues &rows)
{
    QString text;
    for (int k = 0; k < Record::kCodeLength; ++k)
        text += CodePage::charFromByte(lowByte(value(rows, Record::kCodeRow + k)));
    return text;
}

QList<RowWrite> splitWord(int lowRow, double v)
{
    const Number::Split16 split = Number::SplitWord(v);
    // Both halves go through rowText, so whole byte values use the cached texts.
    return {{lowRow, rowText(split.low)}, {lowRow + 1, rowText(split.high)}};
}

QList<RowWrite> int32Writes(int firstRow, qint32 v)
{
    const std::array<quint8, 4> bytes = Number::Int32Bytes(v);
    QList<RowWrite> writes;
    writes.reserve(4);
    for (int k = 0; k < 4; ++k)
        writes.append({firstRow + k, rowText(bytes[k])});
    return writes;
}

quint8 withFlag(quint8 byte, const Field &flag, bool on)
{
    // Clearing touches only this bit; setting also clears the exclusive partner, if there is one.
    if (!on)
        return quint8(byte & ~(1 << flag.bit));
    byte |= quint8(1 << flag.bit);
    if (flag.partnerBit >= 0)
        byte &= quint8(~(1 << flag.partnerBit));
    return byte;
}

quint8 normalisedFlags(int array, quint8 byte)
{
    const FlagByte &flags = kFlagBytes[array];
    const int pair = (1 << flags.pairLow) | (1 << flags.pairHigh);
    // Example: in flag row 0, a byte 0x30 holds both pair bits and becomes 0x10; a byte with one
    // pair bit or none is unchanged.
    return (byte & pair) == pair ? quint8(byte & ~(1 << flags.pairHigh)) : byte;
}

QList<RowWrite> loadWrites(const RowValues &rows)
{
    QList<RowWrite> writes;
    for (int array = 0; array < Record::kFlagRowCount; ++array) {
        const int row = Record::kFlagRow1 + array;
        // Only rows whose byte breaks the pair rule get a write.
        const quint8 byte = lowByte(value(rows, row));
        if (normalisedFlags(array, byte) != byte)
            writes.append({row, NumberText(normalisedFlags(array, byte))});
    }
    // The crew box shows the 16-bit value with a blank before it, and its
    // text goes back into the rows as typed.
    static const Field &crew = *find(u"crew");
    // The crew always gets writes, rebuilt from its 16-bit value through encode as if the box's
    // text were typed back.
    writes += encode(crew, Number::SignedNumberText(wordValue(rows, crew.row)), rows).writes;
    return writes;
}

QString performanceCaption(int box)
{
    return QString::fromLatin1(kPerformanceCaptions[box]);
}

const QStringList &positionNames()
{
    static const QStringList list = names(kPositionNames);
    return list;
}

const QStringList &gunTypeNames()
{
    static const QStringList list = names(kGunTypeNames);
    return list;
}

const QStringList &soundNames()
{
    static const QStringList list = names(kSoundNames);
    return list;
}

int soundPreset(int typeCode)
{
    // A type code not in the table gives -1, the same as type 0, so the sound is left as it is.
    for (const GunSoundPreset &type : kGunTypes)
        if (type.typeCode == typeCode)
            return type.sound;
    return -1;
}

const std::array<int, 5> &gunTypeCodes()
{
    static const std::array<int, 5> codes = [] {
        std::array<int, 5> all{};
        for (std::size_t k = 0; k < kGunTypes.size(); ++k)
            all[k] = kGunTypes[k].typeCode;
        return all;
    }();
    return codes;
}

bool isSet(const Field &flag, const RowValues &rows)
{
    // Tests the bit in the row's low byte, so values outside 0..255 are cut first.
    return (lowByte(value(rows, flag.row)) >> flag.bit) & 1;
}

double decodedNumber(const Field &field, const RowValues &rows)
{
    switch (field.kind) {
    case Kind::Flag:
        return isSet(field, rows) ? 1 : 0;
    case Kind::Year:
    case Kind::Crew:
    case Kind::GunType:
        // Two-row values read as high * 256 + low.
        return wordValue(rows, field.row);
    case Kind::Int32:
        return int32Value(rows, field.row);
    case Kind::Code:
        // The code has no number; decode gives its text instead.
        return 0;
    case Kind::Ammunition:
        // The high row is floored, multiplied by 256 and added to the low row, and the sum is
        // floored again.
        return Number::Floor(Number::Floor(value(rows, field.row + 1)) * 256 + value(rows, field.row));
    default:
        return value(rows, field.row);
    }
}

QString decode(const Field &field, const RowValues &rows)
{
    switch (field.kind) {
    case Kind::Flag:
        return isSet(field, rows) ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Code:
        return codeText(rows);
    default:
        return NumberText(decodedNumber(field, rows));
    }
}

QString unitText(const Field &field, const RowValues &rows)
{
    if (field.kind != Kind::Int32)
        return {};
    return UnitText::forBox(field.box, int32Value(rows, field.row));
}

Encoded encode(const Field &field, const QString &text, const RowValues &rows)
{
    switch (field.kind) {
    case Kind::Byte:
        if (!wholeIn(text, 0, 255))
            return refuse(text, QStringLiteral("a whole number from 0 to 255"));
        // Once it passes the range check, the text is stored as given.
        return {{{field.row, text}}, {}};
    case Kind::Flag: {
        const std::optional<bool> on = truth(text);
        if (!on)
            return refuse(text, QStringLiteral("true or false"));
        // Starts from the row's current byte so the other seven flags stay; setting may clear the
        // partner.
        return {{{field.row, rowText(withFlag(lowByte(value(rows, field.row)), field, *on))}}, {}};
    }
    case Kind::Year:
        // Takes the text's leading number with no range check.
        return {splitWord(field.row, Number::LeadingNumber(text)), {}};
    case Kind::Crew:
        return encodeCrew(text, rows);
    case Kind::Int32: {
        const std::optional<qint32> number = Number::Int32Value(text);
        if (!number)
            return refuse(text, QStringLiteral("a whole number from -2147483648 to 2147483647"));
        return {int32Writes(field.row, *number), {}};
    }
    case Kind::Code:
        return encodeCode(text);
    case Kind::Count:
        // Takes the text's leading number with no range check.
        return {{{field.row, rowText(Number::LeadingNumber(text))}}, {}};
    case Kind::GunPosition:
    case Kind::GunSound: {
        const std::optional<int> code = wholeIn(text, 0, field.choices - 1);
        if (!code)
            return refuse(text, QStringLiteral("a code from 0 to %1").arg(field.choices - 1));
        return {{{field.row, QString::number(*code)}}, {}};
    }
    case Kind::GunType:
        return encodeGunType(field, text);
    case Kind::Ammunition:
        if (text.isEmpty())
            return refuse(text, QStringLiteral("a number"));
        // Empty text is refused; otherwise the leading number is floored and split over two rows.
        return {splitWord(field.row, Number::Floor(Number::LeadingNumber(text))), {}};
    case Kind::Smoke: {
        const std::optional<bool> on = truth(text);
        if (!on)
            return refuse(text, QStringLiteral("0 or 1"));
        // Smoke accepts the same four words as a flag and stores 1 or 0.
        return {{{field.row, *on ? QStringLiteral("1") : QStringLiteral("0")}}, {}};
    }
    }
    // Reached only by a kind that no case handles.
    return refuse(text, QStringLiteral("a value"));
}

QString valueRefusal(const Field &field, const QString &text)
{
    // Checks only the shape: whether the text parses, and for Byte and Int32 whether it is whole;
    // ranges are left to encode.
    if (field.kind == Kind::Flag || field.kind == Kind::Code || field.kind == Kind::Smoke)
        return {}; // encode refuses what is not one of their words
    const std::optional<double> number = Number::DecimalNumber(text);
    if (!number)
        return QStringLiteral("%1 takes a number, and \"%2\" is none").arg(field.name, text);
    if ((field.kind == Kind::Byte || field.kind == Kind::Int32) && *number != Number::Floor(*number))
        return QStringLiteral("%1 takes a whole number, and %2 is none").arg(field.name, text.trimmed());
    return {};
}

namespace {

// What a stored value of a numeric field must be.
QString storedRange(const Field &field)
{
    if (field.kind == Kind::Int32)
        return QStringLiteral("a whole number from -2147483648 to 2147483647");
    // Two-row fields hold 16 bits, one-row fields 8.
    return QStringLiteral("a whole number from 0 to %1").arg(field.length == 2 ? 65535 : 255);
}

} // namespace

Encoded encodeStoredNumber(const Field &field, double value)
{
    const bool int32 = field.kind == Kind::Int32;
    const double first = int32 ? -2147483648.0 : 0, last = int32 ? 2147483647.0 : field.length == 2 ? 65535 : 255;
    // Example: 256 for a one-row field, or 1.5 for any field, is refused with storedRange's
    // wording.
    if (value != std::floor(value) || value < first || value > last)
        return refuse(NumberText(value), storedRange(field));
    // One row holds a byte, two rows a 16-bit value, four a 32-bit one, lowest byte first.
    if (int32)
        return {int32Writes(field.row, qint32(value)), {}};
    if (field.length == 2)
        return {splitWord(field.row, value), {}};
    return {{{field.row, rowText(value)}}, {}};
}

Encoded encodeStored(const Field &field, const QString &value, const RowValues &rows)
{
    switch (field.kind) {
    case Kind::Flag: {
        const std::optional<bool> on = truth(value);
        if (!on)
            return refuse(value, QStringLiteral("true or false"));
        const quint8 byte = lowByte(FieldTable::value(rows, field.row));
        const quint8 bit = quint8(1 << field.bit);
        // Unlike encode, only this bit changes and the partner flag stays as stored, so a patch
        // reproduces the bytes exactly. Example: setting bit 5 in flag row 0 over a byte 0x10
        // gives 0x30 here, where encode gives 0x20.
        return {{{field.row, rowText(*on ? quint8(byte | bit) : quint8(byte & ~bit))}}, {}};
    }
    case Kind::Code:
        return encodeCode(value);
    default:
        break;
    }
    // The refusal quotes the text as given.
    const std::optional<double> number = Number::DecimalNumber(value);
    const Encoded encoded = number ? encodeStoredNumber(field, *number) : Encoded{};
    if (!number || !encoded.ok())
        return refuse(value, storedRange(field));
    return encoded;
}

} // namespace FieldTable
