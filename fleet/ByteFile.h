#pragma once
// Positioned reads and writes of raw bytes. Each call opens the file, does
// its work and closes it again; nothing is held open between user actions.
#include <QByteArray>
#include <QString>

#include <optional>

namespace ByteFile {

// length bytes from offset; nothing (and a message in *error) when the file
// cannot be read or ends before offset + length.
std::optional<QByteArray> read(const QString &path, qint64 offset, qint64 length, QString *error);

enum class Create { No, Yes };

// Writes bytes at offset without truncating: every other byte of the file
// keeps its value. The bytes go out in one positioned write, which is then
// checked. Returns an empty text on success, else what went wrong.
QString write(const QString &path, qint64 offset, const QByteArray &bytes, Create create);

} // namespace ByteFile
