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

// The path of folder/fileName inside base, the folder created when it is
// missing; nothing (and why in *error) when the folder cannot be made.
std::optional<QString> pathIn(const QDir &base, const QString &folder, const QString &fileName, QString *error);

} // namespace ScriptFile
