#pragma once
// A check of a file's bytes as they lie on disk: a fleet file's records and
// its header's promise, or the one record of a single-plane file. The check
// keeps (a shared copy of) the bytes to describe its problems.
#include "check/FleetCheck.h"

#include <QByteArrayView>

namespace Check {

// Every record of fleet file bytes that the window lists (its 168 known
// bytes inside the file), and the header's count for short-fleet.
void checkFleetBytes(FleetCheck &check, const QByteArray &file);

// The record of a single-plane file (rows 1..168 from offset 4), as record 0.
void checkSinglePlaneBytes(FleetCheck &check, const QByteArray &file);

// Rows 1..168 of the record whose row 1 is at position; rows past the end are 0.
FieldTable::RowValues rowsAt(QByteArrayView file, qint64 position);

} // namespace Check
