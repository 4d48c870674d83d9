#pragma once
// Shows what the save would change: the label of every editor whose bytes
// differ from the record as loaded is marked (a background of its own and
// the property "changed"), and a status text counts the bytes of the record
// that differ from the file. Both are worked out once per change.
#include <QBrush>
#include <QList>
#include <QObject>

#include "record/FieldTable.h"

#include <functional>

namespace FieldTable {
struct Field;
}

// An editor's label (or check box) and the field whose value it marks. A
// field that follows a choice (a gun group's) is asked for each time;
// nullptr while nothing is chosen.
struct MarkedField {
    QWidget *label;
    std::function<const FieldTable::Field *()> field;
};

class QLabel;
class ShownRecord;
class QWidget;

class ChangeMarks : public QObject
{
    Q_OBJECT
public:
    ChangeMarks(ShownRecord &record, QWidget *window);

    // The background of a changed grid cell.
    static QBrush changedBrush();

    // The status text (objectName "statusChanges").
    QLabel *status() const { return m_status; }

    // Marks each label while its field's value differs from the record as loaded.
    void watch(const QList<MarkedField> &fields);

private:
    void update();
    // Marks one label; working and loaded are the shown record's rows now and as loaded.
    void mark(const MarkedField &field, const FieldTable::RowValues *working, const FieldTable::RowValues *loaded) const;

    ShownRecord &m_record;
    QList<MarkedField> m_watches;
    QLabel *m_status;
};
