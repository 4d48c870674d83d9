#pragma once
// The fleet file planes.dat: a 16-bit record count at offset 0, two bytes
// nobody reads, then records of 216 bytes from offset 4.
#include "record/RecordLayout.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

namespace FleetFile {

constexpr qint64 kHeaderLength = 4;

// The fleet file of a folder, whatever the letter case of its name (a link,
// a pipe or a device of that name too, so that it can be refused by name);
// an empty text when the folder has none.
QString findIn(const QDir &folder);

// File offset of record i's row 1.
constexpr qint64 recordPosition(qint64 index) { return kHeaderLength + Record::kRecordLength * index; }

// What a file's header and length say about it: one rule for the window
// and the command-line tool.
struct Shape {
    int promised = 0; // the header's count, unsigned 16-bit
    int listed = 0;   // records whose 168 known bytes lie inside the file: those the window lists
    qint64 size = 0;
    // The header and the length fit the fleet layout, whatever the count (one
    // or none): the file ends inside the last promised record (cut short) or
    // less than a record after it.
    bool agrees = false;
    // Fewer than half of the promised records lie in the file: most likely
    // no fleet file at all (a picture, a single-plane file with a large count).
    bool looksLikeFleet() const { return qint64(listed) * 2 >= promised; }
};
Shape shape(int promised, qint64 size);
// The shape of a file; refuses what is not a regular file before opening it.
std::optional<Shape> readShape(const QString &path, QString *error);

struct Index {
    int promised = 0;   // the count in the header, unsigned 16-bit
    QStringList codes;  // plane codes of the records that lie inside the file
};

// The header and the plane codes of a device holding a fleet file (a file,
// or bytes in memory). Only the header and the codes are read, a piece at
// a time, so a huge file costs no more memory than a small one.
Index readIndex(QIODevice &device);

// The same from a path; refuses what is not a regular file before opening it.
std::optional<Index> readIndex(const QString &path, QString *error);

} // namespace FleetFile
