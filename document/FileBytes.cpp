/*
 * Holds one in-memory image of the records. For a fleet or single-plane file it is the file's
 * leading bytes; for a folder it is each listed plane file's record, kKnownLength bytes each,
 * packed in listing order. setFile() resets everything, and read() fills the image and reports
 * whether it changed. record(), store(), pathOf() and offsetOf() map a record id to its place in
 * the image and on disk. takeIdentity() stamps size, modification time and read time, which
 * unchangedSinceRead() compares later.
 */
#include "document/FileBytes.h"

#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "files/PlaneFolder.h"
#include "files/SinglePlaneFile.h"
#include "record/RecordLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void FileBytes::setFile(const QString &path, FileKind kind)
{
    const QFileInfo info(path);
    // Size -1 marks a path that did not exist when set.
    m_file = {path, info.exists() ? info.size() : -1, info.lastModified()};
    m_kind = kind;
    m_bytes.clear();
    m_hasBytes = false;
    m_names.clear();
    m_readable.clear();
    m_ignored = 0;
}

void FileBytes::relist()
{
    // Clearing the bytes and names makes the next read list a folder's files anew.
    setFile(m_file.path, m_kind);
}

std::optional<bool> FileBytes::read(QString *error)
{
    if (m_kind == FileKind::Folder)
        return readFolder(error);
    QString problem;
    QFile file(m_file.path);
    if (!ByteFile::openToRead(file, &problem)) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    // Only the part that can hold records: a fleet's promised records (a
    // huge file behind them is not read), a plane file's one record.
    qint64 length = file.size();
    if (m_kind == FileKind::Fleet) {
        const QByteArray header = file.peek(2);
        // Little-endian 16-bit count; a file shorter than two bytes promises 0. For example, bytes
        // 0x05, 0x01 give 5 + 256 = 261.
        const int promised = header.size() == 2 ? quint8(header[0]) | quint8(header[1]) << 8 : 0;
        // Reading stops where the record after the last promised one would begin, or at the file's
        // end.
        length = std::min(length, FleetFile::recordPosition(promised));
    } else {
        length = std::min(length, SinglePlaneFile::kRecordPosition + Record::kRecordLength);
    }
    QByteArray bytes = file.read(length);
    // A short read leaves the held bytes and identity untouched.
    if (bytes.size() != length) {
        if (error)
            *error = QStringLiteral("\"%1\" could not be read in full: %2.").arg(ByteFile::shown(m_file.path),
                                                                                 ByteFile::reason(file));
        return std::nullopt;
    }
    // Identity is taken only after a complete read, so it describes the bytes now held.
    takeIdentity();
    const bool changed = !m_hasBytes || bytes != m_bytes;
    m_bytes = std::move(bytes);
    m_hasBytes = true;
    return changed;
}

std::optional<bool> FileBytes::readFolder(QString *error)
{
    // The folder is listed only on the first read after setFile() or relist(); later reads reuse
    // the names, so ids keep naming the same files.
    if (!m_hasBytes) {
        QString problem;
        const std::optional<PlaneFolder::Listing> listing = PlaneFolder::list(m_file.path, &problem);
        if (!listing) {
            if (error)
                *error = problem;
            return std::nullopt;
        }
        m_names = listing->names;
        m_ignored = listing->ignored;
    }
    // Zero-filled; a file that cannot be read keeps zeros there and is marked unreadable.
    QByteArray bytes(qint64(m_names.size()) * Record::kKnownLength, '\0');
    QList<bool> readable(m_names.size(), false);
    for (int id = 0; id < m_names.size(); ++id) {
        QString ignored;
        const std::optional<QByteArray> record = SinglePlaneFile::readRecord(pathOf(id), &ignored);
        if (!record)
            continue; // gone or cut short since it was listed: it holds no record now
        bytes.replace(at(id), Record::kKnownLength, *record);
        readable[id] = true;
    }
    // A change in which files are readable counts as a change even when the bytes match.
    const bool changed = !m_hasBytes || bytes != m_bytes || readable != m_readable;
    m_bytes = std::move(bytes);
    m_readable = std::move(readable);
    m_hasBytes = true;
    return changed;
}

int FileBytes::recordCount() const
{
    switch (m_kind) {
    case FileKind::SinglePlane:
        // A single-plane file holds its record only when the image reaches kWrittenLength.
        return m_bytes.size() >= SinglePlaneFile::kWrittenLength ? 1 : 0;
    case FileKind::Folder:
        return int(m_names.size());
    case FileKind::Fleet:
        break;
    }
    // A fleet's count comes from its promised count and the image size.
    return FleetFile::shape(promisedCount(), m_bytes.size()).listed;
}

int FileBytes::promisedCount() const
{
    if (m_kind != FileKind::Fleet)
        return -1;
    return m_bytes.size() >= 2 ? quint8(m_bytes[0]) | quint8(m_bytes[1]) << 8 : 0;
}

qint64 FileBytes::at(int id) const
{
    // Folder records are packed in the image; otherwise the image starts at the file's start, so
    // the file offset indexes it directly.
    return m_kind == FileKind::Folder ? qint64(id) * Record::kKnownLength : offsetOf(id);
}

QByteArrayView FileBytes::record(int id) const
{
    const qint64 start = at(id);
    // Empty for a negative id, a record past the image's end, or a folder file unreadable at the
    // last read; value() gives false for an id beyond the list.
    if (id < 0 || start + Record::kKnownLength > m_bytes.size() || (m_kind == FileKind::Folder && !m_readable.value(id)))
        return {};
    return QByteArrayView(m_bytes.constData() + start, Record::kKnownLength);
}

void FileBytes::store(int id, const QByteArray &rows)
{
    const qint64 start = at(id);
    // The size and time stay those of the last whole read: the next look
    // reads the file again and sees any other change made meanwhile.
    if (m_hasBytes && id >= 0 && start + rows.size() <= m_bytes.size())
        m_bytes.replace(start, rows.size(), rows);
}

void FileBytes::takeIdentity()
{
    const QFileInfo info(m_file.path);
    m_file.size = info.size();
    m_file.modified = info.lastModified();
    m_readAt = QDateTime::currentDateTimeUtc();
}

bool FileBytes::unchangedSinceRead() const
{
    if (!m_hasBytes || m_kind == FileKind::Folder || !m_readAt.isValid())
        return false;
    const QFileInfo info(m_file.path);
    // The modification time must lie more than 2000 ms before the read. For example, modified at
    // 10:00:00.000 and read at 10:00:01.500 gives 1500 ms, so the file is treated as possibly
    // changed.
    return info.exists() && info.size() == m_file.size && info.lastModified() == m_file.modified
           && m_file.modified.toUTC().msecsTo(m_readAt) > 2000;
}

QString FileBytes::pathOf(int id) const
{
    if (m_kind != FileKind::Folder)
        return m_file.path;
    // An id outside the listing gives an empty path.
    return id >= 0 && id < m_names.size() ? QDir(m_file.path).filePath(m_names[id]) : QString();
}

qint64 FileBytes::offsetOf(int id) const
{
    return m_kind == FileKind::Fleet ? FleetFile::recordPosition(id) : SinglePlaneFile::kRecordPosition;
}

QString FileBytes::nameOf(int id) const
{
    return m_kind == FileKind::Folder ? m_names.value(id) : QString::number(id);
}

QStringList FileBytes::watchedPaths() const
{
    // An empty path watches nothing; a folder watches each listed file rather than the folder
    // itself.
    if (m_kind != FileKind::Folder)
        return m_file.path.isEmpty() ? QStringList() : QStringList{m_file.path};
    QStringList paths;
    for (int id = 0; id < m_names.size(); ++id)
        paths.append(pathOf(id));
    return paths;
}
