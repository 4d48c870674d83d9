#pragma once
// A check of a file's bytes as they lie on disk: a fleet file's records and
// its header's promise, or the one record of a single-plane file.
#include "check/FleetCheck.h"

#include <QByteArrayView>

namespace Check {

// Every record of fleet file bytes that the window lists (its 168 known
// bytes inside the file), and the header's count for short-fleet.
void checkFleetBytes(FleetCheck &check, QByteArrayView file);

// The record of a single-plane file (rows 1..168 from offset 4), as record 0.
void checkSinglePlaneBytes(FleetCheck &check, QByteArrayView file);

// Rows 1..168 of the record whose row 1 is at position; rows past the end are 0.
FieldTable::RowValues rowsAt(QByteArrayView file, qint64 position);

} // namespace Check
