#pragma once
// NAME.bak beside a file: the copy taken before a save first changes it.
#include <QString>

namespace Backup {

enum class Policy {
    FirstInRun,   // the first save into a file in this run replaces NAME.bak; later ones leave it
    KeepExisting, // an existing NAME.bak is kept (so a loop of scripted saves keeps the state before it)
    Replace,      // NAME.bak is written anew
    Skip,         // no backup
};

QString pathFor(const QString &path);

// Copies the file to NAME.bak as the policy asks; an empty text when that
// is done or nothing was to be done, else why not (no trailing full stop).
// A backup never writes through a link of that name: the link is removed
// (its target untouched) and a file takes its place; a folder of that
// name is refused.
QString make(const QString &path, Policy policy);

} // namespace Backup
