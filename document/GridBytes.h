#pragma once
// Turns the working column of the record grid into the bytes a save writes.
// Every row is converted before any byte is written, so a row that does not
// make a byte stops the save with nothing on disk changed.
#include "document/RecordGridModel.h"

#include <QByteArray>
#include <QString>

struct GridBytes {
    qint64 offset = 0;  // 0-based file offset of the first row's byte
    QByteArray bytes;   // one byte per row, in row order
    QString error;      // what stops the save; empty when the bytes are good
    bool ok() const { return error.isEmpty(); }
};

// Rows firstRow..lastRow: column 2 converted to bytes, column 0 giving the
// 1-based file positions, which must follow one another.
GridBytes collectGridBytes(const RecordGridModel &grid, int firstRow, int lastRow);
