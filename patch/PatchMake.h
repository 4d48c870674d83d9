#pragma once
// Making a patch: the stored values that differ between two versions of
// the same records.
#include "patch/Patch.h"

#include <QByteArrayView>

namespace Patch {

// Rows that no named field covers (row_2, the spare rows of the gun groups...).
bool coveredRow(int row);

// Record order: by first row, the flags of one byte by their bit.
bool inRecordOrder(const FieldChange &a, const FieldChange &b);

// Every field whose stored bytes differ (a flag by its own bit), and
// every row no field covers that differs, in record order. Equal records
// cost one comparison.
QList<FieldChange> fieldChanges(QByteArrayView before, QByteArrayView after);

// The changes of one record, named by its code in before; nothing changed
// gives a record without fields.
RecordPatch recordPatch(int index, QByteArrayView before, QByteArrayView after);

// The patch that turns records 0..count-1 of before into those of after
// (record i into record i): the records that differ, by index.
Records make(int count, const RecordAt &before, const RecordAt &after);

} // namespace Patch
