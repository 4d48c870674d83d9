/*
 * Runs the file side of the single-plane program: a scrolling row with "Open a file", the open
 * file's name and "Save existing", and a column of plane file names for "Save as a new file".
 * Opening a file or a folder first reads it, then asks about unsaved edits through AskSaveChanges,
 * then points the document at the new path and shows record 0. Within a folder, showFolderRecord
 * moves between its files, asking only about the shown one. Saves go through SaveRecords with
 * reloadRecord as its follow-up, or through FileSync::writeWhole for a new file.
 */
#include "apps/record-window/SinglePanel.h"

#include "editors/Controls.h"
#include "editors/ShownRecord.h"
#include "editors/RecordView.h"
#include "apps/common/WindowQuestions.h"
#include "apps/record-window/SavePrompt.h"
#include "record/RecordLayout.h"
#include "files/PlaneFolder.h"
#include "files/SinglePlaneFile.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Clickable labels are underlined in the palette's link colour; adjustSize fits each label to its
// caption, so the row can be laid out by hand.
CaptionLabel *makeLabel(const char *name, const QString &caption, bool clickable, QWidget *parent)
{
    auto *label = new CaptionLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setClickable(clickable);
    if (clickable) {
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: palette(link);"));
    }
    label->adjustSize();
    return label;
}

const QString kTitle = QStringLiteral("Kestrix 2010Z3");

} // namespace

SinglePanel::SinglePanel(ShownRecord &record, const RecordEditors &editors, QWidget *window)
    : QObject(window)
    , m_record(record)
    , m_document(record.document())
    , m_editors(editors)
    , m_window(window)
{
    // Label20, Label19 and Label21 stand in one row; "Save existing" follows
    // the file name wherever its end falls.
    auto *row = new QWidget;
    // The labels sit at fixed positions in row, with no layout; placeSaveExisting places "Save
    // existing".
    m_openLabel = makeLabel("Label20", QStringLiteral("Open a file"), true, row);
    m_fileName = makeLabel("Label19", QString(), false, row);
    m_saveExistingLabel = makeLabel("Label21", QStringLiteral("Save existing"), true, row);
    // The row is 4 pixels taller than the Open label, taking the larger of that label's current
    // and hinted heights.
    const int height = std::max(m_openLabel->height(), m_openLabel->sizeHint().height()) + 4;
    m_openLabel->move(0, 2);
    m_fileName->move(m_openLabel->width() + 16, 2);
    row->setMinimumHeight(height);
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("FileRow"));
    scroll->setWidget(row);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area's height adds room for a horizontal bar, so a long file name scrolls without
    // the bar covering the labels.
    scroll->setFixedHeight(height + scroll->horizontalScrollBar()->sizeHint().height());
    m_fileRow = scroll;
    placeSaveExisting();

    m_nameColumn = new QWidget(window);
    m_saveAsLabel = makeLabel("Label22",
                          QStringLiteral("Select the name from the list below then click here to save as a new file"),
                          true, m_nameColumn);
    m_saveAsLabel->setWordWrap(true);
    m_chosenName = makeLabel("Label23", QString(), false, m_nameColumn);
    m_nameList = new QListWidget(m_nameColumn);
    m_nameList->setObjectName(QStringLiteral("List1"));
    m_nameList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *column = new QVBoxLayout(m_nameColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_saveAsLabel);
    column->addWidget(m_chosenName);
    column->addWidget(m_nameList, 1);

    // The dialog is made when first needed: it builds a model of the file
    // system, which a start-up need not wait for.
    m_startFolder = QDir::currentPath();

    connect(m_openLabel, &CaptionLabel::clicked, this, &SinglePanel::openFile);
    connect(m_saveExistingLabel, &CaptionLabel::clicked, this, [this] { saveInPlace(); });
    connect(m_saveAsLabel, &CaptionLabel::clicked, this, &SinglePanel::saveAsNewFile);
    connect(m_nameList, &QListWidget::itemSelectionChanged, this, &SinglePanel::nameChosen);
}

void SinglePanel::startUp()
{
    m_document.clearDirty();
    m_nameList->clear();
    // A name's row in the list is its plane number, which saveAsNewFile recovers with indexOf.
    m_nameList->addItems(SinglePlaneFile::names());
}

void SinglePanel::placeSaveExisting()
{
    // 20 twips (1/1440 inch each) after the end of the file name.
    const int gap = int(std::lround(20.0 * m_fileName->logicalDpiX() / 1440.0));
    m_saveExistingLabel->move(m_fileName->x() + m_fileName->width() + gap, m_fileName->y());
    // The row's minimum width reaches 8 pixels past "Save existing", so the area scrolls to it
    // instead of clipping it.
    m_saveExistingLabel->parentWidget()->setMinimumWidth(m_saveExistingLabel->x() + m_saveExistingLabel->width() + 8);
}

int SinglePanel::chosenName() const
{
    const QList<QListWidgetItem *> items = m_nameList->selectedItems();
    return items.isEmpty() ? -1 : m_nameList->row(items.first());
}

void SinglePanel::nameChosen()
{
    const int index = chosenName();
    // A deselection leaves Label23 showing the last name chosen.
    if (index < 0)
        return;
    m_chosenName->setCaption(m_nameList->item(index)->text());
    m_chosenName->adjustSize();
}

QFileDialog *SinglePanel::dialog()
{
    if (!m_dialog) {
        m_dialog = new QFileDialog(m_window);
        m_dialog->setObjectName(QStringLiteral("CD1"));
        m_dialog->setOption(QFileDialog::DontUseNativeDialog);
        // The first filter matches names containing "lane" and ending in ".dat", such as
        // plane07.dat.
        m_dialog->setNameFilters({QStringLiteral("Planes.dat  (*lane*.dat)"), QStringLiteral("All files(*.*)  (*)")});
        // The first dialog starts in the folder that was current when the panel was built.
        m_dialog->setDirectory(m_startFolder);
    }
    return m_dialog;
}

void SinglePanel::openFile()
{
    QFileDialog *files = dialog();
    files->setAcceptMode(QFileDialog::AcceptOpen);
    files->setFileMode(QFileDialog::ExistingFile);
    files->setWindowTitle(QStringLiteral("Open a file"));
    // Each open starts on the plane file filter, whatever an earlier dialog picked.
    files->selectNameFilter(files->nameFilters().first());
    // selectFile() ignores an empty name, so the name box is emptied itself:
    // the last name saved under is no answer to "open which file?".
    if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->clear();
    if (files->exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return;
    openPath(files->selectedFiles().first());
}

void SinglePanel::openPath(const QString &path)
{
    QString error;
    // The file is read before anything is asked, so a file that cannot be read costs no save
    // question.
    std::optional<QByteArray> bytes = SinglePlaneFile::readRecord(path, &error);
    if (!bytes) {
        QMessageBox::warning(m_window, kTitle, error + QStringLiteral("\nThe file was not opened."));
        return;
    }
    // Edits of the file open now are offered for saving before they go.
    const QString open = m_document.file().path;
    const SaveAnswer answer = AskSaveChanges(m_window, m_document.isDirty(), [this] { return saveInPlace(); });
    // A failed save keeps the current file and its edits; after a save or a discard, the edits no
    // longer count.
    if (answer == SaveAnswer::SaveFailed)
        return;
    m_document.clearDirty();
    // When the file just saved is the one being opened, the bytes read before the save are stale
    // and are read again.
    if (answer == SaveAnswer::Saved && !open.isEmpty() && QFileInfo(path) == QFileInfo(open)) {
        bytes = SinglePlaneFile::readRecord(path, &error); // the save just changed it
        if (!bytes) {
            QMessageBox::warning(m_window, kTitle, error + QStringLiteral("\nThe file was not opened."));
            return;
        }
    }
    m_document.setFile(path, FileKind::SinglePlane);
    showRecord(0, *bytes); // a single-plane file holds one record
}

void SinglePanel::showFileName(const QString &path)
{
    m_fileName->setCaption(path);
    m_fileName->adjustSize();
    placeSaveExisting();
}

void SinglePanel::showRecord(int id, const QByteArray &bytes)
{
    showFileName(m_document.pathOf(id));
    RecordView::show(m_record, m_editors, id, bytes, SinglePlaneFile::kRecordPosition, RecordView::ChosenGroup::Refill);
    emit recordLoaded();
}

bool SinglePanel::openFolder(const QString &folder)
{
    QString error;
    const std::optional<PlaneFolder::Listing> listing = PlaneFolder::list(folder, &error);
    // An empty listing becomes an error, so it takes the same refusal as a failed listing.
    if (listing && listing->names.isEmpty())
        error = QStringLiteral("\"%1\" holds no plane file (PLANEnn.DAT of 172 bytes or more).")
                    .arg(QDir::toNativeSeparators(folder));
    if (!error.isEmpty()) {
        QMessageBox::warning(m_window, kTitle, error + QStringLiteral("\nThe folder was not opened."));
        return false;
    }
    // Only a failed save keeps the previous file open.
    if (AskSaveChanges(m_window, m_document.isDirty(), [this] { return saveInPlace(); }) == SaveAnswer::SaveFailed)
        return false;
    m_document.clearDirty();
    m_document.setFile(folder, FileKind::Folder);
    if (!m_document.readFile(&error)) {
        QMessageBox::warning(m_window, kTitle, error + QStringLiteral("\nThe folder was not opened."));
        return false;
    }
    // Nothing is shown first, so showFolderRecord(0) is not skipped as already shown when the
    // previous record also had id 0.
    m_record.show(-1);
    showFolderRecord(0);
    return true;
}

void SinglePanel::showFolderRecord(int id)
{
    const int shown = m_record.id();
    // Only a folder id that is in range and not already shown is moved to; anything else is
    // ignored without a message.
    if (m_document.kind() != FileKind::Folder || id < 0 || id >= m_document.recordCount() || id == shown)
        return;
    // The question concerns the shown file; files edited in the table keep their edits.
    if (shown >= 0) {
        // Only the shown file's dirty flag is asked about and cleared, and a save writes only that
        // id.
        const SaveAnswer answer = AskSaveChanges(m_window, m_document.isDirty(shown),
                                                 [this, shown] { return write({shown}, m_window); });
        if (answer == SaveAnswer::SaveFailed)
            return;
        m_document.clearDirty(shown);
    }
    // A file edited in the table is shown with its edits, as they are.
    if (m_document.hasEdits(id)) {
        if (shown >= 0)
            m_document.close(shown);
        showFileName(m_document.pathOf(id));
        // showOpen shows the working rows the document already holds, with no read from disk.
        RecordView::showOpen(m_record, m_editors, id);
        emit recordLoaded();
        return;
    }
    QString error;
    // The shown record is closed only after the new file has been read, so a failed read leaves it
    // shown.
    const std::optional<QByteArray> bytes = m_document.readRecord(id, &error);
    if (!bytes) {
        QMessageBox::warning(m_window, kTitle, error + QStringLiteral("\nThe file was not opened."));
        return;
    }
    if (shown >= 0)
        m_document.close(shown);
    showRecord(id, *bytes);
}

bool SinglePanel::saveInPlace(const QString &keptNote)
{
    const QString title = QStringLiteral("Save existing");
    if (m_document.file().path.isEmpty()) {
        QMessageBox::warning(m_window, title,
                             QStringLiteral("No file is open, so there is nothing to save it into.\n"
                                            "Open a file first, or save under a new name.\n")
                                 + keptNote);
        return false;
    }
    // A folder's files edited in the table are saved with the shown one.
    QList<int> ids = m_document.changedRecords();
    // The shown record is written whether or not it changed.
    if (m_record.id() >= 0 && !ids.contains(m_record.id()))
        ids.append(m_record.id());
    // Ids are written in ascending order: changed 5 and 2, with 3 shown, gives 2, 3, 5.
    std::sort(ids.begin(), ids.end());
    return write(ids, m_window, keptNote);
}

bool SinglePanel::write(const QList<int> &ids, QWidget *parent, const QString &keptNote)
{
    return SaveRecords(m_document, ids, parent, QStringLiteral("Save existing"), keptNote, [this] { reloadRecord(); });
}

void SinglePanel::saveAsNewFile()
{
    const QString chosen = m_chosenName->caption();
    // The number of the name the user sees: the list's selection can be
    // taken away (Ctrl+click) while Label23 keeps the name.
    const int planeNumber = SinglePlaneFile::names().indexOf(chosen);
    // Nothing happens until a listed name is in Label23; an empty or unlisted caption gives no
    // message.
    if (chosen.isEmpty() || planeNumber < 0)
        return;
    const QString title = QStringLiteral("Save as a new file");
    // Check the rows before the dialog, so nothing is asked in vain.
    const RecordBytes record = m_document.bytesToSave(m_record.id(), Record::kFirstRow + 1);
    if (!record.ok()) {
        QMessageBox::warning(m_window, title, record.error);
        return;
    }
    QFileDialog *files = dialog();
    files->setAcceptMode(QFileDialog::AcceptSave);
    files->setFileMode(QFileDialog::AnyFile);
    files->setWindowTitle(title);
    files->selectFile(chosen);
    if (files->exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return; // cancelled: nothing is written
    const QString path = files->selectedFiles().first();
    // Only a missing folder is refused here; an existing file is left to writeWhole and the
    // window's questions.
    if (!QFileInfo(path).absoluteDir().exists()) {
        QMessageBox::warning(m_window, title,
                             QStringLiteral("The folder of \"%1\" does not exist.\nNothing was saved; choose an "
                                            "existing folder.")
                                 .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The header and plane number, then rows 2..168 from where the record lies.
    QByteArray bytes = SinglePlaneFile::newFileHead(planeNumber);
    // The head is padded with zero bytes, or cut, up to the record's offset, so the rows land
    // where they lay in the source: a 2-byte head and an offset of 4 put two zero bytes between
    // them.
    bytes.resize(record.offset, '\0');
    bytes += record.bytes;
    WindowQuestions questions(m_window, title);
    const FileSync::Result result
        = FileSync::writeWhole(path, bytes, FileSync::Whole::KeepTail, Backup::Policy::FirstInRun, questions);
    if (!ReportWrite(m_window, title, result, kEditsKept))
        return;
    // Only reached once ReportWrite has reported the write as done.
    m_document.markSavedElsewhere(m_record.id());
    emit savedAs(path);
}

void SinglePanel::reloadRecord()
{
    const QString path = m_document.file().path;
    if (path.isEmpty())
        return;
    // Dirty flags are cleared first, so openPath asks no save question about what was just saved.
    m_document.clearDirty();
    if (m_document.kind() != FileKind::Folder) {
        openPath(path);
        return;
    }
    const int shown = m_record.id();
    // A folder is read again and the shown id re-read; if that read fails, nothing new is shown
    // and no message is given.
    m_document.reload();
    QString error;
    if (const std::optional<QByteArray> bytes = m_document.readRecord(shown, &error))
        showRecord(shown, *bytes);
}
