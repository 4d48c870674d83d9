#include "document/Document.h"

#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "files/SinglePlaneFile.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Texts are compared as the bytes they make; a text that makes none as text.
bool sameValue(const QString &a, const QString &b)
{
    const std::optional<quint8> byte = Number::ByteValue(a);
    return byte ? byte == Number::ByteValue(b) : a == b;
}

// The texts of the 256 byte values, made once and shared by every row
// that holds one (a load then allocates no text).
const QString &byteText(quint8 byte)
{
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> all;
        for (int value = 0; value < 256; ++value)
            all[value] = QString::number(value);
        return all;
    }();
    return texts[byte];
}

QString recordName(int id, const FieldTable::RowValues &rows)
{
    return QStringLiteral("aircraft %1 (%2)").arg(id).arg(FieldTable::codeText(rows));
}

} // namespace

Document::Document(QObject *parent)
    : QObject(parent)
{
}

// --- The file ---------------------------------------------------------------

void Document::setFile(const QString &path, FileKind kind)
{
    const QFileInfo info(path);
    m_file = {path, info.exists() ? info.size() : -1, info.lastModified()};
    m_kind = kind;
    m_bytes.clear();
    m_hasBytes = false;
    m_records.clear();
    m_history.clear();
    m_changedOnDisk.clear();
    setDirtyFlags({});
    emit fileOpened();
    emit historyChanged();
}

qint64 Document::offsetOf(int id) const
{
    return m_kind == FileKind::SinglePlane ? SinglePlaneFile::kRecordPosition : FleetFile::recordPosition(id);
}

bool Document::readFile(QString *error)
{
    QString problem;
    QFile file(m_file.path);
    if (!ByteFile::openToRead(file, &problem)) {
        if (error)
            *error = problem;
        return false;
    }
    // Only the part that can hold records: a fleet's promised records (a
    // huge file behind them is not read), a plane file's one record.
    qint64 length = file.size();
    if (m_kind == FileKind::Fleet) {
        const QByteArray header = file.peek(2);
        const int promised = header.size() == 2 ? quint8(header[0]) | quint8(header[1]) << 8 : 0;
        length = std::min(length, FleetFile::recordPosition(promised));
    } else {
        length = std::min(length, SinglePlaneFile::kRecordPosition + Record::kRecordLength);
    }
    QByteArray bytes = file.read(length);
    if (bytes.size() != length) {
        if (error)
            *error = QStringLiteral("\"%1\" could not be read in full: %2.").arg(ByteFile::shown(m_file.path),
                                                                                 ByteFile::reason(file));
        return false;
    }
    const QFileInfo info(m_file.path);
    m_file.size = info.size();
    m_file.modified = info.lastModified();
    const bool changed = !m_hasBytes || bytes != m_bytes;
    m_bytes = std::move(bytes);
    m_hasBytes = true;
    if (changed)
        emit fileRead();
    return true;
}

int Document::recordCount()
{
    if (!m_hasBytes)
        readFile();
    if (m_kind == FileKind::SinglePlane)
        return m_bytes.size() >= SinglePlaneFile::kWrittenLength ? 1 : 0;
    const int promised = m_bytes.size() >= 2 ? quint8(m_bytes[0]) | quint8(m_bytes[1]) << 8 : 0;
    return FleetFile::shape(promised, m_bytes.size()).listed;
}

QByteArray Document::storedBytes(int id) const
{
    const qint64 at = offsetOf(id);
    if (id < 0 || at + Record::kKnownLength > m_bytes.size())
        return {};
    return m_bytes.mid(at, Record::kKnownLength);
}

QByteArrayView Document::storedView(int id) const
{
    const qint64 at = offsetOf(id);
    if (id < 0 || at + Record::kKnownLength > m_bytes.size())
        return {};
    return QByteArrayView(m_bytes.constData() + at, Record::kKnownLength);
}

FieldTable::RowValues Document::values(int id) const
{
    if (m_records.contains(id))
        return rowValues(id);
    const QByteArrayView stored = storedView(id);
    return stored.isEmpty() ? FieldTable::RowValues{}
                            : FieldTable::rowValues(QByteArray::fromRawData(stored.data(), stored.size()));
}

std::optional<QByteArray> Document::readRecord(int id, QString *error) const
{
    return ByteFile::read(m_file.path, offsetOf(id), Record::kKnownLength, error);
}

void Document::refresh()
{
    if (m_file.path.isEmpty())
        return;
    if (m_hasBytes)
        readFile();
    QList<int> changed;
    for (auto record = m_records.cbegin(); record != m_records.cend(); ++record) {
        std::optional<QByteArray> there;
        if (m_hasBytes) {
            const QByteArray stored = storedBytes(record.key());
            if (!stored.isEmpty())
                there = stored;
        } else {
            QString ignored;
            there = readRecord(record.key(), &ignored);
        }
        if (!there || *there != record->base)
            changed.append(record.key());
    }
    if (changed != m_changedOnDisk) {
        m_changedOnDisk = changed;
        emit changedOnDiskChanged();
    }
}

void Document::reload()
{
    const QList<int> ids = m_records.keys();
    m_records.clear();
    m_history.clear();
    setDirtyFlags({});
    if (m_hasBytes)
        readFile();
    for (int id : ids)
        emit recordReset(id);
    refresh();
    emit historyChanged();
}

// --- Records ----------------------------------------------------------------

void Document::fill(OpenRecord &record, qint64 offset, const QByteArray &bytes, bool asLoaded)
{
    record.offset = offset;
    record.loaded = bytes.left(Record::kKnownLength);
    record.base = record.loaded;
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        record.rows[row - 1] = byteText(quint8(bytes.at(row - 1)));
    if (asLoaded)
        for (const FieldTable::RowWrite &write : FieldTable::loadWrites(FieldTable::rowValues(record.loaded)))
            record.rows[write.row - 1] = write.text;
    record.clean = record.rows;
}

void Document::load(int id, qint64 offset, const QByteArray &bytes, History history)
{
    fill(m_records[id], offset, bytes, true);
    storeSaved(id, bytes.left(Record::kKnownLength));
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
    if (m_records.contains(id) || bytes.size() < Record::kKnownLength)
        return;
    fill(m_records[id], offset, bytes, false);
}

void Document::open(int id)
{
    if (!m_hasBytes)
        readFile();
    open(id, offsetOf(id), storedBytes(id));
}

void Document::close(int id)
{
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

namespace {

// A working row's text as a number. Nearly every row holds a byte's digits,
// read here without the general conversion: a table edit of a whole column
// reads every row of every record it touches.
double rowNumber(const QString &text)
{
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

FieldTable::RowValues Document::rowValues(int id) const
{
    FieldTable::RowValues values{};
    const auto record = m_records.constFind(id);
    if (record == m_records.cend())
        return values;
    for (int k = 0; k < Record::kKnownLength; ++k)
        values[k] = rowNumber(record->rows[k]);
    return values;
}

QString Document::decode(int id, const FieldTable::Field &field) const
{
    return FieldTable::decode(field, rowValues(id));
}

bool Document::fieldChanged(int id, const FieldTable::Field &field) const
{
    const auto record = m_records.constFind(id);
    if (record == m_records.cend())
        return false;
    return FieldTable::decode(field, rowValues(id)) != FieldTable::decode(field, FieldTable::rowValues(record->loaded));
}

bool Document::rowChanged(int id, int row) const
{
    const auto record = m_records.constFind(id);
    if (record == m_records.cend() || record->loaded.size() < row)
        return false;
    return Number::ByteValue(record->rows[row - 1]) != std::optional<quint8>(quint8(record->loaded.at(row - 1)));
}

int Document::rowsDifferingFromFile(int id) const
{
    const auto record = m_records.constFind(id);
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
    for (auto record = m_records.cbegin(); record != m_records.cend(); ++record)
        if (rowsDifferingFromFile(record.key()) > 0)
            ids.append(record.key());
    return ids;
}

RecordBytes Document::bytesToSave(int id, int firstRow) const
{
    const auto record = m_records.constFind(id);
    if (record == m_records.cend())
        return {0, {}, QStringLiteral("No record is open, so there is nothing to save. Open a record first.")};
    return convertRows(record->rows, record->offset, firstRow);
}

// --- Edits ------------------------------------------------------------------

FieldTable::Encoded Document::tryEdit(const FieldTable::Field &field, const QString &text,
                                      const FieldTable::RowValues &rows, EditOptions::Input input)
{
    const bool whole = input == EditOptions::Input::Value;
    if (whole)
        if (const QString refusal = FieldTable::valueRefusal(field, text); !refusal.isEmpty())
            return {{}, refusal};
    FieldTable::Encoded encoded = FieldTable::encode(field, text, rows);
    if (!encoded.ok() || !whole)
        return encoded;
    // A value given whole must make its bytes; a box's text may pass through
    // values that do not, and the save refuses them if they stay.
    for (const FieldTable::RowWrite &write : std::as_const(encoded.writes))
        if (!Number::ByteValue(write.text))
            return {{}, QStringLiteral("\"%1\" does not fit its bytes: row %2 would be %3, which is no byte "
                                       "from 0 to 255").arg(text).arg(write.row).arg(write.text)};
    return encoded;
}

FieldTable::Encoded Document::apply(int id, const FieldTable::Field &field, const QString &text,
                                    const EditOptions &options)
{
    if (!m_records.contains(id))
        return {{}, QStringLiteral("no record is open")};
    FieldTable::Encoded encoded = tryEdit(field, text, rowValues(id), options.input);
    if (encoded.ok())
        write(id, encoded.writes, field.label, options);
    return encoded;
}

Document::Refusal Document::applyAll(const QList<FieldEdit> &edits, const QString &stepName)
{
    if (!m_hasBytes)
        readFile();
    // Tried on copies first, so a refusal leaves every record as it was.
    QHash<int, FieldTable::RowValues> tried;
    for (qsizetype k = 0; k < edits.size(); ++k) {
        const FieldEdit &edit = edits[k];
        auto rows = tried.find(edit.id);
        if (rows == tried.end())
            rows = tried.insert(edit.id, values(edit.id));
        const FieldTable::Encoded encoded = tryEdit(*edit.field, edit.text, *rows, EditOptions::Input::Value);
        if (!encoded.ok())
            return {int(k), encoded.refusal};
        for (const FieldTable::RowWrite &write : encoded.writes)
            (*rows)[write.row - 1] = write.text.toDouble();
    }
    std::optional<Batch> oneStep;
    if (edits.size() > 1)
        oneStep.emplace(*this, stepName);
    for (const FieldEdit &edit : edits) {
        open(edit.id);
        apply(edit.id, *edit.field, edit.text);
    }
    return {};
}

bool Document::setRow(int id, int row, const QString &text, const EditOptions &options)
{
    if (!m_records.contains(id) || row < Record::kFirstRow || row > Record::kLastRow)
        return false;
    if (options.input == EditOptions::Input::Value && !Number::ByteValue(text))
        return false;
    write(id, {{row, text}}, QStringLiteral("row %1").arg(row), options);
    return true;
}

bool Document::write(int id, const QList<FieldTable::RowWrite> &writes, const QString &name,
                     const EditOptions &options)
{
    OpenRecord &record = m_records[id];
    HistoryStep step{options.stepName.isEmpty() ? name : options.stepName, options.mergeKey, {}};
    QList<int> changed;
    for (const FieldTable::RowWrite &write : writes) {
        QString &text = record.rows[write.row - 1];
        if (text == write.text)
            continue;
        const RowChange change{id, write.row, text, write.text};
        text = write.text;
        if (!changed.contains(write.row))
            changed.append(write.row);
        // A row written twice in one step keeps its first before.
        const auto known = std::find_if(step.changes.begin(), step.changes.end(), [&](const RowChange &c) {
            return c.row == change.row;
        });
        if (known != step.changes.end())
            known->after = change.after;
        else
            step.changes.append(change);
    }
    if (m_batchDepth > 0) {
        // The batch becomes one step when it ends.
        // Looked up by record and row: a batch may hold every row of a whole fleet.
        for (const RowChange &change : std::as_const(step.changes)) {
            const quint64 key = (quint64(quint32(change.record)) << 32) | quint32(change.row);
            if (const auto known = m_batchIndex.constFind(key); known != m_batchIndex.cend()) {
                m_batch.changes[*known].after = change.after;
            } else {
                m_batchIndex.insert(key, int(m_batch.changes.size()));
                m_batch.changes.append(change);
            }
        }
        if (options.marksDirty || !changed.isEmpty())
            m_batchMarked.insert(id);
    } else {
        if (options.marksDirty || !changed.isEmpty())
            setDirty(id);
        if (!changed.isEmpty())
            m_history.add(std::move(step));
    }
    if (changed.isEmpty())
        return false;
    emit rowsChanged(id, changed);
    if (m_batchDepth == 0)
        emit historyChanged();
    return true;
}

Document::Batch::Batch(Document &document, const QString &name)
    : m_document(document)
{
    if (document.m_batchDepth++ == 0) {
        document.m_batch = {name, {}, {}};
        document.m_batchMarked.clear();
    }
}

Document::Batch::~Batch()
{
    Document &document = m_document;
    if (--document.m_batchDepth > 0)
        return;
    HistoryStep step = std::move(document.m_batch);
    document.m_batch = {};
    document.m_batchIndex.clear();
    if (!document.m_batchMarked.isEmpty())
        document.setDirtyFlags(document.m_dirty | document.m_batchMarked);
    document.m_batchMarked.clear();
    if (step.changes.isEmpty())
        return;
    document.m_history.add(std::move(step));
    emit document.historyChanged();
}

void Document::restore(const HistoryStep &step, bool forward)
{
    // Changes go back in the reverse order they were made.
    QList<int> records;
    QHash<int, QList<int>> changed;
    for (qsizetype k = 0; k < step.changes.size(); ++k) {
        const RowChange &change = step.changes.at(forward ? k : step.changes.size() - 1 - k);
        const auto record = m_records.find(change.record);
        if (record == m_records.end())
            continue;
        record->rows[change.row - 1] = forward ? change.after : change.before;
        QList<int> &rows = changed[change.record];
        if (rows.isEmpty())
            records.append(change.record);
        rows.append(change.row);
    }
    QSet<int> dirty = m_dirty;
    for (int id : std::as_const(records)) {
        if (differsFromClean(m_records[id]))
            dirty.insert(id);
        else
            dirty.remove(id);
    }
    for (int id : std::as_const(records))
        emit rowsChanged(id, changed.value(id));
    setDirtyFlags(dirty);
    emit historyChanged();
}

bool Document::differsFromClean(const OpenRecord &record) const
{
    for (int k = 0; k < Record::kKnownLength; ++k)
        if (!sameValue(record.rows[k], record.clean[k]))
            return true;
    return false;
}

void Document::undo()
{
    if (m_history.canUndo() && m_batchDepth == 0)
        restore(m_history.undo(), false);
}

void Document::redo()
{
    if (m_history.canRedo() && m_batchDepth == 0)
        restore(m_history.redo(), true);
}

// --- Dirty flags ------------------------------------------------------------

void Document::setDirty(int id)
{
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
    if (m_dirty.remove(id) && m_dirty.isEmpty())
        emit dirtyChanged(false);
}

void Document::setDirtyFlags(const QSet<int> &dirty)
{
    const bool was = isDirty();
    m_dirty = dirty;
    if (was != isDirty())
        emit dirtyChanged(isDirty());
}

// --- Saving -----------------------------------------------------------------

FileSync::Result Document::save(const QList<int> &ids, Backup::Policy backup, Questions &questions)
{
    using Status = FileSync::Result::Status;
    // Every record is converted before anything is asked or written.
    QList<FileSync::Piece> pieces;
    QStringList refused;
    for (int id : ids) {
        const RecordBytes bytes = bytesToSave(id);
        if (!bytes.ok()) {
            refused << (ids.size() == 1 ? bytes.error
                                        : QStringLiteral("%1: %2").arg(recordName(id, rowValues(id)), bytes.error));
            continue;
        }
        pieces.append({bytes.offset, bytes.bytes, baseBytes(id), recordName(id, rowValues(id))});
    }
    if (!refused.isEmpty())
        return {Status::Refused,
                ids.size() == 1 ? refused.first()
                                : QStringLiteral("Nothing was written, because these aircraft cannot be saved:\n%1")
                                      .arg(refused.join(u'\n')),
                {}, {}};
    const FileSync::Result result = FileSync::writeInPlace(m_file.path, pieces, backup, questions);
    if (!result.written())
        return result;
    // The saved state in one pass: a whole fleet saved is not looked at once per record.
    QSet<int> dirty = m_dirty;
    for (qsizetype k = 0; k < ids.size(); ++k) {
        OpenRecord &record = m_records[ids[k]];
        record.base = pieces[k].bytes;
        record.clean = record.rows;
        storeSaved(ids[k], pieces[k].bytes);
        dirty.remove(ids[k]);
    }
    m_history.seal();
    const QFileInfo info(m_file.path);
    m_file.size = info.size();
    m_file.modified = info.lastModified();
    setDirtyFlags(dirty);
    const QSet<int> saved(ids.cbegin(), ids.cend());
    if (m_changedOnDisk.removeIf([&saved](int id) { return saved.contains(id); }) > 0)
        emit changedOnDiskChanged();
    emit recordsSaved(ids);
    emit historyChanged();
    return result;
}

void Document::storeSaved(int id, const QByteArray &bytes)
{
    // The bytes held follow what the file holds at the record's place.
    const qint64 at = offsetOf(id);
    if (m_hasBytes && at + bytes.size() <= m_bytes.size())
        m_bytes.replace(at, bytes.size(), bytes);
}

void Document::markSavedElsewhere(int id)
{
    const auto record = m_records.find(id);
    if (record == m_records.end())
        return;
    record->clean = record->rows;
    m_history.seal();
    clearDirty(id);
    emit recordsSaved({id});
    emit historyChanged();
}
