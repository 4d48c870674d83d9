#pragma once
// The status bar's file line (statusFile): the file the window works on and
// whether the record has unsaved edits. The caption stays as it is.
#include <QObject>
#include <QString>

class ShownRecord;
class QLabel;
class QMainWindow;

class StatusLine : public QObject
{
    Q_OBJECT
public:
    StatusLine(QMainWindow *window, const ShownRecord &record);

    void setFile(const QString &path);
    // The record was just saved under another name: the line says where,
    // while the open file differs from what was saved.
    void setSavedAs(const QString &path);

private:
    void refresh();

    const ShownRecord &m_record;
    QLabel *m_label;
    QString m_path;
    QString m_savedAs;
};
