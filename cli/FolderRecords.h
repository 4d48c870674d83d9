#pragma once
// A folder of plane files wherever kestrix takes a fleet: each PLANEnn.DAT
// a record, named by its file name where a fleet's record is named by its
// index (FOLDER:PLANE07.DAT, or FOLDER:CODE).
#include "cli/Commands.h"
#include "cli/RecordAddress.h"

class Document;

namespace Cli {

bool isFolder(const QString &path);

// The plane file of a folder a selector names: a file name (any letter
// case) or the code of exactly one of its files.
std::optional<RecordRef> resolveFolderRecord(const Address &address, const QString &argument, QString *error);

// Opens a folder in a document; false, and the message given, when it cannot be read.
bool openFolder(const QString &path, Document &document, Io &io);

// list FOLDER: file name, code and the plane number of row 1, tab-separated.
int listFolder(const QString &path, const Options &options, Io &io);

// diff FOLDER FOLDER: the files of one name, field by field; a file in one only is said so.
int diffFolders(const QString &left, const QString &right, Io &io);

} // namespace Cli
