#pragma once
// Naming a record on the command line: FILE (a single-plane file), FILE:#N
// (record N of a fleet file, as listed), FILE:N (the same, unless that text
// is also the code of another record) or FILE:CODE (the one record of a
// fleet file with that plane code, escapes as `kestrix list` prints them).
#include "files/FleetFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Cli {

// The shape of a file as the fleet rule sees it; a refusal says to check the path.
std::optional<FleetFile::Shape> readShape(const QString &path, QString *error);

struct Address {
    QString path;
    QString selector; // #N, N or CODE; empty for a bare FILE
};
// A bare FILE when the whole argument names an existing file; otherwise it
// splits at the last ':' whose left part is an existing file (so a code may
// hold ':'), or at the last ':' when none is.
Address splitAddress(const QString &argument);

struct RecordRef {
    QString path;
    qint64 offset = 0; // file offset of row 1
    QString name;      // as the user named it, for messages
    QByteArray bytes;  // rows 1..168
};
// The record an argument names, with its bytes; nothing and a one-line
// message (naming the file and what to do) otherwise.
std::optional<RecordRef> resolveRecord(const QString &argument, QString *error);

} // namespace Cli
