#pragma once
// Naming a record on the command line: FILE (a single-plane file), FILE:N
// (record N of a fleet file, as listed) or FILE:CODE (the one record of a
// fleet file with that plane code).
#include <QByteArray>
#include <QString>

#include <optional>

namespace Cli {

// What a file's header and length say about it.
struct FleetShape {
    int promised = 0; // the header's count, unsigned 16-bit
    int listed = 0;   // records whose 168 known bytes lie inside the file, as the window lists them
    qint64 size = 0;
    // The header and the length agree with the fleet layout: the file ends
    // inside the last promised record (cut short) or less than a record after it.
    bool agrees = false;
};
FleetShape fleetShape(int promised, qint64 size);
std::optional<FleetShape> readShape(const QString &path, QString *error);

struct Address {
    QString path;
    QString selector; // N or CODE; empty for a bare FILE
};
// The last ':' splits unless the whole argument names an existing file.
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
