/*
 * Maps bytes of the single-byte code page to Qt characters and back. Bytes 0x80..0x9F go through
 * the kHighControls table, and every other byte stands for the character of the same number.
 * decode and encode apply this to whole texts.
 */
#include "record/CodePage.h"

#include <QByteArray>

#include <array>

namespace CodePage {
namespace {

// Windows-1252 for 0x80..0x9F; every other byte is its Latin-1 code point.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QChar charFromByte(quint8 byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(kHighControls[byte - 0x80]);
    return QChar(byte);
}

std::optional<quint8> byteFromChar(QChar c)
{
    const char16_t code = c.unicode();
    // The direct ranges are tried first; only characters in 0x80..0x9F or above 0xFF reach the
    // linear search over the 32 entries.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return quint8(code);
    for (int i = 0; i < int(kHighControls.size()); ++i)
        if (kHighControls[i] == code)
            return quint8(0x80 + i);
    return std::nullopt;
}

QString decode(QByteArrayView bytes)
{
    // One character per byte, so the text has exactly as many characters as there are bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char byte : bytes)
        *out++ = charFromByte(quint8(byte));
    return text;
}

std::optional<QByteArray> encode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        const std::optional<quint8> byte = byteFromChar(c);
        // Fails on the first character with no byte and returns nothing rather than a partial
        // encoding.
        if (!byte)
            return std::nullopt;
        bytes.append(char(*byte));
    }
    return bytes;
}

} // namespace CodePage
