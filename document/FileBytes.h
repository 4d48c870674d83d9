#pragma once
// The bytes of a document's file as last read or written: where each
// record stands in them and in which file. A fleet's records stand one after
// another behind its header, a single-plane file holds one, and a folder's
// plane files are one record each, in file-name order.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The file a document was read from, as it was when last read or written.
struct FileIdentity {
    QString path;
    qint64 size = -1;
    QDateTime modified;
};

// How records lie in the file: a fleet's records one after another behind
// its header, the one record of a single-plane file, or a folder of
// single-plane files, each file a record, in file-name order.
enum class FileKind { Fleet, SinglePlane, Folder };

class FileBytes
{
public:
    // A file (or folder) not read yet.
    void setFile(const QString &path, FileKind kind);
    const FileIdentity &identity() const { return m_file; }
    FileKind kind() const { return m_kind; }

    // Reads the bytes (again): true when they are not what was held before;
    // nothing, and why, when the file cannot be read. A folder keeps the files
    // it listed when first read, so a record keeps naming one file; relist()
    // lists them anew.
    std::optional<bool> read(QString *error);
    void relist();
    bool hasBytes() const { return m_hasBytes; }
    // Whether the file certainly holds what was read: its size and time are
    // those of the read, and that time lay well before the read (a later
    // write cannot have kept it). A folder is always looked at again.
    bool unchangedSinceRead() const;

    int recordCount() const;
    // The count a fleet's header promises; -1 for a single-plane file or a
    // folder, which promise none.
    int promisedCount() const;
    // Rows 1..168 of record id; empty when the file does not hold them.
    QByteArrayView record(int id) const;
    // The file now holds these rows at record id's place.
    void store(int id, const QByteArray &rows);

    // Record id's file and the offset of its row 1 in that file.
    QString pathOf(int id) const;
    qint64 offsetOf(int id) const;
    // Record id as messages and views name it: its index, or a folder's file name.
    QString nameOf(int id) const;
    int ignoredFiles() const { return m_ignored; }
    QStringList watchedPaths() const;

private:
    qint64 at(int id) const;
    std::optional<bool> readFolder(QString *error);

    void takeIdentity();

    FileIdentity m_file;
    QDateTime m_readAt; // when m_file's size and time were taken
    FileKind m_kind = FileKind::Fleet;
    QByteArray m_bytes;     // the file; a folder's records one after another
    bool m_hasBytes = false;
    QStringList m_names;    // a folder's plane files
    QList<bool> m_readable; // a folder's files that could be read the last time
    int m_ignored = 0;
};
