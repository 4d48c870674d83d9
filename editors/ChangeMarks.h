#pragma once
// Shows what the save would change: the label of every editor whose bytes
// differ from the record as loaded is marked (a background of its own and
// the property "changed"), and a status text counts the bytes of the record
// that differ from the file. Both are worked out once per change.
#include <QBrush>
#include <QList>
#include <QObject>

#include <functional>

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

    // Marks widget while changed() holds.
    void watch(QWidget *widget, std::function<bool()> changed);
    // Marks widget while any of the rows (given when asked) differs.
    void watchRows(QWidget *widget, std::function<QList<int>()> rows);

private:
    void update();

    struct Watch {
        QWidget *widget;
        std::function<bool()> changed;
    };
    ShownRecord &m_record;
    QList<Watch> m_watches;
    QLabel *m_status;
};
