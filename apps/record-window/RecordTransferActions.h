#pragma once
// The menu items that move a record between files. KestrixFPD: "Import
// Plane File…" and "Export as Plane File…" (File), "Copy Record From…"
// (Edit). Kestrix 2010Z3: "Import From Fleet…" and "Export To Fleet…"
// (File). An import gives the open record rows 2..168 of another record as
// one undo step; an export writes the open record's working rows 2..168
// into another file through the save path. Row 1 always stays with its file.
#include "apps/common/WindowConfig.h"

#include <QList>
#include <QObject>

class Document;
class QAction;
class QFileDialog;
class QMainWindow;
class ShownRecord;

class RecordTransferActions : public QObject
{
    Q_OBJECT
public:
    RecordTransferActions(QMainWindow *window, ShownRecord &shown, WindowConfig::Program program);

    QList<QAction *> fileItems() const { return m_fileItems; }
    QList<QAction *> editItems() const { return m_editItems; }

private:
    QAction *makeAction(const char *name, const QString &text, void (RecordTransferActions::*run)());
    QFileDialog *dialog();
    // False, after saying so under title, when no record is open to copy into or from.
    bool recordIsOpen(const QString &title) const;
    // Rows 2..168 of source become the open record's, as one undo step.
    void copyIn(const QByteArray &source, const QString &stepName);

    void importPlaneFile();
    void exportPlaneFile();
    void importFromFleet();
    void exportToFleet();
    // The plane number of a new plane file: from its name PLANEnn.DAT, else asked; -1 when cancelled.
    int planeNumberFor(const QString &path, const QString &title);

    QMainWindow *m_window;
    WindowConfig::Program m_program;
    ShownRecord &m_shown;
    Document &m_document;
    QFileDialog *m_dialog = nullptr;
    QList<QAction *> m_fileItems;
    QList<QAction *> m_editItems;
};
