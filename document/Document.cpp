/*
 * Keeps a file's bytes (m_bytes) together with a map of open records, each held as one editable
 * text per row, and derives from them what differs, what is dirty and what changed on disk. A
 * record is opened from the stored bytes either as they are (open) or with the load's cleanups
 * applied (load). Its snapshots are loaded and base (bytes) and clean (rows). setFile, reload and
 * close reset the open records, history and flags and tell views through signals.
 */
#include "document/Document.h"

#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "files/PlaneFolder.h"
#include "files/SinglePlaneFile.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The texts of the 256 byte values, made once and shared by every row
// that holds one (a load then allocates no text).
const QString &byteText(quint8 byte)
{
    // The table is built once, on first use, so every row holding byte 7 shares the one text "7".
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> all;
        for (int value = 0; value < 256; ++value)
            all[value] = QString::number(value);
        return all;
    }();
    return texts[byte];
}

// A working text as a number; a byte's own digits without the general parse.
double rowNumber(const QString &text)
{
    // Texts longer than three characters, such as "0.13", cannot be a plain byte and take the
    // general parse; an empty text goes there too and gives 0.
    if (text.isEmpty() || text.size() > 3)
        return text.toDouble();
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return text.toDouble();
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

Document::Document(QObject *parent)
    : QObject(parent)
{
}

// --- The file ---------------------------------------------------------------

void Document::setFile(const QString &path, FileKind kind)
{
    // A new file drops every open record, its history, the disk-change list and all dirty flags.
    m_bytes.setFile(path, kind);
    m_records.clear();
    m_history.clear();
    m_changedOnDisk.clear();
    setDirtyFlags({});
    emit fileOpened();
    emit historyChanged();
}

bool Document::readFile(QString *error)
{
    // No value means the read failed; false means it succeeded but the bytes were the same, so
    // fileRead is emitted only on a real change.
    const std::optional<bool> changed = m_bytes.read(error);
    if (changed && *changed)
        emit fileRead();
    return changed.has_value();
}

int Document::recordCount()
{
    // Counts come from the bytes, which are read on first demand.
    if (!m_bytes.hasBytes())
        readFile();
    return m_bytes.recordCount();
}

int Document::promisedCount()
{
    if (!m_bytes.hasBytes())
        readFile();
    return m_bytes.promisedCount();
}

QByteArray Document::storedBytes(int id) const
{
    return m_bytes.record(id).toByteArray();
}

QByteArrayView Document::storedView(int id) const
{
    return m_bytes.record(id);
}

FieldTable::RowValues Document::values(int id) const
{
    // An open record answers with its working rows, edits included; any other comes from the
    // stored bytes, or all zeros when there are none.
    if (m_records.contains(id))
        return rowValues(id);
    const QByteArrayView stored = m_bytes.record(id);
    return stored.isEmpty() ? FieldTable::RowValues{}
                            : FieldTable::rowValues(QByteArray::fromRawData(stored.data(), stored.size()));
}

std::optional<QByteArray> Document::readRecord(int id, QString *error) const
{
    return ByteFile::read(pathOf(id), offsetOf(id), Record::kKnownLength, error);
}

void Document::refresh()
{
    if (file().path.isEmpty())
        return;
    // A file that cannot be read any more no longer holds any open record;
    // one that certainly did not change is not read again (7 MB each time a
    // window is activated otherwise).
    const bool readable = !hasFileBytes() || m_bytes.unchangedSinceRead() || readFile();
    QList<int> changed;
    for (auto record = m_records.cbegin(); record != m_records.cend(); ++record) {
        std::optional<QByteArray> there;
        // With the whole file in memory, a record is compared with its stored bytes; without it,
        // each open record is read from disk on its own.
        if (readable && hasFileBytes()) {
            const QByteArray stored = storedBytes(record.key());
            if (!stored.isEmpty())
                there = stored;
        } else if (readable) {
            QString ignored;
            there = readRecord(record.key(), &ignored);
        }
        // An unreadable file or record leaves there empty, so the record counts as changed on
        // disk.
        if (!there || *there != record->base)
            changed.append(record.key());
    }
    // The signal fires only when the list of changed ids differs from the last one.
    if (changed != m_changedOnDisk) {
        m_changedOnDisk = changed;
        emit changedOnDiskChanged();
    }
}

void Document::reload()
{
    // The ids are kept so each view of a formerly open record can be reset after the clear.
    const QList<int> ids = m_records.keys();
    m_records.clear();
    m_history.clear();
    setDirtyFlags({});
    if (hasFileBytes()) {
        m_bytes.relist(); // a folder is listed anew
        readFile();
    }
    for (int id : ids)
        emit recordReset(id);
    // With no record left open, this empties the disk-change list and signals if it held any.
    refresh();
    emit historyChanged();
}

// --- Records ----------------------------------------------------------------

void Document::fill(OpenRecord &record, qint64 offset, const QByteArray &bytes, bool asLoaded)
{
    record.offset = offset;
    // loaded and base start equal; the rows keep only the first kKnownLength bytes.
    record.loaded = bytes.left(Record::kKnownLength);
    record.base = record.loaded;
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        record.rows[row - 1] = byteText(quint8(bytes.at(row - 1)));
    // Only a load applies the cleanups; clean is taken after them, so a cleaned-up record is not
    // yet an edit.
    if (asLoaded)
        for (const FieldTable::RowWrite &write : FieldTable::loadWrites(FieldTable::rowValues(record.loaded)))
            record.rows[write.row - 1] = write.text;
    record.clean = record.rows;
}

void Document::load(int id, qint64 offset, const QByteArray &bytes, History history)
{
    fill(m_records[id], offset, bytes, true);
    // The bytes become the stored copy, so a later refresh compares the record with what it was
    // loaded from.
    m_bytes.store(id, bytes.left(Record::kKnownLength));
    // Clear drops the record's history; otherwise the history is sealed.
    if (history == History::Clear)
        m_history.dropRecord(id);
    else
        m_history.seal();
    clearDirty(id);
    if (m_changedOnDisk.removeAll(id) > 0)
        emit changedOnDiskChanged();
    emit recordReset(id);
    emit historyChanged();
}

void Document::open(int id, qint64 offset, const QByteArray &bytes)
{
    // An open record keeps its rows and edits, and bytes shorter than a record open nothing.
    if (m_records.contains(id) || bytes.size() < Record::kKnownLength)
        return;
    fill(m_records[id], offset, bytes, false);
}

void Document::open(int id)
{
    if (!hasFileBytes())
        readFile();
    open(id, offsetOf(id), storedBytes(id));
}

void Document::close(int id)
{
    // Closing a record that is not open changes nothing and emits nothing.
    if (!m_records.remove(id))
        return;
    m_history.dropRecord(id);
    clearDirty(id);
    if (m_changedOnDisk.removeAll(id) > 0)
        emit changedOnDiskChanged();
    emit recordReset(id);
    emit historyChanged();
}

bool Document::hasEdits(int id) const
{
    const auto record = m_records.constFind(id);
    return record != m_records.cend() && differsFromClean(*record);
}

qint64 Document::offset(int id) const
{
    const auto record = m_records.constFind(id);
    return record == m_records.cend() ? offsetOf(id) : record->offset;
}

QByteArray Document::loadedBytes(int id) const
{
    const auto record = m_records.constFind(id);
    return record == m_records.cend() ? QByteArray() : record->loaded;
}

QByteArray Document::baseBytes(int id) const
{
    const auto record = m_records.constFind(id);
    return record == m_records.cend() ? QByteArray() : record->base;
}

QString Document::row(int id, int row) const
{
    const auto record = m_records.constFind(id);
    if (record == m_records.cend() || row < Record::kFirstRow || row > Record::kLastRow)
        return {};
    return record->rows[row - 1];
}

FieldTable::RowValues Document::rowValues(int id) const
{
    FieldTable::RowValues values{};
    const auto record = m_records.constFind(id);
    if (record == m_records.cend())
        return values;
    // A record not open gives all zeros, not an error.
    for (int k = 0; k < Record::kKnownLength; ++k)
        values[k] = rowNumber(record->rows[k]);
    return values;
}

QString Document::decode(int id, const FieldTable::Field &field) const
{
    return FieldTable::decode(field, rowValues(id));
}

bool Document::rowChanged(int id, int row) const
{
    const auto record = m_records.constFind(id);
    // A row past the loaded bytes never counts as changed.
    if (record == m_records.cend() || record->loaded.size() < row)
        return false;
    // A text that is no single byte, such as "300" or "0.13", gives no value and so counts as
    // changed.
    return Number::ByteValue(record->rows[row - 1]) != std::optional<quint8>(quint8(record->loaded.at(row - 1)));
}

int Document::rowsDifferingFromFile(int id) const
{
    const auto record = m_records.constFind(id);
    // Counts rows whose text no longer names the base byte; a record without a full base counts 0.
    if (record == m_records.cend() || record->base.size() < Record::kKnownLength)
        return 0;
    int count = 0;
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        if (Number::ByteValue(record->rows[row - 1]) != std::optional<quint8>(quint8(record->base.at(row - 1))))
            ++count;
    return count;
}

QList<int> Document::changedRecords() const
{
    QList<int> ids;
    // Edited since their load or save, and not back at the file's bytes: a
    // record the load merely cleaned up is no change of the user's.
    for (auto record = m_records.cbegin(); record != m_records.cend(); ++record)
        if (differsFromClean(*record) && rowsDifferingFromFile(record.key()) > 0)
            ids.append(record.key());
    return ids;
}

RecordBytes Document::bytesToSave(int id, int firstRow) const
{
    const auto record = m_records.constFind(id);
    // Offset 0 and a message stand for "nothing to save" when the record is not open.
    if (record == m_records.cend())
        return {0, {}, QStringLiteral("No record is open, so there is nothing to save. Open a record first.")};
    return convertRows(record->rows, record->offset, firstRow);
}

// --- Dirty flags ------------------------------------------------------------

void Document::setDirty(int id)
{
    // dirtyChanged(true) is emitted only on the step from no dirty record to one.
    const bool was = isDirty();
    m_dirty.insert(id);
    if (!was)
        emit dirtyChanged(true);
}

void Document::clearDirty()
{
    setDirtyFlags({});
}

void Document::clearDirty(int id)
{
    // Clearing the last dirty record emits dirtyChanged(false); clearing one that was not dirty
    // emits nothing.
    if (m_dirty.remove(id) && m_dirty.isEmpty())
        emit dirtyChanged(false);
}

void Document::setDirtyFlags(const QSet<int> &dirty)
{
    const bool was = isDirty();
    m_dirty = dirty;
    // Emits only when the overall state flips, e.g. from {3} to {3, 5} stays silent.
    if (was != isDirty())
        emit dirtyChanged(isDirty());
}

