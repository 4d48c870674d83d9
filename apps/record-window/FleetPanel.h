#pragma once
// What KestrixFPD adds to the shared window: the fleet file in the current
// folder, its aircraft list List1, the count Label18, the record's script
// caption Label7 and "Save planes.dat" (Command3).
#include "editors/RecordEditors.h"
#include "editors/RecordView.h"
#include "apps/record-window/SavePrompt.h"

#include <QDir>
#include <QObject>
#include <QStringList>

class CaptionLabel;
class ShownRecord;
class QListView;
class QPushButton;
class QWidget;

class FleetPanel : public QObject
{
    Q_OBJECT
public:
    FleetPanel(ShownRecord &record, const RecordEditors &editors, QWidget *window);

    QListView *list() const { return m_aircraftList; }
    CaptionLabel *countLabel() const { return m_countLabel; }
    CaptionLabel *scriptCaption() const { return m_scriptCaption; }
    QPushButton *saveButton() const { return m_saveButton; }

    // Reads the fleet file of the folder (or the fleet file given) and lists
    // its aircraft. Says what is wrong and returns false when there is none.
    bool startUp(const QDir &folder, const QString &fleetFile = {});
    const QString &path() const { return m_path; }

    // Writes the record in the grid to its place in the fleet file, with
    // every other record edited in the fleet table, then loads the record
    // again. Reports a failure and returns false.
    bool save(const QString &keptNote = kEditsKept);
    // Writes the records edited in the fleet table (and the shown one when
    // it is edited), as the table's Save does. Reports a failure and returns false.
    bool saveChanged(QWidget *parent);

    // Drops every edit and reads the file again, the open record with it.
    void reloadRecord();

    // The codes as listed at start-up, and the list index of the record in the grid (-1: none).
    const QStringList &codes() const { return m_codes; }
    int loadedIndex() const { return m_loadedIndex; }

signals:
    void recordLoaded();

private:
    void loadChosenRecord();
    void loadRecord(int index, Document::History history);
    // Writes these records, answering the write's questions under parent.
    bool write(const QList<int> &ids, QWidget *parent, const QString &keptNote);
    int chosenIndex() const;
    void chooseWithoutLoading(int index);
    // Goes back to the loaded record after a choice that could not be loaded.
    void keepLoadedRecord(int refused);

    ShownRecord &m_record;
    Document &m_document;
    RecordEditors m_editors;
    QWidget *m_window;
    QListView *m_aircraftList;
    CaptionLabel *m_countLabel;
    CaptionLabel *m_scriptCaption;
    QPushButton *m_saveButton;
    QString m_path;
    QStringList m_codes;
    int m_loadedIndex = -1;
    int m_refusedIndex = -1; // a choice just refused, while its event is still being handled
};
