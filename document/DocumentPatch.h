#pragma once
// A patch and the open document: the plan over the records as shown, the
// plan's changes put into the document as one undo step, and the unsaved
// changes as a patch. Nothing here writes a file: the document's own save
// writes what an apply changed.
#include "patch/PatchPlan.h"

class Document;

namespace DocumentPatch {

// A plan over the document's records as shown (an open record's working
// rows, else the file's bytes), with the bytes it read of each record it
// changes, so an apply can tell that nothing moved in between.
struct Planned {
    Patch::Plan plan;
    QList<QByteArray> read; // rows 1..168 of each of plan.records as the plan read them
    QString error;          // why no plan was made (an open record's rows are no bytes); nothing else set then
    bool ok() const { return error.isEmpty(); }
};
Planned plan(Document &document, const Patch::Records &patch, Patch::Direction direction);

// Every change of the plan into the document as one undo step named
// stepName: the rows the plan computed, written as stored values with no
// cascade; a conflicting field or record is left as it is. Empty when
// done; otherwise why nothing was changed.
QString apply(Document &document, const Planned &planned, const QString &stepName);

// The changes a save would write, as a patch: for every open record whose
// working rows differ from the file, the file's bytes to the working
// bytes. Empty records and no error when nothing is changed.
struct Changes {
    Patch::Records records;
    QString error; // an open record whose rows are no bytes; no records then
};
Changes unsavedChanges(const Document &document);

} // namespace DocumentPatch
