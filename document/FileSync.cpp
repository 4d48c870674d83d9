/*
 * writeInPlace() drops writes without pieces and refuses unusable files. It then loops:
 * askAboutChanges() reads the bytes each piece will replace and settles any difference through
 * Questions, the backups are taken once, and every file's pieces go out with their expected bytes.
 * When a file turns out changed during writing and the earlier files were put back, the loop asks
 * again. The list "there" holds the bytes read in the latest pass; putBack() restores earlier
 * files from it, indexed by file and piece like the files list. writeWhole() builds the full
 * content, takes a backup and hands a writer callback to ByteFile.
 */
#include "document/FileSync.h"

#include "files/ByteFile.h"

#include <QFile>
#include <QFileInfo>

namespace FileSync {
namespace {

using Status = Result::Status;

Result refused(const QString &message)
{
    return {Status::Refused, message, {}, {}};
}

// Why a file cannot be written in place at all; empty when it can be tried.
QString refusal(const QString &path)
{
    // A non-empty answer means not a regular file; a missing path gets its own message.
    if (const QString special = ByteFile::notRegularFile(path); !special.isEmpty())
        return (QFileInfo::exists(path) ? special : QStringLiteral("\"%1\" no longer exists.").arg(ByteFile::shown(path)))
               + QStringLiteral("\nNothing was written.");
    if (!QFileInfo(path).isWritable())
        return QStringLiteral("\"%1\" is read-only; nothing was written. Make it writable (chmod u+w) and try again.")
            .arg(ByteFile::shown(path));
    return {};
}

QList<ByteFile::Span> spansOf(const QList<Piece> &pieces)
{
    QList<ByteFile::Span> spans;
    spans.reserve(pieces.size());
    for (const Piece &piece : pieces)
        spans.append({piece.offset, piece.bytes.size()});
    return spans;
}

QList<ByteFile::Piece> bytePieces(const QList<Piece> &pieces)
{
    QList<ByteFile::Piece> list;
    list.reserve(pieces.size());
    // Each piece carries its expected bytes on to writePieces.
    for (const Piece &piece : pieces)
        list.append({piece.offset, piece.bytes, piece.expected});
    return list;
}

// The backup, or the question when it fails; empty when the write may go on.
std::optional<Result> backUp(const QString &path, Backup::Policy backup, Questions &questions)
{
    const QString error = Backup::make(path, backup);
    if (error.isEmpty())
        return std::nullopt;
    const QString name = QFileInfo(Backup::pathFor(path)).fileName();
    // A yes continues the save without a backup.
    if (questions.writeWithoutBackup(path, QStringLiteral("The backup %1 could not be written (%2). Save without a backup?")
                                               .arg(name, error)))
        return std::nullopt;
    // cause keeps the bare backup error apart from the message.
    return Result{Status::NoBackup,
                  QStringLiteral("The backup %1 could not be written (%2); nothing was written.")
                      .arg(ByteFile::shown(Backup::pathFor(path)), error),
                  error, {}};
}

// Compares what each file holds with what its pieces expect and asks about
// every difference; Overwrite takes what is there now as expected, so a
// change after the answer is caught again. Empty when the write may go on.
std::optional<Result> askAboutChanges(QList<FileWrite> &files, QList<QList<QByteArray>> &there, Questions &questions)
{
    // Rebuilt on every pass, so a later put-back restores the bytes read last.
    there.clear();
    for (FileWrite &file : files) {
        QString error;
        std::optional<QList<QByteArray>> now = ByteFile::readForWrite(file.path, spansOf(file.pieces), &error);
        if (!now)
            return refused(error);
        there.append(*now);
        QStringList changed;
        for (qsizetype k = 0; k < file.pieces.size(); ++k)
            if (!file.pieces[k].expected.isEmpty() && now->at(k) != file.pieces[k].expected)
                changed.append(file.pieces[k].name);
        if (changed.isEmpty())
            continue;
        switch (questions.fileChanged(file.path, changed)) {
        case Questions::Changed::Overwrite:
            // Only pieces that had an expectation take the current bytes as expected.
            for (qsizetype k = 0; k < file.pieces.size(); ++k)
                if (!file.pieces[k].expected.isEmpty())
                    file.pieces[k].expected = now->at(k);
            break;
        case Questions::Changed::Reload:
            // Reload carries only the changed pieces' names; the caller rereads.
            return Result{Status::Reload, {}, {}, changed};
        case Questions::Changed::Cancel:
            return Result{Status::ChangedOnDisk,
                          QStringLiteral("\"%1\" was changed by another program since the record was read from it.\n"
                                         "Nothing was written.").arg(ByteFile::shown(file.path)),
                          {}, changed};
        }
    }
    return std::nullopt;
}

// Puts back files written before a later one failed; the names of those
// that could not be put back.
QStringList putBack(const QList<FileWrite> &files, const QList<QList<QByteArray>> &there, qsizetype count)
{
    QStringList notPutBack;
    for (qsizetype f = 0; f < count; ++f) {
        QList<ByteFile::Piece> back;
        for (qsizetype k = 0; k < files[f].pieces.size(); ++k)
            back.append({files[f].pieces[k].offset, there[f][k], files[f].pieces[k].bytes});
        if (!ByteFile::writePieces(files[f].path, back).isEmpty())
            notPutBack.append(ByteFile::shown(files[f].path));
    }
    return notPutBack;
}

QString withBackupNote(const QString &path, QString message)
{
    // The backup is named only when the error says bytes may be changed and a backup file exists.
    if (message.contains(QLatin1String("may be changed")) && QFileInfo::exists(Backup::pathFor(path)))
        message += QStringLiteral("\nThe backup %1 holds the file as it was before this run's first save.")
                       .arg(ByteFile::shown(Backup::pathFor(path)));
    return message;
}

} // namespace

Result writeInPlace(const QList<FileWrite> &given, Backup::Policy backup, Questions &questions)
{
    QList<FileWrite> files;
    // Writes without pieces are dropped, so a list of only empty writes returns Written untouched.
    for (const FileWrite &file : given)
        if (!file.pieces.isEmpty())
            files.append(file);
    for (const FileWrite &file : std::as_const(files))
        if (const QString refused = refusal(file.path); !refused.isEmpty())
            return FileSync::refused(refused);
    bool backedUp = false;
    QList<QList<QByteArray>> there;
    // Repeats only when a file changed during writing and everything before it was put back.
    for (;;) {
        if (std::optional<Result> stop = askAboutChanges(files, there, questions))
            return *stop;
        // Backups are taken once, even when the loop asks again.
        if (!backedUp) {
            for (const FileWrite &file : std::as_const(files))
                if (std::optional<Result> stop = backUp(file.path, backup, questions))
                    return *stop;
            backedUp = true;
        }
        // The bytes are compared once more right before the first goes out:
        // a change during a question is asked about, never written over.
        bool changedMeanwhile = false;
        for (qsizetype f = 0; f < files.size(); ++f) {
            // A non-negative value from writePieces is taken as a change found in that file.
            int changed = -1;
            const QString error = ByteFile::writePieces(files[f].path, bytePieces(files[f].pieces), &changed);
            if (error.isEmpty())
                continue;
            // Restores files 0..f-1, those already written in this pass.
            const QStringList notPutBack = putBack(files, there, f);
            // With all earlier files restored, the loop returns to the questions; if restoring
            // failed, the write is reported as failed.
            if (changed >= 0 && notPutBack.isEmpty()) {
                changedMeanwhile = true;
                break;
            }
            QString message = withBackupNote(files[f].path, error);
            // When the first file fails nothing was written before it, so no note is added.
            if (f > 0)
                message += notPutBack.isEmpty()
                               ? QStringLiteral("\nThe files written before it were put back: no file was changed.")
                               : QStringLiteral("\nPutting back the files written before it failed: %1 may be changed.")
                                     .arg(notPutBack.join(QStringLiteral(", ")));
            return {Status::Failed, message, {}, {}};
        }
        // A default Result is Written.
        if (!changedMeanwhile)
            return {};
    }
}

Result writeInPlace(const QString &path, const QList<Piece> &pieces, Backup::Policy backup, Questions &questions)
{
    return writeInPlace(QList<FileWrite>{{path, pieces}}, backup, questions);
}

Result writeWhole(const QString &path, const QByteArray &content, Whole how, Backup::Policy backup,
                  Questions &questions)
{
    const QFileInfo info(path);
    // An existing non-file is refused; a missing path is created.
    if (info.exists() && !info.isFile())
        return refused(ByteFile::notRegularFile(path));
    QByteArray bytes = content;
    if (info.exists()) {
        if (how == Whole::KeepTail) {
            QFile old(path);
            if (QString error; !ByteFile::openToRead(old, &error))
                return refused(error);
            const QByteArray before = old.readAll();
            // For example, an old file of 300 bytes and new content of 200 gives 200 new bytes
            // plus old bytes 200..299; a shorter old file adds nothing.
            if (before.size() > bytes.size())
                bytes += before.mid(bytes.size());
        }
        // Only an existing file is backed up.
        if (std::optional<Result> stop = backUp(path, backup, questions))
            return *stop;
    }
    const QString error = ByteFile::writeWhole(path, [&bytes, &path](QIODevice &file) {
        // The callback reports a short write as an error text; empty means success.
        if (file.write(bytes) != bytes.size())
            return QStringLiteral("Writing \"%1\" failed: %2.").arg(ByteFile::shown(path), file.errorString());
        return QString();
    });
    if (!error.isEmpty())
        return {Status::Failed, error, {}, {}};
    return {};
}

} // namespace FileSync
