/*
 * Gives the fixed list of single-plane file names, cuts the record out of a file's first 172
 * bytes, and builds the head of a newly named file.
 */
#include "files/SinglePlaneFile.h"

#include "files/ByteFile.h"
#include "record/RecordLayout.h"

namespace SinglePlaneFile {

QStringList names()
{
    QStringList list;
    // Two digits, zero padded: n = 7 gives "PLANE07.DAT".
    for (int n = 0; n < kNameCount; ++n)
        list.append(QStringLiteral("PLANE%1.DAT").arg(n, 2, 10, QLatin1Char('0')));
    return list;
}

std::optional<QByteArray> parseRecord(QByteArrayView data, QString *error)
{
    if (data.size() < kWrittenLength) {
        *error = QStringLiteral("The file is too short: it holds %1 bytes, but a plane file holds at least %2.")
                     .arg(data.size())
                     .arg(kWrittenLength);
        return std::nullopt;
    }
    // The record starts after the 4-byte header and runs Record::kKnownLength bytes; any bytes
    // past 172 are never looked at.
    return data.sliced(kRecordPosition, Record::kKnownLength).toByteArray();
}

std::optional<QByteArray> readRecord(const QString &path, QString *error)
{
    // Only the first 172 bytes are read, so a large file costs no more than a short one.
    const std::optional<QByteArray> head = ByteFile::read(path, 0, kWrittenLength, error);
    if (!head)
        return std::nullopt;
    return parseRecord(*head, error);
}

QByteArray newFileHead(int planeNumber)
{
    QByteArray head(5, '\0');
    head[0] = 1;
    // The plane number is stored in one byte: 29 becomes 0x1D, and values above 255 wrap modulo
    // 256.
    head[4] = char(quint8(planeNumber));
    return head;
}

} // namespace SinglePlaneFile
