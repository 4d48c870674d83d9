/*
 * Builds the record transfer menu items for the program that runs, and carries each one out.
 * Imports pick a source (a plane file through the shared file dialog, or a fleet record through
 * chooseFleetRecord) and hand its bytes to copyIn. Exports first take the shown record's bytes
 * from the document, so a record that cannot be saved is refused before any dialog. They then
 * write those bytes either as a new plane file through FileSync::writeWhole, or into a chosen
 * fleet record through a second, temporary Document and its save.
 */
#include "apps/record-window/RecordTransferActions.h"

#include "apps/record-window/FleetRecordChooser.h"
#include "apps/common/WindowQuestions.h"
#include "apps/record-window/SavePrompt.h"
#include "document/RecordTransfer.h"
#include "editors/ShownRecord.h"
#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "files/SinglePlaneFile.h"
#include "record/RecordLayout.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>

namespace {

// Dialog and message titles; kExportToFleet also names the copy step made in the target document.
const QString kImportPlaneFile = QStringLiteral("Import Plane File");
const QString kExportPlaneFile = QStringLiteral("Export as Plane File");
const QString kCopyRecordFrom = QStringLiteral("Copy Record From");
const QString kImportFromFleet = QStringLiteral("Import From Fleet");
const QString kExportToFleet = QStringLiteral("Export To Fleet");

const QStringList kPlaneFileFilters{QStringLiteral("Plane files (PLANE*.DAT plane*.dat *.DAT *.dat)"),
                                    QStringLiteral("All files (*)")};

// How many aircraft a fleet file lists; 0 when it is none or cannot be read.
int listedAircraft(const QString &path)
{
    // Only the index is wanted; its error text is dropped, since a file that is no fleet simply
    // counts as 0.
    QString ignored;
    const std::optional<FleetFile::Index> index = FleetFile::readIndex(path, &ignored);
    // A file promising a single aircraft also counts as 0, so it passes as a plane file: promised
    // 3 with 3 codes gives 3, promised 1 gives 0.
    return index && index->promised > 1 ? int(index->codes.size()) : 0;
}

bool sameFile(const QString &a, const QString &b)
{
    // Two empty paths never count as the same file, so a document without a path blocks nothing;
    // QFileInfo equality compares the files named, not just the spelling.
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a) == QFileInfo(b);
}

} // namespace

RecordTransferActions::RecordTransferActions(QMainWindow *window, ShownRecord &shown, WindowConfig::Program program)
    : QObject(window)
    , m_window(window)
    , m_program(program)
    , m_shown(shown)
    , m_document(shown.document())
{
    // KestrixFPD (Fleet) gets the plane file items under File and the record copy under Edit; the
    // other program gets fleet import and export under File. importFromFleet serves both "Copy
    // Record From" and "Import From Fleet".
    if (program == WindowConfig::Program::Fleet) {
        m_fileItems << makeAction("actionImportPlaneFile", QStringLiteral("&Import Plane File…"),
                                  &RecordTransferActions::importPlaneFile)
                    << makeAction("actionExportPlaneFile", QStringLiteral("&Export as Plane File…"),
                                  &RecordTransferActions::exportPlaneFile);
        m_editItems << makeAction("actionCopyRecordFrom", QStringLiteral("&Copy Record From…"),
                                  &RecordTransferActions::importFromFleet);
    } else {
        m_fileItems << makeAction("actionImportFromFleet", QStringLiteral("&Import From Fleet…"),
                                  &RecordTransferActions::importFromFleet)
                    << makeAction("actionExportToFleet", QStringLiteral("&Export To Fleet…"),
                                  &RecordTransferActions::exportToFleet);
    }
}

QAction *RecordTransferActions::makeAction(const char *name, const QString &text, void (RecordTransferActions::*run)())
{
    // The action is a child of this object, and its object name lets it be found by name.
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, run);
    return action;
}

QFileDialog *RecordTransferActions::dialog()
{
    // One dialog for every transfer, so each starts in the folder of the last.
    if (!m_dialog) {
        m_dialog = new QFileDialog(m_window);
        m_dialog->setObjectName(QStringLiteral("TransferFiles"));
        // Qt's own dialog is used rather than the platform's.
        m_dialog->setOption(QFileDialog::DontUseNativeDialog);
        m_dialog->setDirectory(QDir::currentPath());
    }
    return m_dialog;
}

bool RecordTransferActions::recordIsOpen(const QString &title) const
{
    if (m_shown.isOpen())
        return true;
    QMessageBox::warning(m_window, title,
                         QStringLiteral("No record is open. Open one first (choose an aircraft, or open a file)."));
    return false;
}

void RecordTransferActions::copyIn(const QByteArray &source, const QString &stepName)
{
    RecordTransfer::copyInto(m_document, m_shown.id(), source, stepName);
}

void RecordTransferActions::importPlaneFile()
{
    if (!recordIsOpen(kImportPlaneFile))
        return;
    QFileDialog *files = dialog();
    files->setAcceptMode(QFileDialog::AcceptOpen);
    files->setFileMode(QFileDialog::ExistingFile);
    files->setWindowTitle(kImportPlaneFile);
    files->setNameFilters(kPlaneFileFilters);
    if (files->exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return;
    const QString path = files->selectedFiles().first();
    // A fleet of two or more aircraft is refused before any attempt to read it as a plane file,
    // and the message points to the Edit item that takes one of its records.
    if (const int aircraft = listedAircraft(path); aircraft > 1) {
        QMessageBox::warning(m_window, kImportPlaneFile,
                             QStringLiteral("\"%1\" is a fleet file of %2 aircraft, not a plane file.\nNothing was "
                                            "changed; Edit ▸ Copy Record From… takes one of its records.")
                                 .arg(ByteFile::shown(path))
                                 .arg(aircraft));
        return;
    }
    QString error;
    // A file that SinglePlaneFile cannot read as a record is refused with its reader's error text.
    const std::optional<QByteArray> record = SinglePlaneFile::readRecord(path, &error);
    if (!record) {
        QMessageBox::warning(m_window, kImportPlaneFile,
                             error + QStringLiteral("\nIt is no plane file; nothing was changed."));
        return;
    }
    // The undo step is named after the file, for example "Import PLANE07.DAT".
    copyIn(*record, QStringLiteral("Import %1").arg(QFileInfo(path).fileName()));
}

void RecordTransferActions::importFromFleet()
{
    const QString title = m_program == WindowConfig::Program::Fleet ? kCopyRecordFrom : kImportFromFleet;
    if (!recordIsOpen(title))
        return;
    // The title follows the program, as the item's text does; a cancelled choice changes nothing.
    const std::optional<ChosenFleetRecord> chosen = chooseFleetRecord(m_window, dialog(), title);
    if (!chosen)
        return;
    copyIn(chosen->bytes, QStringLiteral("Copy %1 from %2").arg(chosen->code, QFileInfo(chosen->path).fileName()));
}

int RecordTransferActions::planeNumberFor(const QString &path, const QString &title)
{
    if (const std::optional<int> number = RecordTransfer::planeNumberOfName(path))
        return *number;
    QInputDialog ask(m_window);
    ask.setObjectName(QStringLiteral("PlaneNumber"));
    ask.setWindowTitle(title);
    ask.setLabelText(QStringLiteral("\"%1\" carries no plane number in its name (PLANEnn.DAT).\n"
                                    "Plane number (row 1) of the new file:")
                         .arg(QFileInfo(path).fileName()));
    ask.setInputMode(QInputDialog::IntInput);
    // 0..255 is the range of one unsigned byte, the size in which exportToFleet reads a plane
    // number row back.
    ask.setIntRange(0, 255);
    // The shown record's own plane number is offered first; a row holding no number offers 0.
    ask.setIntValue(m_shown.row(Record::kPlaneNumberRow).toInt());
    // -1 lies outside the allowed range, so it cannot be confused with any answer.
    return ask.exec() == QDialog::Accepted ? ask.intValue() : -1;
}

void RecordTransferActions::exportPlaneFile()
{
    if (!recordIsOpen(kExportPlaneFile))
        return;
    // Check the rows before the dialog, so nothing is asked in vain.
    const RecordBytes rows = m_document.bytesToSave(m_shown.id(), RecordTransfer::kFirstCopiedRow);
    if (!rows.ok()) {
        QMessageBox::warning(m_window, kExportPlaneFile, rows.error + QStringLiteral("\nNothing was written."));
        return;
    }
    QFileDialog *files = dialog();
    files->setAcceptMode(QFileDialog::AcceptSave);
    files->setFileMode(QFileDialog::AnyFile);
    files->setWindowTitle(kExportPlaneFile);
    files->setNameFilters(kPlaneFileFilters);
    // The name that carries the record's own plane number comes first.
    const int own = m_shown.row(Record::kPlaneNumberRow).toInt();
    // QStringList::value falls back to the first name when the plane number has none: plane number
    // 7 preselects names()[7], while a number past the list's end preselects names()[0].
    files->selectFile(SinglePlaneFile::names().value(own, SinglePlaneFile::names().first()));
    if (files->exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return; // cancelled: nothing is written
    const QString path = files->selectedFiles().first();
    QString refusal;
    // refusal holds a %1 for the path, filled in below, and the first failing check wins. Besides
    // a missing folder, the open document's own file and any fleet of two or more aircraft are
    // refused, so no fleet is replaced by a one-record file.
    if (!QFileInfo(path).absoluteDir().exists())
        refusal = QStringLiteral("The folder of \"%1\" does not exist; choose an existing folder.");
    else if (sameFile(path, m_document.file().path) || listedAircraft(path) > 1)
        refusal = QStringLiteral("\"%1\" is a fleet file; a plane file does not replace it.");
    if (!refusal.isEmpty()) {
        QMessageBox::warning(m_window, kExportPlaneFile,
                             refusal.arg(ByteFile::shown(path)) + QStringLiteral("\nNothing was written."));
        return;
    }
    // Asked only once every check has passed, so a refused path asks nothing.
    const int planeNumber = planeNumberFor(path, kExportPlaneFile);
    if (planeNumber < 0)
        return;
    const QByteArray bytes = RecordTransfer::newPlaneFile(planeNumber, rows.bytes);
    WindowQuestions questions(m_window, kExportPlaneFile);
    // ReportWrite tells the outcome of the whole-file write, with kEditsKept as its note.
    ReportWrite(m_window, kExportPlaneFile,
                FileSync::writeWhole(path, bytes, FileSync::Whole::KeepTail, Backup::Policy::FirstInRun, questions),
                kEditsKept);
}

void RecordTransferActions::exportToFleet()
{
    if (!recordIsOpen(kExportToFleet))
        return;
    // Here the record's bytes are taken whole; copyInto below takes the rows it copies from them.
    const RecordBytes rows = m_document.bytesToSave(m_shown.id());
    if (!rows.ok()) {
        QMessageBox::warning(m_window, kExportToFleet, rows.error + QStringLiteral("\nNothing was written."));
        return;
    }
    const std::optional<ChosenFleetRecord> chosen = chooseFleetRecord(m_window, dialog(), kExportToFleet);
    if (!chosen)
        return;
    // The open file is changed only through this window's own document, so the user is pointed to
    // "Save existing" instead.
    if (sameFile(chosen->path, m_document.file().path)) {
        QMessageBox::warning(m_window, kExportToFleet,
                             QStringLiteral("\"%1\" is the open file; \"Save existing\" saves into it.\nNothing was "
                                            "written.")
                                 .arg(ByteFile::shown(chosen->path)));
        return;
    }
    // The chosen record in a document of its own file, given rows 2..168 as
    // `kestrix copy` gives them (it keeps its plane number and the bytes
    // after row 168), and written by that document's save.
    Document target;
    target.setFile(chosen->path);
    // The target document holds just the chosen record, at its position in the fleet file, with
    // the bytes read when it was chosen.
    target.open(chosen->index, FleetFile::recordPosition(chosen->index), chosen->bytes);
    RecordTransfer::copyInto(target, chosen->index, rows.bytes, kExportToFleet);
    // The record as it was when chosen: another program's change since is
    // not written over, and not asked about either (it is not this window's file).
    struct Exporting : WindowQuestions {
        using WindowQuestions::WindowQuestions;
        Changed fileChanged(const QString &, const QStringList &) override { return Changed::Cancel; }
    } questions(m_window, kExportToFleet);
    const FileSync::Result result = target.save({chosen->index}, Backup::Policy::FirstInRun, questions);
    // A file changed on disk since it was chosen gets its message as a plain warning, not through
    // ReportWrite.
    if (result.status == FileSync::Result::Status::ChangedOnDisk) {
        QMessageBox::warning(m_window, kExportToFleet, result.message);
        return;
    }
    if (!ReportWrite(m_window, kExportToFleet, result, kEditsKept))
        return;
    // The backup line is added only when a file exists at the path Backup::pathFor gives.
    const QString backup = Backup::pathFor(chosen->path);
    QMessageBox::information(
        m_window, kExportToFleet,
        QStringLiteral("Record %1 (%2) of \"%3\" was replaced by the open record; it keeps its plane number %4.%5")
            .arg(chosen->index)
            .arg(chosen->code, ByteFile::shown(chosen->path))
            .arg(quint8(chosen->bytes.at(Record::kPlaneNumberRow - 1)))
            .arg(QFileInfo::exists(backup)
                     ? QStringLiteral("\nThe file as it was before this run's first save is in %1.")
                           .arg(ByteFile::shown(backup))
                     : QString()));
}
