#include "files/FleetFile.h"

#include "files/ByteFile.h"
#include "record/CodePage.h"
#include "record/RecordLayout.h"

#include <QFile>

namespace FleetFile {

QString findIn(const QDir &folder)
{
    const QString wanted = QStringLiteral("planes.dat");
    // An exact match first, so a folder holding several spellings is read
    // and written through one and the same file.
    for (const QString &name : {QStringLiteral("PLANES.DAT"), wanted})
        if (QFileInfo(folder.filePath(name)).isFile())
            return folder.filePath(name);
    const QStringList names = folder.entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return {};
}

Shape shape(int promised, qint64 size)
{
    Shape shape{promised, 0, size, false};
    const qint64 firstEnd = recordPosition(0) + Record::kKnownLength;
    const qint64 whole = size < firstEnd ? 0 : (size - firstEnd) / Record::kRecordLength + 1;
    shape.listed = int(std::min<qint64>(promised, whole));
    shape.agrees = size >= kHeaderLength && size > recordPosition(promised - 1) && size < recordPosition(promised + 1);
    return shape;
}

namespace {

// The header's count: unsigned 16 bits, low byte first; 0 when the file is shorter.
int readPromised(QIODevice &device)
{
    const QByteArray header = device.read(2);
    return header.size() == 2 ? quint8(header.at(0)) + 256 * quint8(header.at(1)) : 0;
}

} // namespace

std::optional<Shape> readShape(const QString &path, QString *error)
{
    QFile file(path);
    if (!ByteFile::openToRead(file, error))
        return std::nullopt;
    return shape(readPromised(file), file.size());
}

Index readIndex(QIODevice &device)
{
    Index index;
    index.promised = readPromised(device);
    // A record is listed only when its 168 known bytes lie inside the file.
    const qint64 size = device.size();
    qint64 listed = 0;
    while (listed < index.promised && recordPosition(listed) + Record::kKnownLength <= size)
        ++listed;
    index.codes.reserve(listed);
    // Records are read a few hundred at a time, codes taken from each.
    constexpr qint64 kPiece = 256;
    for (qint64 first = 0; first < listed; first += kPiece) {
        const qint64 count = std::min(kPiece, listed - first);
        const qint64 start = recordPosition(first);
        const qint64 length = (count - 1) * Record::kRecordLength + Record::kKnownLength;
        if (!device.seek(start))
            break;
        const QByteArray piece = device.read(length);
        for (qint64 k = 0; k < count; ++k) {
            const qint64 at = k * Record::kRecordLength + Record::kCodeOffset;
            if (at + Record::kCodeLength > piece.size())
                return index;
            index.codes.append(CodePage::decode(QByteArrayView(piece).sliced(at, Record::kCodeLength)));
        }
    }
    return index;
}

std::optional<Index> readIndex(const QString &path, QString *error)
{
    QFile file(path);
    if (!ByteFile::openToRead(file, error))
        return std::nullopt;
    return readIndex(file);
}

} // namespace FleetFile
