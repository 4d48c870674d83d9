#pragma once
// FIELD=VALUE edits applied as the window applies typing: the record as
// its load leaves it, each value through the document's one call, and every
// row checked as the window's save checks it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Cli {

struct Edited {
    QByteArray bytes;  // rows 1..168 as the save would write them
    int status = 0;    // Status: Ok, Refused (a value), Usage (a field name or a missing '=')
    QString message;   // why not, naming the field and the value
};

Edited applyEdits(const QByteArray &record, const QStringList &assignments);

// The record's 168 bytes replaced by bytes, exactly as given.
Edited replaceBytes(const QByteArray &record, const QByteArray &bytes);

} // namespace Cli
