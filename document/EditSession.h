#pragma once
// The record being edited: the record grid (the one working copy of the
// record), the dirty flag, the undo history, the record position and the
// chosen gun group.
//
// Every change a user makes goes through writeValue() inside an EditStep,
// which records it for undo and sets the dirty flag. A record load and the
// refresh of the editors after an undo run inside QuietEdits: they record
// nothing and leave the flag alone.
#include "document/EditHistory.h"
#include "document/RecordGridModel.h"
#include "record/FieldTable.h"

#include <QObject>
#include <QStringList>

class EditSession : public QObject
{
    Q_OBJECT
public:
    explicit EditSession(QObject *parent = nullptr);

    RecordGridModel &grid() { return m_grid; }
    const RecordGridModel &grid() const { return m_grid; }

    // The cell write: a text into the working column of a row.
    void writeValue(int row, const QString &text);
    void writeValues(const QList<FieldTable::RowWrite> &writes);
    QString value(int row) const { return m_grid.text(row, RecordGridModel::Value); }
    // The working values as the field table reads them.
    FieldTable::RowValues rowValues() const;

    bool isDirty() const { return m_dirty; }
    void setDirty() { setDirtyFlag(true); }
    void clearDirty() { setDirtyFlag(false); }

    bool recordOpen() const { return m_recordOpen; }
    qint64 recordPosition() const { return m_recordPosition; }
    // Fills columns 0..2 from the record's bytes found at recordPosition.
    void openRecord(const QByteArray &bytes, qint64 recordPosition);
    // The load (or the reload after a save) is complete: the working values
    // are what "unmodified" means from now on. A load forgets the history,
    // a save keeps it.
    enum class History { Clear, Keep };
    void markClean(History history);
    // The file now holds these bytes (rows 1..168) at the record's place.
    void markSaved(const QByteArray &bytes);
    // Rows 1..168 as the file held them at the last load or save: what a
    // save expects to find there before it writes.
    const QByteArray &fileBytes() const { return m_fileBytes; }
    // Rows whose working byte differs from the file as last read or written.
    int rowsDifferingFromFile() const;

    // Undo and redo of whole steps. The record afterwards counts as modified
    // exactly when its bytes differ from those of the last load or save.
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    QString undoName() const { return m_history.undoName(); }
    QString redoName() const { return m_history.redoName(); }
    void undo();
    void redo();
    // The step now open for typing is finished (the user left the box).
    void sealStep() { m_history.seal(); }

    // Chosen gun group g (1..6) and its base row; 0 while none is chosen.
    int gunGroup() const { return m_gunGroup; }
    int gunBase() const { return m_gunBase; }
    void chooseGunGroup(int group);
    void clearGunGroup();

    // Asks the grid to show a row as its top visible row.
    void jumpTo(int row) { emit jumpRequested(row); }

signals:
    void jumpRequested(int row);
    void dirtyChanged(bool dirty);
    void historyChanged();
    // Undo or redo changed the working values: the editors must show them.
    void recordRestored();

private:
    friend class EditStep;
    friend class QuietEdits;
    friend class HeldWrites;

    void setDirtyFlag(bool dirty);
    void endStep();
    void restore(const HistoryStep &step, bool forward);

    RecordGridModel m_grid;
    EditHistory m_history;
    HistoryStep m_pending;      // the step being recorded
    int m_stepDepth = 0;        // nested EditSteps join the outermost
    bool m_stepMarksDirty = false;
    int m_quietDepth = 0;
    int m_heldDepth = 0;
    bool m_dirty = false;
    bool m_recordOpen = false;
    qint64 m_recordPosition = 0;
    QStringList m_cleanValues;  // working values right after the last load or save
    QByteArray m_fileBytes;     // rows 1..168 as the file holds them
    int m_gunGroup = 0;
    int m_gunBase = 0;
};

// One user action: every write until the outermost step ends is one undo
// step. A step with the merge key of the step before joins it while the
// user stays in the same box.
class EditStep
{
public:
    EditStep(EditSession &session, const QString &name, const QString &mergeKey = {}, bool marksDirty = true);
    ~EditStep();
    EditStep(const EditStep &) = delete;
    EditStep &operator=(const EditStep &) = delete;

private:
    EditSession &m_session;
};

// Changes made by the program (a load, the refresh after an undo): recorded
// nowhere, and the dirty flag stays as it is.
class QuietEdits
{
public:
    explicit QuietEdits(EditSession &session);
    ~QuietEdits();
    QuietEdits(const QuietEdits &) = delete;
    QuietEdits &operator=(const QuietEdits &) = delete;

private:
    EditSession &m_session;
};

// While editors are filled from the record, their write-backs are dropped:
// the record's bytes stay exactly as they are.
class HeldWrites
{
public:
    explicit HeldWrites(EditSession &session);
    ~HeldWrites();
    HeldWrites(const HeldWrites &) = delete;
    HeldWrites &operator=(const HeldWrites &) = delete;

private:
    EditSession &m_session;
};
