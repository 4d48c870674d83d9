#pragma once
// How kestrix writes: through the document's one save (or the one write
// path for a new file), answering its questions as a tool that must not
// guess, and reporting what came of it as one line and an exit status.
#include "cli/Commands.h"
#include "document/FileSync.h"

class Document;

namespace Cli {

// The backup the options ask for: an existing NAME.bak is kept unless
// --backup replaces it; --no-backup skips it.
Backup::Policy backupPolicy(const Options &options);

// Ok when written; otherwise the message on standard error and Usage.
// what names the record or file for the message about another program's change.
int reportWrite(const FileSync::Result &result, const QString &what, Io &io);

// Saves records ids of the document, all or nothing.
int saveRecords(Document &document, const QList<int> &ids, const QString &what, const Options &options, Io &io);

// The index a fleet's record at offset has (0 for a single-plane file's record).
int recordIndex(qint64 offset);

} // namespace Cli
