/*
 * Saves a record's bytes into a file, either in place at an offset or as the start of a whole
 * rewritten file, after an optional copy of the file to NAME.bak. saveInPlace refuses a
 * non-regular file, reads the bytes it would replace and compares them with the expected ones,
 * then backs up and writes in place, where the comparison is made once more. saveFromStart reads
 * the whole old file, backs it up, lays the new bytes over its start and writes it whole. Both
 * paths share one set of files already backed up in this run, which the FirstInRun policy
 * consults.
 */
#include "files/RecordSave.h"

#include "files/ByteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace RecordSave {
namespace {

// The files backed up in this run, by their canonical path.
QSet<QString> &backedUpThisRun()
{
    // A function-local static lives for the whole process, so "this run" means the process. Keys
    // are canonical paths, so two spellings of one file share an entry.
    static QSet<QString> files;
    return files;
}

QString copyWhole(const QString &from, const QString &to)
{
    QFile source(from);
    if (QString error; !ByteFile::openToRead(source, &error))
        return error;
    // The callback returns an empty text when every piece was written, else the first failure,
    // which writeWhole passes back.
    return ByteFile::writeWhole(to, [&source, &to](QIODevice &target) {
        // In pieces, so even a large file is never held in memory at once.
        constexpr qint64 kPiece = 1 << 20;
        while (!source.atEnd()) {
            const QByteArray piece = source.read(kPiece);
            // An empty piece with no device error is only the end of the data; just an empty read
            // that carries an error fails the copy.
            if (piece.isEmpty() && source.error() != QFileDevice::NoError)
                return QStringLiteral("\"%1\" cannot be read: %2.").arg(ByteFile::shown(source.fileName()),
                                                                        ByteFile::reason(source));
            if (target.write(piece) != piece.size())
                return QStringLiteral("Writing \"%1\" failed: %2.").arg(ByteFile::shown(to), target.errorString());
        }
        return QString();
    });
}

// Makes the backup the policy asks for; an empty text when there is nothing to report.
QString makeBackup(const QString &path, Backup backup)
{
    const QFileInfo info(path);
    // A missing path (a first save) or a non-regular file has nothing to back up, so no report.
    if (backup == Backup::Skip || !info.isFile())
        return {};
    const QString key = info.canonicalFilePath();
    const QString target = backupPath(path);
    // Once a backup succeeded in this run, FirstInRun leaves that .bak as it is for every later
    // save into the same file.
    if (backup == Backup::FirstInRun && backedUpThisRun().contains(key))
        return {};
    const QFileInfo existing(target);
    // The link test comes first because QFileInfo::isDir follows links: a link to a folder is
    // removed, not refused as a folder.
    if (existing.isSymLink()) {
        // Writing through it would overwrite (or create) whatever it points to.
        if (!QFile::remove(target))
            return QStringLiteral("\"%1\" is a link and cannot be removed to make room for the backup")
                .arg(ByteFile::shown(target));
    } else if (existing.isDir()) {
        return QStringLiteral("\"%1\" is a folder; move it away to make room for the backup")
            .arg(ByteFile::shown(target));
    } else if (backup == Backup::KeepExisting && existing.exists()) {
        return {};
    }
    const QString error = copyWhole(path, target);
    // Only a successful copy is recorded, so a failed backup is tried again on the next FirstInRun
    // save. Replace records it too, so a later FirstInRun save leaves that backup.
    if (error.isEmpty())
        backedUpThisRun().insert(key);
    return error;
}

Outcome backupFailed(const QString &path, QString error)
{
    // The cause goes inside parentheses, so a closing full stop is dropped: "x cannot be read: y."
    // becomes "(x cannot be read: y)".
    if (error.endsWith(u'.'))
        error.chop(1);
    return {Outcome::Status::BackupFailed,
            QStringLiteral("The backup %1 could not be written (%2). Save without a backup?")
                .arg(QFileInfo(backupPath(path)).fileName(), error),
            error};
}

Outcome changedOnDisk(const QString &path)
{
    return {Outcome::Status::Conflict,
            QStringLiteral("\"%1\" was changed by another program since the record was read from it.\n"
                           "Nothing was written.").arg(ByteFile::shown(path))};
}

} // namespace

QString backupPath(const QString &path)
{
    return path + QStringLiteral(".bak");
}

Outcome saveInPlace(const QString &path, qint64 offset, const QByteArray &bytes, Backup backup,
                    const QByteArray &expected)
{
    const QString refused = ByteFile::notRegularFile(path);
    if (!refused.isEmpty())
        return {Outcome::Status::Failed,
                (QFileInfo::exists(path) ? refused
                                         : QStringLiteral("\"%1\" no longer exists.").arg(ByteFile::shown(path)))
                    + QStringLiteral("\nNothing was written.")};
    // Everything that can refuse the save comes before the backup: a file
    // that is no longer writable or no longer holds the record, and bytes
    // that are no longer those the record was loaded from.
    QString problem;
    const std::optional<QByteArray> there = ByteFile::readForWrite(path, offset, bytes.size(), &problem);
    if (!there)
        return {Outcome::Status::Failed, problem};
    // With no expected bytes given, only the file's length and writability are checked, not its
    // content.
    if (!expected.isEmpty() && *there != expected)
        return changedOnDisk(path);
    // The backup comes only after the file has passed every check above.
    if (const QString error = makeBackup(path, backup); !error.isEmpty())
        return backupFailed(path, error);
    bool changed = false;
    // expected goes in again so the bytes are compared right before the write. changed reports
    // that they differed, and that is answered as a Conflict ahead of any error text.
    const QString error = ByteFile::writeInPlace(path, offset, bytes, expected, &changed);
    if (changed)
        return changedOnDisk(path);
    if (error.isEmpty())
        return {};
    QString message = error;
    // The note about the backup is added only when the error says the file may have changed and a
    // backup file actually exists.
    if (error.contains(QLatin1String("may be changed")) && QFileInfo::exists(backupPath(path)))
        message += QStringLiteral("\nThe backup %1 holds the file as it was before this run's first save.")
                       .arg(ByteFile::shown(backupPath(path)));
    return {Outcome::Status::Failed, message};
}

Outcome saveFromStart(const QString &path, const QByteArray &bytes, Backup backup)
{
    const QFileInfo info(path);
    // A missing path is allowed and gets created; only an existing non-regular entry is refused.
    if (info.exists() && !info.isFile())
        return {Outcome::Status::Failed, ByteFile::notRegularFile(path)};
    QByteArray content;
    if (info.exists()) {
        QFile old(path);
        if (QString error; !ByteFile::openToRead(old, &error))
            return {Outcome::Status::Failed, error};
        content = old.readAll();
        // The backup is made after the old content has been read; a file that did not exist gets
        // none.
        if (const QString error = makeBackup(path, backup); !error.isEmpty())
            return backupFailed(path, error);
    }
    // Zeros pad a short old file: 100 old bytes and 168 new give 168 bytes, all new. With 300 old
    // bytes, bytes 168 to 299 keep their values.
    if (content.size() < bytes.size())
        content.resize(bytes.size(), '\0');
    content.replace(0, bytes.size(), bytes);
    const QString error = ByteFile::writeWhole(path, [&content, &path](QIODevice &file) {
        if (file.write(content) != content.size())
            return QStringLiteral("Writing \"%1\" failed: %2.").arg(ByteFile::shown(path), file.errorString());
        return QString();
    });
    if (!error.isEmpty())
        return {Outcome::Status::Failed, error};
    return {};
}

} // namespace RecordSave
