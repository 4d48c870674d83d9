#include "document/Document.h"

#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QFileInfo>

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

} // namespace

Document::Document(QObject *parent)
    : QObject(parent)
{
}

void Document::setFile(const QString &path)
{
    const QFileInfo info(path);
    m_file = {path, info.exists() ? info.size() : -1, info.lastModified()};
}

void Document::fill(OpenRecord &record, qint64 offset, const QByteArray &bytes)
{
    record.offset = offset;
    record.loaded = bytes.left(Record::kKnownLength);
    record.inFile = record.loaded;
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        record.rows[row - 1] = byteText(quint8(bytes.at(row - 1)));
    for (const FieldTable::RowWrite &write : FieldTable::loadWrites(FieldTable::rowValues(record.loaded)))
        record.rows[write.row - 1] = write.text;
    record.clean = record.rows;
}

void Document::load(int id, qint64 offset, const QByteArray &bytes, History history)
{
    if (history == History::Clear)
        m_records.clear();
    fill(m_records[id], offset, bytes);
    if (history == History::Clear)
        m_history.clear();
    else
        m_history.seal();
    clearDirty();
    emit recordReset(id);
    emit historyChanged();
}

qint64 Document::offset(int id) const
{
    const auto record = m_records.constFind(id);
    return record == m_records.cend() ? 0 : record->offset;
}

QByteArray Document::loadedBytes(int id) const
{
    const auto record = m_records.constFind(id);
    return record == m_records.cend() ? QByteArray() : record->loaded;
}

QByteArray Document::fileBytes(int id) const
{
    const auto record = m_records.constFind(id);
    return record == m_records.cend() ? QByteArray() : record->inFile;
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
    for (int k = 0; k < Record::kKnownLength; ++k)
        values[k] = record->rows[k].toDouble();
    return values;
}

QString Document::decode(int id, const FieldTable::Field &field) const
{
    return FieldTable::decode(field, rowValues(id));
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
    if (record == m_records.cend() || record->inFile.size() < Record::kKnownLength)
        return 0;
    int count = 0;
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        if (Number::ByteValue(record->rows[row - 1]) != std::optional<quint8>(quint8(record->inFile.at(row - 1))))
            ++count;
    return count;
}

RecordBytes Document::bytesToSave(int id, int firstRow) const
{
    const auto record = m_records.constFind(id);
    if (record == m_records.cend())
        return {0, {}, QStringLiteral("No record is open, so there is nothing to save. Open a record first.")};
    return convertRows(record->rows, record->offset, firstRow);
}

FieldTable::Encoded Document::apply(int id, const FieldTable::Field &field, const QString &text,
                                    const EditOptions &options)
{
    if (!m_records.contains(id))
        return {{}, QStringLiteral("no record is open")};
    FieldTable::Encoded encoded = FieldTable::encode(field, text, rowValues(id));
    if (encoded.ok())
        write(id, encoded.writes, field.label, options);
    return encoded;
}

void Document::setRow(int id, int row, const QString &text, const EditOptions &options)
{
    if (m_records.contains(id) && row >= Record::kFirstRow && row <= Record::kLastRow)
        write(id, {{row, text}}, QStringLiteral("row %1").arg(row), options);
}

void Document::write(int id, const QList<FieldTable::RowWrite> &writes, const QString &name,
                     const EditOptions &options)
{
    OpenRecord &record = m_records[id];
    HistoryStep step{options.stepName.isEmpty() ? name : options.stepName, options.mergeKey, {}};
    QList<int> changed;
    for (const FieldTable::RowWrite &write : writes) {
        QString &text = record.rows[write.row - 1];
        if (text == write.text)
            continue;
        addChange(step.changes, {id, write.row, text, write.text});
        text = write.text;
        if (!changed.contains(write.row))
            changed.append(write.row);
    }
    if (m_batchDepth > 0) {
        // The batch becomes one step when it ends.
        // Looked up by record and row: a batch may hold every row of a whole fleet.
        for (const RowChange &change : step.changes) {
            const quint64 key = (quint64(quint32(change.record)) << 32) | quint32(change.row);
            if (const auto known = m_batchIndex.constFind(key); known != m_batchIndex.cend()) {
                m_batch.changes[*known].after = change.after;
            } else {
                m_batchIndex.insert(key, int(m_batch.changes.size()));
                m_batch.changes.append(change);
            }
        }
        m_batchMarksDirty = m_batchMarksDirty || options.marksDirty;
    } else {
        if (options.marksDirty || !changed.isEmpty())
            setDirty();
        if (!changed.isEmpty())
            m_history.add(std::move(step));
    }
    if (changed.isEmpty())
        return;
    emit rowsChanged(id, changed);
    if (m_batchDepth == 0)
        emit historyChanged();
}

void Document::addChange(QList<RowChange> &changes, const RowChange &change)
{
    // A row written twice in one step keeps its first before.
    for (RowChange &known : changes)
        if (known.record == change.record && known.row == change.row) {
            known.after = change.after;
            return;
        }
    changes.append(change);
}

Document::Batch::Batch(Document &document, const QString &name)
    : m_document(document)
{
    if (document.m_batchDepth++ == 0) {
        document.m_batch = {name, {}, {}};
        document.m_batchMarksDirty = false;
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
    if (document.m_batchMarksDirty || !step.changes.isEmpty())
        document.setDirty();
    if (step.changes.isEmpty())
        return;
    document.m_history.add(std::move(step));
    emit document.historyChanged();
}

void Document::open(int id, qint64 offset, const QByteArray &bytes)
{
    if (!m_records.contains(id))
        fill(m_records[id], offset, bytes);
}

void Document::markSaved(int id, const QByteArray &bytes)
{
    const auto record = m_records.find(id);
    if (record == m_records.end())
        return;
    record->inFile = bytes.left(Record::kKnownLength);
    markSavedElsewhere(id);
}

void Document::markSavedElsewhere(int id)
{
    const auto record = m_records.find(id);
    if (record == m_records.end())
        return;
    record->clean = record->rows;
    m_history.seal();
    setDirtyFlag(differsFromClean());
    emit recordSaved(id);
    emit historyChanged();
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
        if (!records.contains(change.record))
            records.append(change.record);
        changed[change.record].append(change.row);
    }
    for (int id : records)
        emit rowsChanged(id, changed.value(id));
    setDirtyFlag(differsFromClean());
    emit historyChanged();
}

bool Document::differsFromClean() const
{
    for (const OpenRecord &record : m_records)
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

void Document::setDirtyFlag(bool dirty)
{
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(dirty);
}
