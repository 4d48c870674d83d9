/*
 * Copies a file to NAME.bak before a save. make() applies the policy and clears a link at the
 * target, then copyWhole() streams the file through ByteFile::writeWhole. A set of canonical paths
 * shared by every call records which files this run has already backed up.
 */
#include "files/Backup.h"

#include "files/ByteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace Backup {
namespace {

// The files backed up in this run, by their canonical path.
QSet<QString> &backedUpThisRun()
{
    // A function-local static, so the set lasts for the whole run.
    static QSet<QString> files;
    return files;
}

QString copyWhole(const QString &from, const QString &to)
{
    QFile source(from);
    if (QString error; !ByteFile::openToRead(source, &error))
        return error;
    return ByteFile::writeWhole(to, [&source, &to](QIODevice &target) {
        // In pieces, so even a large file is never held in memory at once.
        constexpr qint64 kPiece = 1 << 20;
        while (!source.atEnd()) {
            const QByteArray piece = source.read(kPiece);
            // An empty piece together with a device error ends the copy with a read error.
            if (piece.isEmpty() && source.error() != QFileDevice::NoError)
                return QStringLiteral("\"%1\" cannot be read: %2.").arg(ByteFile::shown(source.fileName()),
                                                                        ByteFile::reason(source));
            // A short write counts as a failure.
            if (target.write(piece) != piece.size())
                return QStringLiteral("Writing \"%1\" failed: %2.").arg(ByteFile::shown(to), target.errorString());
        }
        return QString();
    });
}

} // namespace

QString pathFor(const QString &path)
{
    return path + QStringLiteral(".bak");
}

QString make(const QString &path, Policy policy)
{
    const QFileInfo info(path);
    // A missing path, or one that is not a regular file, needs no backup, so the result is empty.
    if (policy == Policy::Skip || !info.isFile())
        return {};
    // Canonical, so two spellings of one file share a single entry.
    const QString key = info.canonicalFilePath();
    const QString target = pathFor(path);
    if (policy == Policy::FirstInRun && backedUpThisRun().contains(key))
        return {};
    const QFileInfo existing(target);
    if (existing.isSymLink()) {
        // Writing through it would overwrite (or create) whatever it points to.
        if (!QFile::remove(target))
            return QStringLiteral("\"%1\" is a link and cannot be removed to make room for the backup")
                .arg(ByteFile::shown(target));
    } else if (existing.isDir()) {
        return QStringLiteral("\"%1\" is a folder; move it away to make room for the backup")
            .arg(ByteFile::shown(target));
    } else if (policy == Policy::KeepExisting && existing.exists()) {
        return {};
    }
    QString error = copyWhole(path, target);
    // Only a successful copy is recorded, so after a failure the next FirstInRun save tries again.
    if (error.isEmpty())
        backedUpThisRun().insert(key);
    // The messages built above end with a full stop, which callers receive without.
    if (error.endsWith(u'.'))
        error.chop(1);
    return error;
}

} // namespace Backup
