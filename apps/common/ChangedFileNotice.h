#pragma once
// The status bar's notice that another program changed records of the
// file that are open here (objectName "statusFileChanged"), beside a
// "Reload" button ("reloadFromDisk"). The window looks at the file each
// time it is activated, as well as when the file watch sees a change.
#include <QObject>

#include <functional>

class Document;
class QLabel;
class QMainWindow;
class QPushButton;

class ChangedFileNotice : public QObject
{
    Q_OBJECT
public:
    // reload drops the edits and reads the file again.
    ChangedFileNotice(QMainWindow *window, Document &document, std::function<void()> reload);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show();
    void reloadAsked();

    QMainWindow *m_window;
    Document &m_document;
    std::function<void()> m_reload;
    QLabel *m_notice;
    QPushButton *m_button;
};
