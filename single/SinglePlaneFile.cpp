/*
 * Names the PLANEnn.DAT files, reads the known-length record from a fixed position in one, and
 * builds the five-byte head of a new one.
 */
#include "single/SinglePlaneFile.h"

#include "fleet/ByteFile.h"
#include "record/RecordLayout.h"

namespace SinglePlaneFile {

QStringList names()
{
    QStringList list;
    for (int n = 0; n < kNameCount; ++n)
        list.append(QStringLiteral("PLANE%1.DAT").arg(n, 2, 10, QLatin1Char('0')));
    return list;
}

std::optional<QByteArray> readRecord(const QString &path, QString *error)
{
    return ByteFile::read(path, kRecordPosition, Record::kKnownLength, error);
}

QByteArray newFileHead(int planeNumber)
{
    QByteArray head(5, '\0');
    head[0] = 1;
    // Only the plane number's low byte is kept, so 300 is stored as 44.
    head[4] = char(quint8(planeNumber));
    return head;
}

} // namespace SinglePlaneFile
