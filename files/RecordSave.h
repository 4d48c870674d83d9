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
    enum class Status { Saved, BackupFailed, Failed };
    Status status = Status::Saved;
    QString message; // what went wrong, for the user
    bool saved() const { return status == Status::Saved; }
};

// NAME.bak beside the file.
QString backupPath(const QString &path);

// The record's bytes at offset inside an existing file; no other byte and
// not the file's length changes. A vanished, shortened or special file is
// refused; a write that stops part way puts the old bytes back.
Outcome saveInPlace(const QString &path, qint64 offset, const QByteArray &bytes, Backup backup);

// The bytes from the start of a file, which is created or replaced whole;
// the bytes of a replaced file beyond them keep their values.
Outcome saveFromStart(const QString &path, const QByteArray &bytes, Backup backup);

} // namespace RecordSave
