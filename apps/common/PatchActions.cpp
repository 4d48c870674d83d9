/*
 * Runs the three patch menu items over the document. Applying and taking out share run(). It
 * checks that a file with records is open, lets the user pick a patch in a dialog shared by all
 * items, parses it, plans it with DocumentPatch::plan and shows the plan in PatchPreview. Once
 * accepted, it applies the plan under a named step and reports the counts in the status bar.
 * Saving collects the unsaved changes, asks for a target file and writes them as JSON through
 * FileSync with backups skipped. Errors from reading, parsing, planning and applying end in a
 * warning box before returning.
 */
#include "apps/common/PatchActions.h"

#include "document/DocumentPatch.h"
#include "apps/common/PatchPreview.h"
#include "apps/common/WindowQuestions.h"
#include "document/Document.h"
#include "files/ByteFile.h"
#include "patch/PatchJson.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

namespace {

const QString kApply = QStringLiteral("Apply Patch");
const QString kReverse = QStringLiteral("Take Patch Out");
const QString kSave = QStringLiteral("Save Changes as Patch");
const QStringList kFilters{QStringLiteral("Kestrix patches (*.json)"), QStringLiteral("All files (*)")};

// Joins a count and the singular or plural noun: count(1, "field", "fields") gives "1 field",
// count(3, ...) gives "3 fields".
QString count(qsizetype n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// A patch of every record of a large fleet takes a moment to read, plan or apply.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

PatchActions::PatchActions(Document &document, QMainWindow *window)
    : QObject(window)
    , m_document(document)
    , m_window(window)
{
    // m_items keeps the order Apply, Take Out, Save, which items() and addTo hand out.
    m_items << makeAction("actionApplyPatch", QStringLiteral("Apply &Patch…"), &PatchActions::applyPatch)
            << makeAction("actionReversePatch", QStringLiteral("&Take Patch Out…"), &PatchActions::reversePatch)
            << makeAction("actionSavePatch", QStringLiteral("Save C&hanges as Patch…"), &PatchActions::saveChanges);
}

QAction *PatchActions::makeAction(const char *name, const QString &text, void (PatchActions::*slot)())
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void PatchActions::addTo(QMenu *menu)
{
    menu->addSeparator();
    menu->addActions(m_items);
}

QFileDialog *PatchActions::dialog()
{
    // One dialog for every patch item, so each starts in the folder of the last.
    if (!m_dialog) {
        // Created on first use and kept, parented to the window so the window deletes it.
        m_dialog = new QFileDialog(m_window);
        m_dialog->setObjectName(QStringLiteral("PatchFiles"));
        m_dialog->setOption(QFileDialog::DontUseNativeDialog);
        m_dialog->setDirectory(QDir::currentPath());
        m_dialog->setNameFilters(kFilters);
    }
    return m_dialog;
}

bool PatchActions::hasRecords(const QString &title)
{
    // Both an open path and at least one record are needed, since a patch is planned over the
    // records.
    if (!m_document.file().path.isEmpty() && m_document.recordCount() > 0)
        return true;
    QMessageBox::warning(m_window, title, QStringLiteral("No file with aircraft is open. Open one first."));
    return false;
}

void PatchActions::run(Patch::Direction direction)
{
    const QString title = direction == Patch::Direction::Reverse ? kReverse : kApply;
    if (!hasRecords(title))
        return;
    // The shared dialog is set up again on each use because saveChanges switches it to save mode.
    QFileDialog *files = dialog();
    files->setWindowTitle(title);
    files->setAcceptMode(QFileDialog::AcceptOpen);
    files->setFileMode(QFileDialog::ExistingFile);
    if (files->exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return;
    const QString path = files->selectedFiles().first();
    QString error;
    DocumentPatch::Planned planned;
    {
        const WaitCursor busy;
        QFile file(path);
        if (!ByteFile::openToRead(file, &error)) {
            // openToRead fills error itself; the appended line tells the user the document is
            // untouched.
            error += QStringLiteral("\nNothing was changed.");
        } else if (const Patch::Parsed patch = Patch::parse(file.readAll()); !patch.ok()) {
            error = QStringLiteral("\"%1\" is no patch Kestrix can apply: %2.\nNothing was changed.")
                        .arg(ByteFile::shown(path), patch.error);
        } else {
            planned = DocumentPatch::plan(m_document, patch.records, direction);
            error = planned.error;
        }
    }
    if (!error.isEmpty()) {
        QMessageBox::warning(m_window, title, error);
        return;
    }
    const QString name = QFileInfo(path).fileName();
    PatchPreview preview(planned.plan, direction, name, m_window);
    // A plan of only conflicts or already-applied fields can be previewed, but with no changes it
    // returns even if accepted; the preview disables Apply then anyway.
    if (preview.exec() != QDialog::Accepted || planned.plan.changes.isEmpty())
        return;
    const QString step = direction == Patch::Direction::Reverse ? QStringLiteral("Take out %1").arg(name)
                                                                : QStringLiteral("Apply %1").arg(name);
    // A lambda so the wait cursor covers only the apply call; a non-empty result is the message
    // shown in the warning.
    const QString refusal = [&] {
        const WaitCursor busy;
        return DocumentPatch::apply(m_document, planned, step);
    }();
    if (!refusal.isEmpty()) {
        QMessageBox::warning(m_window, title, refusal);
        return;
    }
    // With 5 changes over 2 records and 1 conflict, this reads "fixes.json: 5 fields of 2 records
    // changed, 1 conflict left as it is. Save writes them to the file."
    QString done = QStringLiteral("%1: %2 of %3 changed").arg(name, count(planned.plan.changes.size(), "field", "fields"),
                                                               count(planned.plan.records.size(), "record", "records"));
    if (!planned.plan.conflicts.isEmpty())
        done += QStringLiteral(", %1 left as %2").arg(count(planned.plan.conflicts.size(), "conflict", "conflicts"),
                                                       planned.plan.conflicts.size() == 1 ? QStringLiteral("it is")
                                                                                      : QStringLiteral("they are"));
    // The message stays for 15 seconds; showMessage takes its timeout in milliseconds.
    m_window->statusBar()->showMessage(done + QStringLiteral(". Save writes them to the file."), 15000);
}

void PatchActions::saveChanges()
{
    if (!hasRecords(kSave))
        return;
    // An error means the changes could not be collected; an empty record list below means there is
    // nothing to save.
    const DocumentPatch::Changes changes = DocumentPatch::unsavedChanges(m_document);
    if (!changes.error.isEmpty()) {
        QMessageBox::warning(m_window, kSave, changes.error);
        return;
    }
    if (changes.records.isEmpty()) {
        QMessageBox::information(m_window, kSave,
                                 QStringLiteral("No aircraft has unsaved changes, so there is no patch to save. "
                                                "Nothing was written."));
        return;
    }
    QFileDialog *files = dialog();
    files->setWindowTitle(kSave);
    files->setAcceptMode(QFileDialog::AcceptSave); // asks before it replaces a file
    files->setFileMode(QFileDialog::AnyFile);
    files->setDefaultSuffix(QStringLiteral("json"));
    // Suggests a name built from the open file: "fleet.dat" gives "fleet-changes.json", since
    // completeBaseName drops only the last suffix.
    files->selectFile(QFileInfo(m_document.file().path).completeBaseName() + QStringLiteral("-changes.json"));
    if (files->exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return;
    const QString path = files->selectedFiles().first();
    WindowQuestions questions(m_window, kSave);
    // questions lets the write ask the user in boxes titled with kSave.
    const FileSync::Result written = FileSync::writeWhole(path, Patch::toJson(changes.records), FileSync::Whole::Replace,
                                                          Backup::Policy::Skip, questions);
    // On failure, ReportWrite is given the line "Your edits are kept." and no status message
    // follows.
    if (!ReportWrite(m_window, kSave, written, QStringLiteral("Your edits are kept.")))
        return;
    // Sums the fields over all records for the status line: records with 3 and 1 fields give "4
    // fields of 2 records written."
    qsizetype fields = 0;
    for (const Patch::RecordPatch &record : changes.records)
        fields += record.fields.size();
    m_window->statusBar()->showMessage(QStringLiteral("%1: %2 of %3 written.")
                                           .arg(QFileInfo(path).fileName(), count(fields, "field", "fields"),
                                                count(changes.records.size(), "record", "records")),
                                       15000);
}
