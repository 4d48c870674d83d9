#pragma once
// Plane codes as one line of text: a backslash and control characters are
// written as escapes (\\, \t, \n, \0, \xNN), so `kestrix list` keeps one
// record per line and every code can be typed back as FILE:CODE.
#include <QString>

#include <optional>

namespace Cli {

QString escapeCode(const QString &code);
// The code a typed text names; nothing for a backslash that starts no escape.
std::optional<QString> unescapeCode(const QString &text);

} // namespace Cli
