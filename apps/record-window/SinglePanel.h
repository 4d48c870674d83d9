#pragma once
// What Kestrix 2010Z3 adds to the shared window: "Open a file" (Label20),
// the open file's name (Label19), "Save existing" (Label21), the thirty new
// names (List1, Label23) with the save-as label Label22, and one file
// dialog CD1 for opening and saving.
#include "editors/RecordEditors.h"
#include "apps/record-window/SavePrompt.h"

#include <QObject>

class CaptionLabel;
class Document;
class ShownRecord;
class QFileDialog;
class QListWidget;
class QWidget;

class SinglePanel : public QObject
{
    Q_OBJECT
public:
    SinglePanel(ShownRecord &record, const RecordEditors &editors, QWidget *window);

    QWidget *fileRow() const { return m_fileRow; }
    QWidget *nameColumn() const { return m_nameColumn; }

    void startUp();
    // Opens a file as "Open a file" does once the dialog has named it.
    void openPath(const QString &path);
    // Opens a folder of plane files as the document, each file a record, and
    // shows its first; asks about unsaved edits first. False when the folder
    // holds no plane file or cannot be read (the user has been told).
    bool openFolder(const QString &folder);
    // Shows plane file id of the open folder, with the usual question about
    // the shown file's unsaved edits; files edited in the table keep theirs.
    void showFolderRecord(int id);

    // "Save existing": rows 1..168 into the open file (and, for a folder,
    // every file edited in the table). Says what went wrong and returns
    // false when nothing was saved.
    bool saveInPlace(const QString &keptNote = kEditsKept);
    // Writes these records of the document, answering under parent.
    bool write(const QList<int> &ids, QWidget *parent, const QString &keptNote = kEditsKept);

    // Drops the edits and reads the open file again.
    void reloadRecord();

signals:
    void recordLoaded();
    // The record was saved under a new name; the open file stays the one open.
    void savedAs(const QString &path);

private:
    QFileDialog *dialog();
    void openFile();
    void saveAsNewFile();
    void nameChosen();
    void placeSaveExisting();
    int chosenName() const;
    void showFileName(const QString &path);
    void showRecord(int id, const QByteArray &bytes);

    ShownRecord &m_record;
    Document &m_document;
    RecordEditors m_editors;
    QWidget *m_window;
    QWidget *m_fileRow;
    QWidget *m_nameColumn;
    CaptionLabel *m_fileName;
    CaptionLabel *m_openLabel;
    CaptionLabel *m_saveExistingLabel;
    CaptionLabel *m_saveAsLabel;
    CaptionLabel *m_chosenName;
    QListWidget *m_nameList;
    QFileDialog *m_dialog = nullptr;
    QString m_startFolder;
};
