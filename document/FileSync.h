#pragma once
// The one place that writes files: records in place (one or many, in one
// file or several), and whole files (a new plane file, a script, an
// export). Every write converts nothing and guesses nothing: it is given
// the bytes, and for an in-place write the bytes it expects to replace.
// For every write it
//   - refuses a file that is gone, special, too short or read-only before anything else;
//   - compares the bytes it will replace with those expected and asks when they differ;
//   - takes the backup the policy asks for, once per file, and asks when that fails;
//   - compares again right before the first byte goes out, after any question;
//   - puts back everything already written when a later write fails, and says
//     so, or says which bytes may be changed when putting back fails too.
#include "document/Questions.h"
#include "files/Backup.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace FileSync {

// Bytes for offset in a file, the bytes expected there (empty: whatever is
// there), and what they are, for messages ("aircraft 3 (109E)").
struct Piece {
    qint64 offset = 0;
    QByteArray bytes;
    QByteArray expected;
    QString name;
};

struct FileWrite {
    QString path;
    QList<Piece> pieces;
};

struct Result {
    enum class Status {
        Written,       // every byte is on disk (or there was nothing to write)
        Refused,       // the file cannot take the write; nothing was written
        ChangedOnDisk, // another program's change, answered Cancel; nothing was written
        Reload,        // another program's change, answered Reload; nothing was written
        NoBackup,      // the backup failed and writing without one was declined; nothing was written
        Failed,        // a write failed part way; the message says whether the files are as they were
    };
    Status status = Status::Written;
    QString message;          // what happened, for the user; empty when written
    QString cause;            // NoBackup: why the backup could not be written
    QStringList changedOnDisk; // ChangedOnDisk, Reload: the pieces another program changed
    bool written() const { return status == Status::Written; }
};

// Writes every piece of every file, all or nothing.
Result writeInPlace(const QList<FileWrite> &files, Backup::Policy backup, Questions &questions);
Result writeInPlace(const QString &path, const QList<Piece> &pieces, Backup::Policy backup, Questions &questions);

// A whole file, created or replaced, that appears complete or not at all.
// KeepTail: a replaced file's bytes beyond content keep their values (a
// plane file saved under a name that holds a longer one).
enum class Whole { Replace, KeepTail };
Result writeWhole(const QString &path, const QByteArray &content, Whole how, Backup::Policy backup,
                  Questions &questions);

} // namespace FileSync
