// The edits of a document: the one call that changes a record, values
// applied all or none, rows set as the grid's box writes them, batches,
// and undo and redo.
#include "document/Document.h"

#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <algorithm>

namespace {

// Texts are compared as the bytes they make; a text that makes none as text.
bool sameValue(const QString &a, const QString &b)
{
    const std::optional<quint8> byte = Number::ByteValue(a);
    return byte ? byte == Number::ByteValue(b) : a == b;
}

} // namespace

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
    if (!hasFileBytes())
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
    // United in place: a copy of every dirty flag per batch made thousands
    // of small batches quadratic.
    const bool wasDirty = document.isDirty();
    document.m_dirty.unite(document.m_batchMarked);
    document.m_batchMarked.clear();
    if (!wasDirty && document.isDirty())
        emit document.dirtyChanged(true);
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

