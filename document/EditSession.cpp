/*
 * Routes every cell write into the grid and decides where, if anywhere, it is recorded. Held
 * writes are dropped. Quiet writes change only the grid. Writes outside a step become one-change
 * history steps. Writes inside a step collect in m_pending until the outermost EditStep is
 * destroyed. Undo and redo replay a step's texts quietly, then recompute the dirty flag against
 * the snapshot markClean() took. The guard classes only raise and lower depth counters on the
 * session, so their scopes decide how writes are treated.
 */
#include "document/EditSession.h"

#include "record/NumberText.h"
#include "record/RecordLayout.h"

EditSession::EditSession(QObject *parent)
    : QObject(parent)
{
}

void EditSession::writeValue(int row, const QString &text)
{
    // Checked before anything else, so a held write reaches neither the grid nor the history.
    if (m_heldDepth > 0)
        return;
    const QString before = value(row);
    if (before == text)
        return;
    m_grid.setText(row, RecordGridModel::Value, text);
    // Quiet writes change the grid but leave the history, the pending step and the dirty flag
    // untouched.
    if (m_quietDepth > 0)
        return;
    if (m_stepDepth == 0) {
        // A write outside any user action still goes into the history.
        m_history.add({QStringLiteral("row %1").arg(row), {}, {{row, before, text}}});
        emit historyChanged();
        return;
    }
    // Inside one step a row written twice keeps its first before, so undoing the step restores the
    // value from before the action.
    for (RowChange &change : m_pending.changes)
        if (change.row == row) {
            change.after = text;
            return;
        }
    m_pending.changes.append({row, before, text});
}

void EditSession::writeValues(const QList<FieldTable::RowWrite> &writes)
{
    for (const FieldTable::RowWrite &write : writes)
        writeValue(write.row, write.text);
}

FieldTable::RowValues EditSession::rowValues() const
{
    FieldTable::RowValues rows{};
    // Row r goes to index r-1; a text that is not a number reads as 0.
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        rows[row - 1] = value(row).toDouble();
    return rows;
}

void EditSession::setDirtyFlag(bool dirty)
{
    if (m_dirty == dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(dirty);
}

void EditSession::openRecord(const QByteArray &bytes, qint64 recordPosition)
{
    m_recordPosition = recordPosition;
    m_grid.fillRecord(bytes, recordPosition);
    // Kept as the baseline that rowsDifferingFromFile() compares against.
    m_fileBytes = bytes.left(Record::kKnownLength);
    m_recordOpen = true;
}

void EditSession::markClean(History history)
{
    m_cleanValues.clear();
    // One value per row at index row-1: the reference restore() compares against to decide the
    // dirty flag.
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        m_cleanValues.append(value(row));
    if (history == History::Clear)
        m_history.clear();
    else
        m_history.seal();
    clearDirty();
    emit historyChanged();
}

void EditSession::markSaved(const QByteArray &bytes)
{
    m_fileBytes = bytes.left(Record::kKnownLength);
}

int EditSession::rowsDifferingFromFile() const
{
    // Without a full baseline no row is reported as differing.
    if (m_fileBytes.size() < Record::kKnownLength)
        return 0;
    int count = 0;
    for (int row = Record::kFirstRow; row <= Record::kLastRow; ++row)
        if (Number::ByteValue(value(row)) != std::optional<quint8>(quint8(m_fileBytes.at(row - 1))))
            ++count;
    return count;
}

void EditSession::restore(const HistoryStep &step, bool forward)
{
    {
        // The guard ends before the dirty check, and recordRestored is emitted inside it, so
        // editor write-backs caused by the refresh are not recorded.
        const QuietEdits quiet(*this);
        for (qsizetype k = 0; k < step.changes.size(); ++k) {
            // Undo walks the changes backwards, so a row listed twice ends at its earliest before.
            const RowChange &change = step.changes.at(forward ? k : step.changes.size() - 1 - k);
            m_grid.setText(change.row, RecordGridModel::Value, forward ? change.after : change.before);
        }
        emit recordRestored();
    }
    // A snapshot whose size is not kKnownLength, such as none taken yet, counts as modified.
    bool differs = m_cleanValues.size() != Record::kKnownLength;
    for (int row = Record::kFirstRow; row <= Record::kLastRow && !differs; ++row) {
        const QString now = value(row);
        const QString clean = m_cleanValues.at(row - 1);
        const std::optional<quint8> byte = Number::ByteValue(now);
        // Texts that give the same byte count as equal; a text that gives no byte is compared as
        // plain text.
        differs = byte ? byte != Number::ByteValue(clean) : now != clean;
    }
    setDirtyFlag(differs);
    emit historyChanged();
}

void EditSession::undo()
{
    // Refused while a step is being recorded, so pending writes cannot mix with a replayed step.
    if (m_history.canUndo() && m_stepDepth == 0)
        restore(m_history.undo(), false);
}

void EditSession::redo()
{
    if (m_history.canRedo() && m_stepDepth == 0)
        restore(m_history.redo(), true);
}

void EditSession::chooseGunGroup(int group)
{
    m_gunGroup = group;
    m_gunBase = Record::gunGroupBase(group);
}

void EditSession::clearGunGroup()
{
    m_gunGroup = 0;
    m_gunBase = 0;
}

void EditSession::endStep()
{
    // Only the outermost step's end records anything.
    if (--m_stepDepth > 0)
        return;
    HistoryStep step = std::move(m_pending);
    m_pending = {};
    // A step that ended inside QuietEdits is discarded whole and leaves the dirty flag as it is.
    if (m_quietDepth > 0)
        return;
    // marksDirty lets an action with no net writes still mark the record modified.
    if (m_stepMarksDirty || !step.changes.isEmpty())
        setDirty();
    if (!step.changes.isEmpty()) {
        m_history.add(std::move(step));
        emit historyChanged();
    }
}

EditStep::EditStep(EditSession &session, const QString &name, const QString &mergeKey, bool marksDirty)
    : m_session(session)
{
    // Only the outermost step sets the name and merge key; nested steps can only add marksDirty.
    if (session.m_stepDepth++ == 0) {
        session.m_pending = {name, mergeKey, {}};
        session.m_stepMarksDirty = marksDirty;
    } else {
        session.m_stepMarksDirty = session.m_stepMarksDirty || marksDirty;
    }
}

EditStep::~EditStep()
{
    m_session.endStep();
}

QuietEdits::QuietEdits(EditSession &session)
    : m_session(session)
{
    ++session.m_quietDepth;
}

QuietEdits::~QuietEdits()
{
    --m_session.m_quietDepth;
}

HeldWrites::HeldWrites(EditSession &session)
    : m_session(session)
{
    ++session.m_heldDepth;
}

HeldWrites::~HeldWrites()
{
    --m_session.m_heldDepth;
}
