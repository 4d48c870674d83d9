#pragma once
// Notices when another program changes the open record's bytes in its file,
// without waiting for a save: a file-system watcher, and a look each time
// the window is activated. The status bar then says so (objectName
// "statusFileChanged") beside a "Reload" button ("reloadFromDisk").
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QMainWindow;
class QPushButton;
class ShownRecord;

class FileWatch : public QObject
{
    Q_OBJECT
public:
    // reload drops the edits and reads the record again.
    FileWatch(QMainWindow *window, const ShownRecord &record, std::function<void()> reload);

    // The file the open record comes from.
    void setFile(const QString &path);
    // Compares the record's bytes in the file with those loaded; shows or hides the notice.
    void check();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadAsked();

    QMainWindow *m_window;
    const ShownRecord &m_record;
    std::function<void()> m_reload;
    QFileSystemWatcher m_watcher;
    QLabel *m_notice;
    QPushButton *m_button;
    QString m_path;
};
