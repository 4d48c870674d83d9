#pragma once
// Shows what the save would change: the label of every editor whose bytes
// differ from the record as loaded is marked (a background of its own and
// the property "changed"), and a status text counts the bytes of the record
// that differ from the file.
#include <QList>
#include <QObject>

#include <functional>

class EditSession;
class QLabel;
class QWidget;

class ChangeMarks : public QObject
{
    Q_OBJECT
public:
    ChangeMarks(EditSession &session, QWidget *window);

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
    EditSession &m_session;
    QList<Watch> m_watches;
    QLabel *m_status;
};
