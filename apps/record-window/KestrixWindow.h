#pragma once
// The editor window "Kestrix", one class for both programs: the record
// grid and the typed editors, plus the program's own file handling.
#include "apps/common/WindowConfig.h"
#include "document/Document.h"
#include "editors/RecordEditors.h"
#include "editors/ShownRecord.h"

#include <QMainWindow>

class ChangeMarks;
class FleetPanel;
class FleetTableWindow;
class UndoActions;
class ScriptMaker;
class SinglePanel;
class StatusLine;

class KestrixWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit KestrixWindow(const WindowConfig &config, QWidget *parent = nullptr);

    // Start-up in the current folder, or on the path named on the command
    // line: KestrixFPD takes a folder or a fleet file, Kestrix 2010Z3 opens
    // a file as "Open a file" does. False when the program cannot work
    // there (the user has been told why).
    bool startUp(const QString &path = {});

    Document &document() { return m_document; }
    ShownRecord &shownRecord() { return m_shown; }
    // The fleet table of KestrixFPD, opened (View > Fleet Table) on first use; nullptr until then.
    FleetTableWindow *fleetTable() const { return m_table; }
    void showFleetTable();
    // File > Open Folder… of Kestrix 2010Z3: a folder of plane files in the fleet table.
    void openFolder();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildEditors();
    void buildFleetWindow(QWidget *editors);
    void buildSinglePlaneWindow(QWidget *editors);
    void buildUndo();
    void markChangedEditors();
    bool saveInPlace(const QString &keptNote);
    void enableEditors();

    WindowConfig m_config;
    Document m_document;
    ShownRecord m_shown{m_document};
    RecordEditors m_editors;
    QWidget *m_editorArea = nullptr;
    FleetPanel *m_fleet = nullptr;
    ScriptMaker *m_script = nullptr;
    SinglePanel *m_single = nullptr;
    UndoActions *m_undo = nullptr;
    ChangeMarks *m_marks = nullptr;
    StatusLine *m_status = nullptr;
    FleetTableWindow *m_table = nullptr;
};
