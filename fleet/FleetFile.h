#pragma once
// The fleet file planes.dat: a 16-bit record count at offset 0, two bytes
// nobody reads, then records of 216 bytes from offset 4.
#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace FleetFile {

constexpr qint64 kHeaderLength = 4;

// The fleet file of a folder, whatever the letter case of its name;
// an empty text when the folder has none.
QString findIn(const QDir &folder);

// File offset of record i's row 1.
constexpr qint64 recordPosition(qint64 index) { return kHeaderLength + 216 * index; }

struct Index {
    int promised = 0;   // the count in the header, unsigned 16-bit
    QStringList codes;  // plane codes of the records that lie inside the file
};

// Reads the header and the plane codes, in one pass over the file.
std::optional<Index> readIndex(const QString &path, QString *error);

} // namespace FleetFile
