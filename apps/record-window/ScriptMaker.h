#pragma once
// The script maker of KestrixFPD: "Save Script" (Command2) opens the frame
// Frame3, which writes the record in the grid, with a name line and a target
// slot, as a ".oaw" script into a folder under the current folder.
#include <QDir>
#include <QObject>

class CaptionLabel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QWidget;
class ShownRecord;

class ScriptMaker : public QObject
{
    Q_OBJECT
public:
    ScriptMaker(const ShownRecord &record, QWidget *window);

    QPushButton *openButton() const { return m_openButton; }
    QGroupBox *frame() const { return m_frame; }

    // Start-up: the slots (the fleet's plane codes) and the folder shown.
    void setUp(const QStringList &codes, const QDir &folder);
    // The button opens the maker only while a record is loaded.
    // The list index of the open record (-1: none).
    void setLoadedRecord(int index);

private:
    void open();
    void slotChosen();
    void updatePreview();
    void saveScript();
    int slot() const;

    const ShownRecord &m_record;
    int m_loadedIndex = -1;
    QWidget *m_window;
    QDir m_folder;
    QPushButton *m_openButton;
    QGroupBox *m_frame;
    QListView *m_slotList;
    CaptionLabel *m_slotNumber;
    CaptionLabel *m_scriptFileName;
    QLineEdit *m_aircraftNameBox;
    QLineEdit *m_descriptionBox;
    QLineEdit *m_namesStringBox;
    QLineEdit *m_folderBox;
    QLabel *m_folderShown;
    QPushButton *m_saveScriptButton;
    QPushButton *m_cancelButton;
};
