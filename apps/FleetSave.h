#pragma once
// Saving a fleet whose document holds several edited records: every record
// whose working rows differ from the file is written at its place, all or
// nothing, after every record's rows have been converted.
#include "apps/SavePrompt.h"

#include <QString>

class Document;
class QWidget;

// Saves the shown record (when one is open, as the record window's save
// always has) and every other open record whose working rows differ from
// the file, each record's 168 bytes at its place, then marks each saved.
// With no other record changed this is SaveOpenRecord itself. A record
// whose rows do not convert, or a write that fails, leaves the file as it
// was; the message names the records. Bytes another program changed since
// they were loaded are asked about first (the answer Reload runs reload).
// shownId -1: only the changed ones.
bool SaveChangedRecords(QWidget *parent, const QString &title, const QString &path, Document &document,
                        int shownId, const QString &keptNote, const std::function<void()> &reload);

// The open records whose working rows differ from the file.
QList<int> ChangedRecords(const Document &document);
