/*
 * Builds the Kestrix editor window for either program from one WindowConfig. The typed editors
 * come first, then the fleet layout (aircraft list, script maker, save button) or the single-plane
 * layout (file row and name column), then menus, undo, transfer and patch actions, and the status
 * widgets. All parts share m_document and m_shown, which the editors, status line, problem label
 * and change marks watch. The constructor builds exactly one of m_fleet and m_single, and the
 * other methods branch on which one is set. Closing asks about unsaved edits and keeps the window
 * open only when the save fails.
 */
#include "apps/record-window/KestrixWindow.h"

#include "apps/common/ChangedFileNotice.h"
#include "apps/common/FileWatch.h"
#include "apps/common/PatchActions.h"
#include "apps/record-window/MainMenu.h"
#include "apps/record-window/ProblemStatus.h"
#include "apps/record-window/RecordTransferActions.h"
#include "apps/common/ScreenFit.h"
#include "apps/record-window/StatusLine.h"
#include "apps/common/TabOrder.h"
#include "editors/BasicFields.h"
#include "editors/Controls.h"
#include "editors/FlagPanel.h"
#include "editors/GridPanel.h"
#include "editors/ChangeMarks.h"
#include "editors/GunGroupPanel.h"
#include "editors/RecordGridModel.h"
#include "apps/common/UndoActions.h"
#include "record/FieldTable.h"
#include "record/RecordLayout.h"
#include "editors/PerformancePanel.h"
#include "apps/record-window/FleetPanel.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "apps/record-window/SavePrompt.h"
#include "apps/record-window/ScriptMaker.h"
#include "apps/record-window/SinglePanel.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <tuple>

KestrixWindow::KestrixWindow(const WindowConfig &config, QWidget *parent)
    : QMainWindow(parent)
    , m_config(config)
{
    setObjectName(QStringLiteral("Kestrix"));
    setWindowTitle(config.caption);
    // The editors are built before either layout, since both layouts place the code box and the
    // grid from m_editors, and both panels are given m_editors.
    QWidget *editors = buildEditors();
    if (config.program == WindowConfig::Program::Fleet)
        buildFleetWindow(editors);
    else
        buildSinglePlaneWindow(editors);
    // Tab order is taken from the central widget that the build step just installed, so it must
    // follow the layout.
    TabOrder::followLayout(centralWidget());
    MainMenu::build(this, config);
    // MainMenu::build creates actionFleetTable only for the fleet program and actionOpenFolder
    // only for the single-plane one, so each lookup may find nothing.
    if (auto *table = findChild<QAction *>(QStringLiteral("actionFleetTable")))
        connect(table, &QAction::triggered, this, &KestrixWindow::showFleetTable);
    if (auto *folder = findChild<QAction *>(QStringLiteral("actionOpenFolder")))
        connect(folder, &QAction::triggered, this, &KestrixWindow::openFolder);
    // Undo comes after the menu bar so that its actions land in the Edit menu built there.
    buildUndo();
    // Transfer items go into File before Quit, and the patch items follow them; each group ends
    // with its own separator above Quit.
    auto *transfer = new RecordTransferActions(this, m_shown, config.program);
    MainMenu::addTransferItems(this, transfer->fileItems(), transfer->editItems());
    MainMenu::addTransferItems(this, (new PatchActions(m_document, this))->items(), {});
    m_status = new StatusLine(this, m_shown);
    // In the fleet program the problem label also gets the aircraft list's codes, which it
    // compares until the document has read the file's bytes; the single-plane program passes an
    // empty ListedCodes.
    new ProblemStatus(this, m_shown, m_fleet ? ProblemStatus::ListedCodes([this]() -> const QStringList & { return m_fleet->codes(); })
                                             : ProblemStatus::ListedCodes());
    // The file is the document's: the status line and the watch follow it.
    connect(&m_document, &Document::fileOpened, this, [this] { m_status->setFile(m_document.file().path); });
    new FileWatch(m_document, this);
    // Whatever this notice reports, the record is reloaded through whichever panel this program
    // has.
    new ChangedFileNotice(this, m_document, [this] {
        if (m_fleet)
            m_fleet->reloadRecord();
        else
            m_single->reloadRecord();
    });
    // Only the single-plane program saves under a new name and loads folder records, so only it
    // feeds these signals to the status line.
    if (m_single) {
        connect(m_single, &SinglePanel::savedAs, m_status, &StatusLine::setSavedAs);
        // A folder's record is a file of its own: the line names that file.
        connect(m_single, &SinglePanel::recordLoaded, this, [this] { m_status->setFile(m_document.pathOf(m_shown.id())); });
    }
    // Change marks come last, once every editor whose fields they watch exists.
    markChangedEditors();
    ScreenFit::makeScrollable(this);
    resize(1280, 800); // until the program fits it to its screen
}

// The Edit menu is normally made by MainMenu::build. It is created here only if that lookup fails,
// and it gets the same object name so that later lookups find it.
void KestrixWindow::buildUndo()
{
    m_undo = new UndoActions(m_document, this);
    m_undo->takeKeysFromBoxes(centralWidget());
    auto *edit = findChild<QMenu *>(QStringLiteral("menuEdit"));
    if (!edit) {
        edit = menuBar()->addMenu(QStringLiteral("&Edit"));
        edit->setObjectName(QStringLiteral("menuEdit"));
    }
    edit->addAction(m_undo->undo());
    edit->addAction(m_undo->redo());
}

// The grid colours its changed cells with the marks' shared brush, and the four typed editors
// register their marked fields. The marks' status widget stays on the status bar for good.
void KestrixWindow::markChangedEditors()
{
    m_marks = new ChangeMarks(m_shown, this);
    m_editors.grid->model()->setChangedBackground(ChangeMarks::changedBrush());
    statusBar()->addPermanentWidget(m_marks->status());
    m_marks->watch(m_editors.basic->markedFields());
    m_marks->watch(m_editors.performance->markedFields());
    m_marks->watch(m_editors.flags->markedFields());
    m_marks->watch(m_editors.gunGroups->markedFields());
}

// The editor area starts disabled, and enableEditors turns it on when a panel reports a loaded
// record. The grid gets no parent here, because each layout places it.
QWidget *KestrixWindow::buildEditors()
{
    // The typed editors; they have nothing to edit until a record is open.
    m_editorArea = new QWidget;
    m_editorArea->setObjectName(QStringLiteral("Editors"));
    m_editorArea->setEnabled(false);
    m_editors.grid = new GridPanel(m_shown);
    m_editors.basic = new BasicFields(m_shown, m_editorArea);
    // The code box is laid out outside the editor area in both layouts, so disabling the area does
    // not reach it; it is switched off on its own.
    m_editors.basic->code()->setEnabled(false);
    m_editors.flags = new FlagPanel(m_shown, m_editorArea);
    m_editors.performance = new PerformancePanel(m_shown, m_config.box13Label, m_editorArea);
    m_editors.gunGroups = new GunGroupPanel(m_shown, m_config.soundOptions, m_editorArea);

    // F4 also holds the crew and year boxes.
    auto *f4Layout = static_cast<QVBoxLayout *>(m_editors.flags->frame(3)->layout());
    auto *crewYear = new QGridLayout;
    crewYear->addWidget(m_editors.basic->crewLabel(), 0, 0);
    crewYear->addWidget(m_editors.basic->crew(), 0, 1);
    crewYear->addWidget(m_editors.basic->yearLabel(), 1, 0);
    crewYear->addWidget(m_editors.basic->year(), 1, 1);
    // The cast assumes FlagPanel gave frame 3 a QVBoxLayout. Inserting before the last item keeps
    // whatever FlagPanel placed last at the bottom of F4.
    f4Layout->insertLayout(f4Layout->count() - 1, crewYear);

    auto *flags = new QHBoxLayout;
    // Frames 0 to 3 sit side by side, frame 3 now holding crew and year.
    for (int array = 0; array < 4; ++array)
        flags->addWidget(m_editors.flags->frame(array));

    GunGroupPanel *guns = m_editors.gunGroups;
    auto *gunRow = new QGridLayout;
    // The group frame spans the three columns above the values, type and sound frames.
    gunRow->addWidget(guns->groupFrame(), 0, 0, 1, 3);
    gunRow->addWidget(guns->valuesFrame(), 1, 0);
    gunRow->addWidget(guns->typeFrame(), 1, 1);
    gunRow->addWidget(guns->soundFrame(), 1, 2);
    // Column 3 and row 2 stay empty and take the spare space, so the frames keep their natural
    // size at the top left.
    gunRow->setColumnStretch(3, 1);
    gunRow->setHorizontalSpacing(3); // the three frames stay within a 1280 pixel wide screen
    gunRow->setRowStretch(2, 1);

    auto *layout = new QVBoxLayout(m_editorArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(flags);
    layout->addWidget(m_editors.performance);
    layout->addLayout(gunRow, 1);
    return m_editorArea;
}

void KestrixWindow::buildFleetWindow(QWidget *editors)
{
    auto *central = new QWidget(this);
    m_fleet = new FleetPanel(m_shown, m_editors, central);
    m_script = new ScriptMaker(m_shown, central);

    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Aircraft:"), central));
    countRow->addWidget(m_fleet->countLabel(), 1);
    auto *left = new QVBoxLayout;
    left->addLayout(countRow);
    left->addWidget(m_fleet->list(), 1);
    // The list and the script frame share the left column's spare height 1 to 3, so the script
    // frame gets three quarters of it.
    left->addWidget(m_script->frame(), 3);
    m_fleet->list()->setMaximumWidth(230);
    m_script->frame()->setMaximumWidth(230);

    auto *top = new QHBoxLayout;
    top->addWidget(m_editors.basic->codeLabel());
    top->addWidget(m_editors.basic->code());
    top->addSpacing(16);
    top->addWidget(m_fleet->scriptCaption());
    top->addStretch();
    top->addWidget(m_fleet->saveButton());
    top->addWidget(m_script->openButton());
    auto *right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(editors, 1);

    auto *main = new QHBoxLayout(central);
    main->setContentsMargins(4, 4, 4, 4); // room for the controls on a 1280 pixel wide screen
    main->addLayout(left);
    main->addWidget(m_editors.grid);
    main->addLayout(right, 1);
    setCentralWidget(central);

    // Each loaded record enables the editors and tells the script maker the loaded index in the
    // list.
    connect(m_fleet, &FleetPanel::recordLoaded, this, [this] {
        enableEditors();
        m_script->setLoadedRecord(m_fleet->loadedIndex());
    });
}

void KestrixWindow::buildSinglePlaneWindow(QWidget *editors)
{
    auto *central = new QWidget(this);
    m_single = new SinglePanel(m_shown, m_editors, central);

    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_editors.basic->codeLabel());
    codeRow->addWidget(m_editors.basic->code());
    codeRow->addStretch();
    auto *middle = new QVBoxLayout;
    middle->addLayout(codeRow);
    middle->addWidget(editors, 1);

    auto *body = new QHBoxLayout;
    body->setSpacing(3);
    body->addWidget(m_editors.grid);
    body->addLayout(middle, 1);
    // Wide enough for every name and the list's own scroll bar.
    const int nameWidth = fontMetrics().horizontalAdvance(QStringLiteral("PLANE00.DAT"))
                          + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // If the sample name measures 80 pixels and the scroll bar 16, the column is 104 to 240 pixels
    // wide. A width above 240 also becomes the maximum, so the column is then fixed.
    m_single->nameColumn()->setMinimumWidth(nameWidth);
    m_single->nameColumn()->setMaximumWidth(std::max(nameWidth, 240));
    body->addWidget(m_single->nameColumn());

    auto *main = new QVBoxLayout(central);
    main->setContentsMargins(4, 4, 4, 4); // room for the controls on a 1280 pixel wide screen
    main->addWidget(m_single->fileRow());
    main->addLayout(body, 1);
    setCentralWidget(central);

    connect(m_single, &SinglePanel::recordLoaded, this, &KestrixWindow::enableEditors);
}

// Called on every recordLoaded; it only ever enables, so the editors stay on once any record has
// loaded.
void KestrixWindow::enableEditors()
{
    m_editorArea->setEnabled(true);
    m_editors.basic->code()->setEnabled(true);
}

bool KestrixWindow::startUp(const QString &path)
{
    if (m_fleet) {
        const QFileInfo given(path);
        // With no path the folder is the current one, a folder path is taken as it is, and a file
        // gives its own folder. So /data/planes.dat gives folder /data and that file, while /data
        // gives /data and no file.
        const QDir folder = path.isEmpty() ? QDir::current() : given.isDir() ? QDir(path) : given.absoluteDir();
        // A named file is the one opened or refused, even a pipe or a device.
        if (!m_fleet->startUp(folder, path.isEmpty() || given.isDir() ? QString() : given.absoluteFilePath()))
            return false;
        // The script maker is set up only after the fleet opened, with that fleet's codes and
        // folder.
        m_script->setUp(m_fleet->codes(), folder);
        return true;
    }
    // The single-plane program never refuses to start; a given path is opened as an ordinary open.
    m_single->startUp();
    if (!path.isEmpty())
        m_single->openPath(path);
    return true;
}

// Only the single-plane program has this menu item, so m_single is set whenever this runs.
void KestrixWindow::openFolder()
{
    QFileDialog dialog(this, QStringLiteral("Open Folder"));
    dialog.setObjectName(QStringLiteral("FolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The dialog starts in the open file's folder, or in the current folder when no file is open.
    const QString open = m_document.file().path;
    dialog.setDirectory(open.isEmpty() ? QDir::currentPath() : QFileInfo(open).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The fleet table is shown only when the folder actually opened.
    if (m_single->openFolder(dialog.selectedFiles().first()))
        showFleetTable();
}

bool KestrixWindow::saveInPlace(const QString &keptNote)
{
    // keptNote goes to either panel's save for its message when edits are kept.
    return m_fleet ? m_fleet->save(keptNote) : m_single->saveInPlace(keptNote);
}

void KestrixWindow::closeEvent(QCloseEvent *event)
{
    // Cancel skips the save, not the closing. A save that fails keeps the
    // window open with the edits, so the cause can be mended and saved.
    const auto save = [this] { return saveInPlace(kEditsKeptWindowOpen); };
    // Any answer except a failed save goes on to close, whether the edits were saved or dropped.
    if (AskSaveChanges(this, m_document.isDirty(), save) == SaveAnswer::SaveFailed) {
        event->ignore();
        return;
    }
    // After a Cancel, the dropped edits leave the document's dirty state as the window goes.
    m_document.clearDirty();
    if (m_table)
        m_table->close(); // a view of this window's document: it goes with it
    event->accept();
}
