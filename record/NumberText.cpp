/*
 * Converts between texts and numbers for the record editors. LeadingNumber forgivingly reads the
 * number a text starts with, including the &H and &O forms, while DecimalNumber reads a whole text
 * strictly and the byte and 32-bit readers build on it. NumberText writes up to 15 significant
 * digits, and further helpers split 16-bit and 32-bit values into bytes. The strict readers share
 * RoundHalfEven, and the lenient path never returns NaN or infinity. No function keeps any state.
 */
#include "record/NumberText.h"


#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Number {
namespace {

// Only space, tab and line feed are dropped; a carriage return stays and ends the number.
bool isSkipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDecimalDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Letters count in either case; a digit not below base gives -1, so "9" ends an octal run.
int digitValue(QChar c, int base)
{
    int value = -1;
    if (isDecimalDigit(c))
        value = c.unicode() - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c.unicode() - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c.unicode() - u'A' + 10;
    return value < base ? value : -1;
}

double finiteOrClamped(double value)
{
    if (std::isnan(value))
        return 0.0;
    if (std::isinf(value))
        return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

// Reads until the first digit invalid for base: "&H1G" gives 1, and no digit at all gives 0. A run
// long enough to overflow becomes DBL_MAX.
double radixNumber(const QString &text, int start, int base)
{
    double value = 0.0;
    for (int i = start; i < text.size(); ++i) {
        const int digit = digitValue(text.at(i), base);
        if (digit < 0)
            break;
        value = value * base + digit;
    }
    return finiteOrClamped(value);
}

} // namespace

// Blanks are removed before anything is read, so "1 2" reads as 12.
double LeadingNumber(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if (!isSkipped(c))
            kept.append(c);

    // A lone "&" falls through to the decimal scan and gives 0; "&X5" gives 0 here.
    if (kept.startsWith(u'&') && kept.size() > 1) {
        const QChar radix = kept.at(1).toUpper();
        if (radix == u'H')
            return radixNumber(kept, 2, 16);
        if (radix == u'O')
            return radixNumber(kept, 2, 8);
        return 0.0;
    }

    // Copy the longest prefix that reads as a decimal number into plain ASCII.
    std::string number;
    int i = 0;
    if (i < kept.size() && (kept.at(i) == u'+' || kept.at(i) == u'-'))
        number += char(kept.at(i++).unicode());
    int digits = 0;
    while (i < kept.size() && isDecimalDigit(kept.at(i))) {
        number += char(kept.at(i++).unicode());
        ++digits;
    }
    if (i < kept.size() && kept.at(i) == u'.') {
        number += '.';
        ++i;
        while (i < kept.size() && isDecimalDigit(kept.at(i))) {
            number += char(kept.at(i++).unicode());
            ++digits;
        }
    }
    // A sign or point with no digit, as "-." or "+", gives 0.
    if (digits == 0)
        return 0.0;
    // A D exponent is passed to strtod as e. An exponent letter with no digits is dropped, so
    // "1.5E" reads 1.5 and "2e+" reads 2.
    if (i < kept.size() && QStringLiteral("EeDd").contains(kept.at(i))) {
        std::string exponent = "e";
        int j = i + 1;
        if (j < kept.size() && (kept.at(j) == u'+' || kept.at(j) == u'-'))
            exponent += char(kept.at(j++).unicode());
        bool any = false;
        while (j < kept.size() && isDecimalDigit(kept.at(j))) {
            exponent += char(kept.at(j++).unicode());
            any = true;
        }
        if (any)
            number += exponent;
    }
    // An exponent too large, as "1e999", overflows strtod and is clamped to DBL_MAX.
    return finiteOrClamped(std::strtod(number.c_str(), nullptr));
}

QString NumberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0
    // A whole number of up to 15 digits is what %.15G writes too, without the formatting.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    char buffer[64];
    // %.15G drops trailing zeros and uses a capital E exponent for very small values: 0.1 gives
    // "0.1", 1e-5 gives "1E-05".
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return QString::fromLatin1(buffer);
}

QString SignedNumberText(double value)
{
    const QString text = NumberText(value);
    // 5 gives " 5" and -5 gives "-5"; NaN also gets the blank.
    return text.startsWith(u'-') ? text : u' ' + text;
}

double Floor(double value)
{
    return std::floor(value);
}

// The fraction after floor lies in 0..1 even for negatives: -2.5 has whole -3 and fraction 0.5,
// and -3 is odd, so the result is -2. Likewise 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double value)
{
    const double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction < 0.5)
        return whole;
    if (fraction > 0.5)
        return whole + 1.0;
    return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
}

std::optional<double> DecimalNumber(const QString &text)
{
    // Blanks, a sign, digits with at most one point (a digit on either
    // side), an exponent, blanks: scanned by hand, since every grid row
    // goes through here on each save and each change mark.
    const qsizetype end = text.size();
    qsizetype at = 0;
    // Only space and tab are blanks here; a line feed refuses the text, unlike in LeadingNumber.
    const auto isBlank = [&text](qsizetype i) { return text.at(i) == u' ' || text.at(i) == u'\t'; };
    // Advances i past a run of digits and returns how many it passed.
    const auto digits = [&text, end](qsizetype &i) {
        const qsizetype start = i;
        while (i < end && text.at(i) >= u'0' && text.at(i) <= u'9')
            ++i;
        return i - start;
    };
    while (at < end && isBlank(at))
        ++at;
    if (at < end && (text.at(at) == u'+' || text.at(at) == u'-'))
        ++at;
    qsizetype mantissa = digits(at);
    if (at < end && text.at(at) == u'.') {
        ++at;
        mantissa += digits(at);
    }
    // "", "-" and "." are refused, while "5." and ".5" are accepted.
    if (mantissa == 0)
        return std::nullopt;
    if (at < end && (text.at(at) == u'e' || text.at(at) == u'E')) {
        ++at;
        if (at < end && (text.at(at) == u'+' || text.at(at) == u'-'))
            ++at;
        // An exponent letter must be followed by digits: "1e" is refused.
        if (digits(at) == 0)
            return std::nullopt;
    }
    while (at < end && isBlank(at))
        ++at;
    // Any leftover, such as a second point, a letter or "&H10", refuses the whole text.
    if (at != end)
        return std::nullopt;
    // The scan has allowed only ASCII, so toLatin1 loses nothing. An overflowing exponent gives
    // infinity, which is refused.
    const double value = std::strtod(text.trimmed().toLatin1().constData(), nullptr);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<quint8> ByteValue(const QString &text)
{
    // Most rows hold a byte's own text ("0" .. "255"): read without a parse,
    // since a save of a whole fleet converts millions of them.
    if (!text.isEmpty() && text.size() <= 3) {
        int value = 0;
        bool digits = true;
        for (const QChar c : text) {
            digits = digits && c >= u'0' && c <= u'9';
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return value <= 255 ? std::optional<quint8>(quint8(value)) : std::nullopt;
    }
    const std::optional<double> number = DecimalNumber(text);
    if (!number)
        return std::nullopt;
    // "254.5" rounds to 254; "255.5" rounds to 256 and is refused.
    const double rounded = RoundHalfEven(*number);
    if (rounded < 0.0 || rounded > 255.0)
        return std::nullopt;
    return quint8(rounded);
}

std::optional<qint32> Int32Value(const QString &text)
{
    const std::optional<double> number = DecimalNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = RoundHalfEven(*number);
    // "2147483647.5" rounds to 2147483648, one past the range, and is refused.
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        return std::nullopt;
    return qint32(rounded);
}

Split16 SplitWord(double value)
{
    // 1000 gives high 3 and low 232; -1 gives high -1 and low 255. A fraction stays in low: 300.5
    // gives high 1 and low 44.5.
    const double high = Floor(value / 256.0);
    return {value - 256.0 * high, high};
}

std::array<quint8, 4> Int32Bytes(qint32 value)
{
    // The unsigned bits are the two's complement form, so -2 gives bytes FE FF FF FF.
    const quint32 bits = quint32(value);
    return {quint8(bits), quint8(bits >> 8), quint8(bits >> 16), quint8(bits >> 24)};
}

qint32 Int32FromBytes(const std::array<quint8, 4> &bytes)
{
    const quint32 bits = quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16
        | quint32(bytes[3]) << 24;
    return qint32(bits);
}

} // namespace Number
