#pragma once
// Every typed field of the record once: its name, its rows, and a pair of
// conversions. decode turns the rows' working values into the value an
// editor shows; encode turns a text typed into that editor into the rows'
// new working texts, or refuses it with the reason. The window's editors
// and the command-line tool both go through this table, so a value means
// the same bytes wherever it is typed.
#include <QList>
#include <QStringList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <array>

namespace FieldTable {

enum class Kind {
    Byte,        // one row, a whole number 0..255 (plane number, damage bytes, MB 1-4, any row)
    Flag,        // one bit of a flag byte; an exclusive pair keeps at most one bit set
    Year,        // 16 bits over two rows: any number, split as Floor(v / 256) and the rest
    Crew,        // rows 11-12; a whole number up to 65535 fills both rows
    Int32,       // four rows, a whole 32-bit two's complement value, lowest byte first
    Code,        // four code characters in the code page
    Count,       // one row, the leading number of the text (gun groups, guns in a group)
    GunPosition, // a position button's code
    GunType,     // the 16-bit damage value; a gun type's code also presets the sound
    Ammunition,  // 16 bits from the leading number, rounded down
    GunSound,    // a sound button's code
    Smoke,       // 0 or 1
};

struct Field {
    QString name;        // "max_speed", "gun_2.type", "row_75": the command-line and JSON name
    QString label;       // how the window names it: "Max speed", "Fighter", "row 75"
    Kind kind;
    int row;             // first row (1..168)
    int length;          // rows from row on
    int bit = -1;        // Flag: the bit of the byte at row
    int partnerBit = -1; // Flag: the other bit of its exclusive pair, or -1
    int box = -1;        // Int32: the performance box (its unit text)
    int choices = 0;     // GunPosition, GunSound: codes 0..choices - 1
};

// The working values of rows 1..168 as numbers (index row - 1).
using RowValues = std::array<double, 168>;
RowValues rowValues(const QByteArray &record);

// One new working text for a row.
struct RowWrite {
    int row;
    QString text;
};
struct Encoded {
    QList<RowWrite> writes;
    QString refusal; // why the text makes no value; empty when it does
    bool ok() const { return refusal.isEmpty(); }
};

// Every typed field, in record order (the row_N names are not listed).
const QList<Field> &fields();
// The same fields with the plane code first, as a table of the fleet shows them.
const QList<const Field *> &fieldsCodeFirst();
// A field by name, row_1 .. row_168 included; nullptr when there is none.
const Field *find(QStringView name);
// The flag field of a flag byte's bit (array 0..3 is rows 5..8).
const Field &flag(int array, int bit);
// The field of performance box 0..14.
const Field &performanceBox(int box);

// The fields whose stored value differs between two records, in record
// order: every typed field (a flag by its own bit), then every row no field
// covers as its row_N field. Records that are equal cost one comparison.
QList<const Field *> differingFields(const RowValues &before, const RowValues &after);
// Whether one field's stored value differs between two records (a flag by its own bit).
bool differs(const Field &field, const RowValues &before, const RowValues &after);
// Whether no field covers the row (row_2, the spare rows of the gun groups...).
bool isUncoveredRow(int row);

// Whether a flag's bit is set.
bool isSet(const Field &flag, const RowValues &rows);

// The value as the field's editor shows it.
QString decode(const Field &field, const RowValues &rows);
// The number decode() writes, for every kind but the code (1 or 0 for a flag).
double decodedNumber(const Field &field, const RowValues &rows);
// The unit text shown beside it; a null text for fields without one.
QString unitText(const Field &field, const RowValues &rows);
// The new working texts of the rows when text is typed into the field's editor.
Encoded encode(const Field &field, const QString &text, const RowValues &rows);

// Why a value given whole (a command-line value, a table cell, a CSV cell)
// is no value of the field, before it is encoded: a numeric field takes a
// decimal number, one whose bytes hold a whole number a whole number. The
// window's boxes read "abc" or an empty box as 0; a value given whole does
// not. Empty when the text may be encoded.
QString valueRefusal(const Field &field, const QString &text);

// The field's rows holding a stored value as decode() gives it ("34800",
// "true", "109E"): only the field's own rows change, with no cascade (a
// flag's partner and a gun's sound stay), and a value that does not fit
// the field's bytes is refused. Imports and patches write through it.
Encoded encodeStored(const Field &field, const QString &value, const RowValues &rows);
// The same for a number of a field that is neither a flag nor the code: the
// path of a value that is a number already (a JSON number), with no text.
Encoded encodeStoredNumber(const Field &field, double value);

// Pieces of the conversions the editors use one at a time.
quint8 byteValue(const RowValues &rows, int row);             // a row's lowest 8 bits, as a flag byte reads it
double wordValue(const RowValues &rows, int lowRow);          // high * 256 + low
qint32 int32Value(const RowValues &rows, int firstRow);       // lowest 8 bits of each row
QString codeText(const RowValues &rows);                      // rows 165..168 as characters
QList<RowWrite> splitWord(int lowRow, double value);          // Floor(v / 256) and the rest
QList<RowWrite> int32Writes(int firstRow, qint32 value);
// A flag byte after its bit is set or cleared: setting one bit of a pair clears the other.
quint8 withFlag(quint8 byte, const Field &flag, bool on);
// A flag byte as a record load leaves it: of a pair that is both set, the higher bit goes.
quint8 normalisedFlags(int array, quint8 byte);
// What a record load leaves in the working rows beyond the bytes read: each
// flag byte normalised, and the crew row holding the crew as its box shows it.
QList<RowWrite> loadWrites(const RowValues &rows);
// The sound a gun type's code presets, or -1 when choosing it leaves the sound alone.
int soundPreset(int typeCode);
// The gun types' codes, in button order.
const std::array<int, 5> &gunTypeCodes();

// What the editors show for the fields: the caption beside performance box
// 0..14 (box 13's differs between the programs and comes from them), and the
// names of the choices (positions and sounds by code, types in button order).
QString performanceCaption(int box);
const QStringList &positionNames();
const QStringList &gunTypeNames();
const QStringList &soundNames();

} // namespace FieldTable
