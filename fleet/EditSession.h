#pragma once
// What the editors of one window share: the record grid (the one working
// copy of the record), the dirty flag, the record position and the chosen
// gun group. Every editor writes through writeValue().
#include "fleet/RecordGridModel.h"

#include <QObject>

class EditSession : public QObject
{
    Q_OBJECT
public:
    explicit EditSession(QObject *parent = nullptr);

    RecordGridModel &grid() { return m_grid; }
    const RecordGridModel &grid() const { return m_grid; }

    // The cell write: a text into the working column of a row.
    void writeValue(int row, const QString &text);
    QString value(int row) const { return m_grid.text(row, RecordGridModel::Value); }

    bool isDirty() const { return m_dirty; }
    void setDirty() { setDirtyFlag(true); }
    void clearDirty() { setDirtyFlag(false); }

    bool recordOpen() const { return m_recordOpen; }
    qint64 recordPosition() const { return m_recordPosition; }
    // Fills columns 0..2 from the record's bytes found at recordPosition.
    void openRecord(const QByteArray &bytes, qint64 recordPosition);

    // Chosen gun group g (1..6) and its base row; 0 while none is chosen.
    int gunGroup() const { return m_gunGroup; }
    int gunBase() const { return m_gunBase; }
    void chooseGunGroup(int group);
    void clearGunGroup();

    // While a group's values are put into its editors, their write-backs
    // must leave the group's stored bytes alone.
    void setWritesHeld(bool held) { m_writesHeld = held; }
    bool writesHeld() const { return m_writesHeld; }

    // Asks the grid to show a row as its top visible row.
    void jumpTo(int row) { emit jumpRequested(row); }

signals:
    void jumpRequested(int row);
    // The flag really changed: raised once per change, not per edit.
    void dirtyChanged(bool dirty);

private:
    void setDirtyFlag(bool dirty)
    {
        if (m_dirty == dirty)
            return;
        m_dirty = dirty;
        emit dirtyChanged(dirty);
    }

    RecordGridModel m_grid;
    bool m_dirty = false;
    bool m_recordOpen = false;
    bool m_writesHeld = false;
    qint64 m_recordPosition = 0;
    int m_gunGroup = 0;
    int m_gunBase = 0;
};
