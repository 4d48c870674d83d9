#pragma once
// The working rows of a record as the bytes a save writes. Every row is
// converted before any byte is written, so a row that does not make a byte
// stops the save with nothing on disk changed.
#include <QByteArray>
#include <QString>

#include <array>

struct RecordBytes {
    qint64 offset = 0;  // file offset of the first row's byte
    QByteArray bytes;   // one byte per row, in row order
    QString error;      // what stops the save; empty when the bytes are good
    bool ok() const { return error.isEmpty(); }
};

// Rows firstRow..168 of working texts, the first of them at file offset offset.
RecordBytes convertRows(const std::array<QString, 168> &rows, qint64 offset, int firstRow = 1);

// "Row 13 (Stall speed)": a row as messages name it.
QString rowName(int row);
