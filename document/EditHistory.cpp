/*
 * Keeps a linear list of undo steps, with m_done counting how many of them are applied. add()
 * first cuts off the undone tail. It then either folds the new step into the last one or appends
 * it, and drops every change whose before equals its after. undo() and redo() only move m_done and
 * hand the step back; the caller applies its texts. dropRecord() strips one record's changes and
 * recounts m_done. Merging is possible only while m_open is set, which add() derives from the last
 * step's key and every other mutator clears.
 */
#include "document/EditHistory.h"

namespace {

// Joins a later change of the same row: its first before, its last after.
void mergeChange(QList<RowChange> &changes, const RowChange &change)
{
    // Matched by record and row, so a later write to the same cell keeps the earlier before. For
    // example, {"" → "1"} followed by {"1" → "12"} becomes {"" → "12"}.
    for (RowChange &known : changes)
        if (known.record == change.record && known.row == change.row) {
            known.after = change.after;
            return;
        }
    changes.append(change);
}

void dropUnchanged(QList<RowChange> &changes)
{
    changes.removeIf([](const RowChange &change) { return change.before == change.after; });
}

} // namespace

void EditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_open = false;
}

void EditHistory::add(HistoryStep step)
{
    // The undone steps go before the merge test, so a new step can never join a step that was
    // undone.
    m_steps.resize(m_done);
    const bool merges = m_open && !step.mergeKey.isEmpty() && !m_steps.isEmpty()
        && m_steps.last().mergeKey == step.mergeKey;
    if (merges) {
        for (const RowChange &change : step.changes)
            mergeChange(m_steps.last().changes, change);
        dropUnchanged(m_steps.last().changes);
        if (m_steps.last().changes.isEmpty()) // typed and typed away again
            m_steps.removeLast();
    } else {
        dropUnchanged(step.changes);
        if (step.changes.isEmpty())
            return;
        m_steps.append(std::move(step));
    }
    // After any add every step counts as done, and the history stays open only while the last step
    // carries a merge key.
    m_done = m_steps.size();
    m_open = !m_steps.isEmpty() && !m_steps.last().mergeKey.isEmpty();
}

void EditHistory::dropRecord(int record)
{
    // Counts the surviving steps that were done, so the undo position stays between the same
    // steps. For example, with steps A, B, C, m_done 2, and B touching only this record, the
    // result is A, C with m_done 1.
    qsizetype done = 0;
    QList<HistoryStep> kept;
    for (qsizetype k = 0; k < m_steps.size(); ++k) {
        HistoryStep &step = m_steps[k];
        step.changes.removeIf([record](const RowChange &change) { return change.record == record; });
        if (step.changes.isEmpty())
            continue;
        kept.append(std::move(step));
        if (k < m_done)
            ++done;
    }
    m_steps = std::move(kept);
    m_done = done;
    m_open = false;
}

const HistoryStep &EditHistory::undo()
{
    m_open = false;
    // Precondition canUndo(): the pre-decrement returns step m_done-1, the last applied one.
    return m_steps.at(--m_done);
}

const HistoryStep &EditHistory::redo()
{
    m_open = false;
    // Precondition canRedo(): the post-increment returns the first undone step, then counts it as
    // done.
    return m_steps.at(m_done++);
}
