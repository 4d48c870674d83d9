#include "fleet/ByteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ByteFile {
namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

std::optional<QByteArray> read(const QString &path, qint64 offset, qint64 length, QString *error)
{
    // Opening a named pipe or a device would wait for data that may never
    // come: only a regular file holds a record.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("\"%1\" is not a file.").arg(shown(path));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("\"%1\" cannot be read: %2.").arg(shown(path), file.errorString());
        return std::nullopt;
    }
    if (file.size() < offset + length) {
        *error = QStringLiteral("\"%1\" is too short: it holds %2 bytes, but the record needs "
                                "bytes %3 to %4.")
                     .arg(shown(path))
                     .arg(file.size())
                     .arg(offset)
                     .arg(offset + length - 1);
        return std::nullopt;
    }
    if (!file.seek(offset)) {
        *error = QStringLiteral("\"%1\" cannot be read at byte %2.").arg(shown(path)).arg(offset);
        return std::nullopt;
    }
    QByteArray bytes = file.read(length);
    if (bytes.size() != length) {
        *error = QStringLiteral("\"%1\" could not be read in full: %2.").arg(shown(path), file.errorString());
        return std::nullopt;
    }
    return bytes;
}

QString write(const QString &path, qint64 offset, const QByteArray &bytes, Create create)
{
    QFile file(path);
    QIODevice::OpenMode mode = QIODevice::ReadWrite;
    if (create == Create::No)
        mode |= QIODevice::ExistingOnly;
    if (!file.open(mode)) {
        if (create == Create::No && !QFileInfo::exists(path))
            return QStringLiteral("\"%1\" no longer exists.").arg(shown(path));
        return QStringLiteral("\"%1\" cannot be opened for writing: %2.").arg(shown(path), file.errorString());
    }
    // An in-place save writes inside the file as it was read; a file that
    // has become shorter since is not padded out with a record in the void.
    if (create == Create::No && file.size() < offset + bytes.size())
        return QStringLiteral("\"%1\" has become shorter (%2 bytes) since the record was read from it.")
            .arg(shown(path))
            .arg(file.size());
    if (!file.seek(offset) || file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        return QStringLiteral("Writing \"%1\" failed: %2.").arg(shown(path), reason);
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Writing \"%1\" failed: %2.").arg(shown(path), file.errorString());
    return {};
}

} // namespace ByteFile
