/*
 * Holds the shared edit state's members that do more than read or set one field: the guarded cell
 * write, opening a record, and choosing or clearing a gun group.
 */
#include "fleet/EditSession.h"

#include "record/RecordLayout.h"

EditSession::EditSession(QObject *parent)
    : QObject(parent)
{
}

void EditSession::writeValue(int row, const QString &text)
{
    // While writes are held, a write-back is dropped, not queued for later.
    if (m_writesHeld)
        return;
    m_grid.setText(row, RecordGridModel::Value, text);
}

void EditSession::openRecord(const QByteArray &bytes, qint64 recordPosition)
{
    // The position is kept before the grid is filled, so recordPosition() already answers for the
    // record being opened.
    m_recordPosition = recordPosition;
    m_grid.fillRecord(bytes, recordPosition);
    m_recordOpen = true;
}

void EditSession::chooseGunGroup(int group)
{
    m_gunGroup = group;
    // The base row comes from the record layout; clearGunGroup resets both values to 0, the "none
    // chosen" value.
    m_gunBase = Record::gunGroupBase(group);
}

void EditSession::clearGunGroup()
{
    m_gunGroup = 0;
    m_gunBase = 0;
}
