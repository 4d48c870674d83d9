#pragma once
// The one write of a command that changes several records of a file.
#include "cli/Commands.h"

#include <QByteArray>
#include <QString>

#include <map>

namespace Cli {

// Writes the records (index -> rows 1..168) into the file, all or nothing:
// each run of neighbouring records is one write that first compares the
// bytes it replaces with fileAsRead; the first write makes the backup the
// options ask for (KeepExisting unless --backup or --no-backup); when a
// later write fails, the earlier ones are put back. Returns the exit status,
// with a message in io when it is not Ok.
int writeRecords(const QString &path, const QByteArray &fileAsRead, const std::map<int, QByteArray> &records,
                 const Options &options, Io &io);

} // namespace Cli
