#pragma once
// The single-byte code page of plane-code characters: Windows-1252.
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace CodePage {

// The character a byte stands for. Bytes 0x80-0x9F map as Windows does;
// the five bytes Windows leaves undefined map to the same code point.
QChar charFromByte(quint8 byte);

// The byte that stores a character; nothing when the code page has none.
std::optional<quint8> byteFromChar(QChar c);

// Decode / encode a whole text; encode fails if any character is missing.
QString decode(QByteArrayView bytes);
std::optional<QByteArray> encode(const QString &text);

} // namespace CodePage
