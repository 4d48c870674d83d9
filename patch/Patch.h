#pragma once
// A mod as a patch: the fields it changes, record by record, each with its
// stored value before and after. Records are named by plane code, so a
// patch finds its aircraft in a fleet that was reordered or extended; the
// value before lets an apply tell a record it fits from one it does not.
#include "record/FieldTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace Patch {

// The "kestrix-patch" number of the format this code reads and writes.
constexpr int kFormat = 1;

struct FieldChange {
    const FieldTable::Field *field = nullptr; // a named field, or row_N for a row no field covers
    QString from; // stored values as FieldTable::decode gives them ("34800", "true", "109E")
    QString to;
};

struct RecordPatch {
    QString code;              // the record's plane code before the patch: its name
    int index = -1;            // where it stood in the file the patch was made from; -1: not given
    QList<FieldChange> fields; // in record order
};

using Records = QList<RecordPatch>;

// Rows 1..168 of record index of a file or document.
using RecordAt = std::function<QByteArray(int index)>;

} // namespace Patch
