#pragma once
// The undo history of a document: each step holds the working texts of the
// rows it changed, before and after, in one record or in several. Steps
// that carry the same merge key follow one another into one step while the
// step stays open (typing into one box), until the history is sealed (the
// focus moved on).
#include <QList>
#include <QString>

struct RowChange {
    int record; // the record whose row changed
    int row;
    QString before;
    QString after;
};

struct HistoryStep {
    QString name;     // what the user did: "Max speed", "Fighter", "row 75"
    QString mergeKey; // empty: never merges
    QList<RowChange> changes;
};

class EditHistory
{
public:
    void clear();
    // Adds a finished step after the steps that are done; the undone ones go.
    void add(HistoryStep step);
    // The next step starts anew even if it carries the last one's merge key.
    void seal() { m_open = false; }
    // Forgets every change of a record (it was read anew); a step left with
    // no change goes, so undo never reaches into a record that was reloaded.
    void dropRecord(int record);

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    QString undoName() const { return canUndo() ? m_steps.at(m_done - 1).name : QString(); }
    QString redoName() const { return canRedo() ? m_steps.at(m_done).name : QString(); }

    // The step to put back (its befores) or to apply again (its afters).
    const HistoryStep &undo();
    const HistoryStep &redo();

private:
    QList<HistoryStep> m_steps;
    qsizetype m_done = 0;
    bool m_open = false;
};
