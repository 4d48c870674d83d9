#pragma once
// The one save path of both programs: the record's 168 bytes go into a
// file, after a backup of the file as it was.
#include <QByteArray>
#include <QString>

namespace RecordSave {

enum class Backup {
    FirstInRun,   // the first save into a file in this run replaces NAME.bak; later ones leave it
    KeepExisting, // an existing NAME.bak is kept (so a loop of scripted saves keeps the state before it)
    Replace,      // NAME.bak is written anew
    Skip,         // no backup
};

struct Outcome {
    // Conflict: the bytes the save would replace are not those expected
    // (another program changed them); nothing was written, no backup made.
    enum class Status { Saved, BackupFailed, Failed, Conflict };
    Outcome() = default;
    Outcome(Status status, QString message, QString cause = {})
        : status(status), message(std::move(message)), cause(std::move(cause)) {}
    Status status = Status::Saved;
    QString message; // what went wrong, for the user
    QString cause;   // BackupFailed: why the backup could not be written
    bool saved() const { return status == Status::Saved; }
};

// NAME.bak beside the file. A backup never writes through a link of that
// name: the link is removed (its target untouched) and a file takes its
// place; a folder of that name is refused.
QString backupPath(const QString &path);

// The record's bytes at offset inside an existing file; no other byte and
// not the file's length changes. A vanished, shortened, special or
// read-only file is refused; a write that stops part way puts the old bytes
// back. With expected (the bytes as loaded) given, the bytes the save would
// replace are read first and compared with it, and again right before the
// write: when they differ the status is Conflict. Every refusal comes
// before the backup, so a refused save touches no file.
Outcome saveInPlace(const QString &path, qint64 offset, const QByteArray &bytes, Backup backup,
                    const QByteArray &expected = {});

// The bytes from the start of a file, which is created or replaced whole;
// the bytes of a replaced file beyond them keep their values.
Outcome saveFromStart(const QString &path, const QByteArray &bytes, Backup backup);

} // namespace RecordSave
