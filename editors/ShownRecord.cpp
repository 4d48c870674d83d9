/*
 * Passes on the document's signals only when they concern the shown id, and holds the chosen gun
 * group with its base row.
 */
#include "editors/ShownRecord.h"

#include "record/RecordLayout.h"

ShownRecord::ShownRecord(Document &document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    connect(&document, &Document::rowsChanged, this, [this](int id, const QList<int> &rows) {
        if (id == m_id)
            emit rowsChanged(rows);
    });
    connect(&document, &Document::recordReset, this, [this](int id) {
        if (id == m_id)
            emit reset();
    });
    // The save can list several records; only the shown one matters.
    connect(&document, &Document::recordsSaved, this, [this](const QList<int> &ids) {
        if (ids.contains(m_id))
            emit saved();
    });
}

void ShownRecord::show(int id)
{
    m_id = id;
}

void ShownRecord::chooseGunGroup(int group)
{
    m_gunGroup = group;
    m_gunBase = Record::gunGroupBase(group);
    emit gunGroupChanged();
}

void ShownRecord::clearGunGroup()
{
    // Zero in both fields means that no group is chosen.
    m_gunGroup = 0;
    m_gunBase = 0;
    emit gunGroupChanged();
}
