#pragma once
// The status bar's file line (statusFile): the file the window works on and
// whether the record has unsaved edits. The caption stays as it is.
#include <QObject>
#include <QString>

class Document;
class QLabel;
class QMainWindow;

class StatusLine : public QObject
{
    Q_OBJECT
public:
    StatusLine(QMainWindow *window, Document &document);

    void setFile(const QString &path);

private:
    void refresh();

    Document &m_document;
    QLabel *m_label;
    QString m_path;
};
