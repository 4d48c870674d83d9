#pragma once
// The number texts: every caption and every byte the editors write goes
// through these functions, so they are pure and tested on their own.
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace Number {

// The number at the start of a text: sign, digits, one decimal point, an
// E or D exponent, or &H / &O with hexadecimal / octal digits. Blanks, tabs
// and line feeds are skipped wherever they stand. 0 when no digit comes first.
double LeadingNumber(const QString &text);

// Decimal text of a number: up to 15 significant digits, no trailing zeros,
// no decimal point for whole values, no leading blank.
QString NumberText(double value);

// NumberText with one leading blank when the number is not negative.
QString SignedNumberText(double value);

double Floor(double value);

// Nearest whole number; an exact half goes to the even neighbour.
double RoundHalfEven(double value);

// The whole text read as one decimal number (blanks and tabs around it
// allowed); nothing when it is not one.
std::optional<double> DecimalNumber(const QString &text);

// A grid cell's text as the byte a save writes: DecimalNumber rounded half
// to even, 0..255; nothing when the text does not make a byte.
std::optional<quint8> ByteValue(const QString &text);

// The whole text as a signed 32-bit value (rounded half to even);
// nothing when it is not a decimal number or lies outside the 32-bit range.
std::optional<qint32> Int32Value(const QString &text);

// A 16-bit split: high = Floor(v / 256), low = v - 256 * high.
struct Split16 {
    double low;
    double high;
};
Split16 SplitWord(double value);

// Four bytes of a 32-bit two's complement value, lowest first, and back.
std::array<quint8, 4> Int32Bytes(qint32 value);
qint32 Int32FromBytes(const std::array<quint8, 4> &bytes);

} // namespace Number
