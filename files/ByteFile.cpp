#include "files/ByteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ByteFile {
namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Repeats a positioned read or write until size bytes are through; false
// with errno set when it stops part way, *done telling how many went through.
template <typename Transfer>
bool transferAll(qint64 size, qint64 *done, Transfer transfer)
{
    *done = 0;
    while (*done < size) {
        const ssize_t n = transfer(*done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        *done += n;
    }
    return true;
}

bool writeAllAt(int fd, qint64 offset, const QByteArray &bytes, qint64 *written)
{
    return transferAll(bytes.size(), written, [&](qint64 done) {
        return ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
    });
}

bool readAllAt(int fd, qint64 offset, QByteArray &bytes)
{
    qint64 read = 0;
    return transferAll(bytes.size(), &read, [&](qint64 done) {
        return ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(offset + done));
    });
}

QString nothingWritten(const QString &message)
{
    return message + QStringLiteral("\nNothing was written.");
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { if (m_fd >= 0) ::close(m_fd); }
    int get() const { return m_fd; }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    // Hands the descriptor to the caller, who closes it.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes now, so a failure to close is seen; false with errno set.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

} // namespace

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString reason(const QFileDevice &file)
{
    const QString text = file.errorString();
    const int error = errno;
    if (!text.isEmpty() && !text.contains(QLatin1String("Unknown error"), Qt::CaseInsensitive))
        return text;
    return error != 0 ? systemReason(error) : QStringLiteral("the system gave no reason");
}

QString notRegularFile(const QString &path)
{
    const QFileInfo info(path); // follows links, so a link to a pipe or a device is seen as one
    if (!info.exists())
        return QStringLiteral("\"%1\" does not exist.").arg(shown(path));
    if (!info.isFile())
        return QStringLiteral("\"%1\" is not a regular file (it is a folder, a named pipe or a device).")
            .arg(shown(path));
    return {};
}

bool openToRead(QFile &file, QString *error)
{
    // Opening a named pipe or a device would wait for data that may never
    // come: only a regular file holds records.
    if (const QString refused = notRegularFile(file.fileName()); !refused.isEmpty()) {
        *error = refused;
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("\"%1\" cannot be read: %2.").arg(shown(file.fileName()), reason(file));
        return false;
    }
    return true;
}

std::optional<QByteArray> read(const QString &path, qint64 offset, qint64 length, QString *error)
{
    QFile file(path);
    if (!openToRead(file, error))
        return std::nullopt;
    if (file.size() < offset + length) {
        *error = QStringLiteral("\"%1\" is too short: it holds %2 bytes, but the record needs "
                                "bytes %3 to %4.")
                     .arg(shown(path))
                     .arg(file.size())
                     .arg(offset)
                     .arg(offset + length - 1);
        return std::nullopt;
    }
    if (!file.seek(offset)) {
        *error = QStringLiteral("\"%1\" cannot be read at byte %2.").arg(shown(path)).arg(offset);
        return std::nullopt;
    }
    QByteArray bytes = file.read(length);
    if (bytes.size() != length) {
        *error = QStringLiteral("\"%1\" could not be read in full: %2.").arg(shown(path), reason(file));
        return std::nullopt;
    }
    return bytes;
}

namespace {

// The file opened for an in-place write of the spans, with the bytes there
// in *there; -1 and a message (nothing written) when it is gone, special,
// not writable or too short.
int openForWrite(const QString &path, const QList<Span> &spans, QList<QByteArray> *there, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    FileDescriptor fd(::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        *error = errno == ENOENT
                     ? nothingWritten(QStringLiteral("\"%1\" no longer exists.").arg(shown(path)))
                     : nothingWritten(QStringLiteral("\"%1\" cannot be opened for writing: %2.").arg(shown(path), systemReason(errno)));
        return -1;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        *error = nothingWritten(QStringLiteral("\"%1\" is not a regular file.").arg(shown(path)));
        return -1;
    }
    there->clear();
    there->reserve(spans.size());
    for (const Span &span : spans) {
        // An in-place save writes inside the file as it was read; a file that
        // has become shorter since is not padded out with a record in the void.
        if (status.st_size < span.offset + span.length) {
            *error = nothingWritten(QStringLiteral("\"%1\" has become shorter (%2 bytes) since the record was read from it.")
                                        .arg(shown(path))
                                        .arg(qint64(status.st_size)));
            return -1;
        }
        QByteArray bytes(span.length, Qt::Uninitialized);
        if (!readAllAt(fd.get(), span.offset, bytes)) {
            *error = nothingWritten(QStringLiteral("\"%1\" cannot be read before writing: %2.").arg(shown(path), systemReason(errno)));
            return -1;
        }
        there->append(bytes);
    }
    return fd.release();
}

} // namespace

std::optional<QList<QByteArray>> readForWrite(const QString &path, const QList<Span> &spans, QString *error)
{
    QList<QByteArray> there;
    FileDescriptor fd(openForWrite(path, spans, &there, error));
    if (fd.get() < 0)
        return std::nullopt;
    return there;
}

QString writePieces(const QString &path, const QList<Piece> &pieces, int *changed)
{
    QList<Span> spans;
    spans.reserve(pieces.size());
    for (const Piece &piece : pieces)
        spans.append({piece.offset, piece.bytes.size()});
    QList<QByteArray> original;
    QString refused;
    FileDescriptor fd(openForWrite(path, spans, &original, &refused));
    if (fd.get() < 0)
        return refused;
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (!pieces[k].expected.isEmpty() && original[k] != pieces[k].expected) {
            if (changed)
                *changed = int(k);
            return nothingWritten(QStringLiteral("\"%1\" was changed by another program since the record was read from it.")
                                      .arg(shown(path)));
        }
    }

    qsizetype done = 0;      // pieces written whole
    qint64 partWritten = 0;  // bytes of the piece after them
    bool ok = true;
    for (; done < pieces.size(); ++done) {
        if (!writeAllAt(fd.get(), pieces[done].offset, pieces[done].bytes, &partWritten)) {
            ok = false;
            break;
        }
    }
    if (ok && ::fsync(fd.get()) == 0 && fd.close())
        return {};
    const QString cause = systemReason(errno);
    const QString failed = QStringLiteral("Writing \"%1\" failed: %2.").arg(shown(path), cause);
    // Only the bytes that went out need to go back; a sync that failed may
    // have lost any of them, so then every piece goes back.
    bool putBack = fd.get() >= 0;
    for (qsizetype k = 0; putBack && k < pieces.size() && k <= done; ++k) {
        const QByteArray back = k < done || ok ? original[k] : original[k].left(partWritten);
        qint64 written = 0;
        putBack = writeAllAt(fd.get(), pieces[k].offset, back, &written);
    }
    if (putBack && ::fsync(fd.get()) == 0)
        return failed + QStringLiteral("\nThe bytes that were there have been written back: the file is as it was.");
    QStringList spansText;
    for (qsizetype k = 0; k < pieces.size() && spansText.size() < 8; ++k)
        spansText << QStringLiteral("%1 to %2").arg(pieces[k].offset).arg(pieces[k].offset + pieces[k].bytes.size() - 1);
    if (spansText.size() < pieces.size())
        spansText << QStringLiteral("and %1 more stretches").arg(pieces.size() - spansText.size());
    return failed
        + QStringLiteral("\nPutting the bytes that were there back failed too (%1): bytes %2 of the file "
                         "may be changed.")
              .arg(systemReason(errno), spansText.join(QStringLiteral(", ")));
}

QString writeWhole(const QString &path, const std::function<QString(QIODevice &)> &produce)
{
    // Written beside the target and renamed over it only when all of it is
    // on disk: never a partial file, and a replaced file stays whole on failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("\"%1\" cannot be written: %2.").arg(shown(path), reason(file));
    const QString problem = produce(file);
    if (!problem.isEmpty()) {
        file.cancelWriting();
        return problem;
    }
    // commit() alone can report success for data its buffer never got out:
    // the flush is checked first.
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString cause = reason(file);
        file.cancelWriting();
        return QStringLiteral("Writing \"%1\" failed: %2.").arg(shown(path), cause);
    }
    if (::fsync(file.handle()) != 0) {
        const QString cause = systemReason(errno);
        file.cancelWriting();
        return QStringLiteral("Writing \"%1\" failed: %2.").arg(shown(path), cause);
    }
    if (!file.commit())
        return QStringLiteral("Writing \"%1\" failed: %2.").arg(shown(path), reason(file));
    return {};
}

} // namespace ByteFile
