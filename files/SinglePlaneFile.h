#pragma once
// The single-plane file PLANEnn.DAT: a 4-byte header, then one record from
// offset 4. Opening reads offsets 4..171; nothing else is looked at.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace SinglePlaneFile {

constexpr qint64 kRecordPosition = 4;
constexpr qint64 kWrittenLength = 172; // header and rows 1..168
constexpr int kNameCount = 30;

// "PLANE00.DAT" .. "PLANE29.DAT"; the name at index n carries number n.
QStringList names();

// Rows 1..168 of the record of a file's bytes (the first 172 are enough);
// nothing (and why) when they are fewer than 172.
std::optional<QByteArray> parseRecord(QByteArrayView data, QString *error);

// The same from a file; nothing (and why) when it cannot be read or is
// shorter than 172 bytes.
std::optional<QByteArray> readRecord(const QString &path, QString *error);

// The first five bytes of a file saved under a new name: the header
// 1, 0, 0, 0 and the plane number as row 1.
QByteArray newFileHead(int planeNumber);

} // namespace SinglePlaneFile
