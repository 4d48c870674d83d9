#pragma once
// Positioned reads and writes of raw bytes, and whole-file writes. Each call
// opens the file, does its work and closes it again; nothing is held open
// between user actions. Every message names the operating system's cause.
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QFile;
class QFileDevice;
class QIODevice;

namespace ByteFile {

// Why a file is refused before it is opened: it is missing, or it is no
// regular file (a named pipe or a device would never end, or never answer).
// Links are followed. Empty when the path is a regular file.
QString notRegularFile(const QString &path);

// Opens file (named already) for reading, refusing first what is no regular
// file; false and a message in *error, naming the file and the cause.
bool openToRead(QFile &file, QString *error);

// length bytes from offset; nothing (and a message in *error) when the file
// cannot be read or ends before offset + length.
std::optional<QByteArray> read(const QString &path, qint64 offset, qint64 length, QString *error);

// A stretch of a file: length bytes from offset.
struct Span {
    qint64 offset;
    qint64 length;
};

// The bytes of each span that an in-place write would replace, read through
// one descriptor opened for writing: a file that is gone, special, not
// writable or too short is refused here, as writePieces refuses it, before
// anything else (a backup) is done. Nothing and why otherwise.
std::optional<QList<QByteArray>> readForWrite(const QString &path, const QList<Span> &spans, QString *error);

// Bytes an in-place write puts at offset, and the bytes it expects to find
// there (empty: whatever is there).
struct Piece {
    qint64 offset;
    QByteArray bytes;
    QByteArray expected;
};

// Writes every piece inside an existing file, through one descriptor,
// without changing its length or any other byte, then syncs it to disk.
// Right before the first byte goes out, every piece's bytes are compared
// with what it expects: when one differs nothing is written and its index
// comes back in *changed. A write or sync that fails puts back every piece
// that went out. Returns an empty text on success, else what happened,
// including whether the file is as it was.
QString writePieces(const QString &path, const QList<Piece> &pieces, int *changed = nullptr);

// Writes a whole file that appears complete or not at all: produce writes
// the content into the device; a file it replaces keeps its old content
// when anything fails. Returns an empty text on success.
QString writeWhole(const QString &path, const std::function<QString(QIODevice &)> &produce);

// The reason a file operation failed, with the system's words for it.
QString reason(const QFileDevice &file);

// A path as the user knows it.
QString shown(const QString &path);

} // namespace ByteFile
