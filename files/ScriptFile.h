#pragma once
// The ".oaw" script: 169 lines with CR LF after each, in the single-byte
// code page. Line 1 the name line, line 2 the slot, lines 3..169 the
// working values of grid rows 2..168.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace ScriptFile {

constexpr int kLineCount = 169;

// The script's bytes; nothing when a text holds a character the code page
// cannot store.
std::optional<QByteArray> bytes(const QString &nameLine, const QString &slot, const QStringList &rowValues);

// Why a text cannot be one plain file or folder name; empty when it can.
QString nameProblem(const QString &name);

// Writes the script as folder/fileName inside base, creating the folder when
// it is missing. The file appears whole or not at all. Returns an empty
// text on success, else what went wrong.
QString write(const QDir &base, const QString &folder, const QString &fileName, const QByteArray &script);

} // namespace ScriptFile
