#include "apps/FleetPanel.h"

#include "editors/Controls.h"
#include "files/ByteFile.h"
#include "editors/ShownRecord.h"
#include "files/FleetFile.h"
#include "editors/RecordView.h"
#include "apps/FleetSave.h"
#include "apps/SavePrompt.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <unistd.h>

FleetPanel::FleetPanel(ShownRecord &record, const RecordEditors &editors, QWidget *window)
    : QObject(window)
    , m_record(record)
    , m_document(record.document())
    , m_editors(editors)
    , m_window(window)
{
    m_aircraftList = makeTextList(QStringLiteral("List1"), window);
    m_countLabel = new CaptionLabel(QString(), window);
    m_countLabel->setObjectName(QStringLiteral("Label18"));
    m_scriptCaption = new CaptionLabel(QString(), window);
    m_scriptCaption->setObjectName(QStringLiteral("Label7"));
    m_saveButton = new QPushButton(QStringLiteral("Save planes.dat"), window);
    m_saveButton->setObjectName(QStringLiteral("Command3"));

    // A choice by click or by keyboard selects an item; a record loads then.
    connect(m_aircraftList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FleetPanel::loadChosenRecord);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
}

bool FleetPanel::startUp(const QDir &folder, const QString &fleetFile)
{
    m_document.clearDirty();
    m_path = fleetFile.isEmpty() ? FleetFile::findIn(folder) : fleetFile;
    if (m_path.isEmpty() && ::access(QFile::encodeName(folder.absolutePath()).constData(), R_OK | X_OK) != 0) {
        // An unreadable folder hides its planes.dat: say why, not that there is none.
        QMessageBox::critical(m_window, QStringLiteral("KestrixFPD"),
                              QStringLiteral("The folder\n%1\ncannot be read: %2.")
                                  .arg(QDir::toNativeSeparators(folder.absolutePath()),
                                       QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    if (m_path.isEmpty()) {
        QMessageBox::critical(m_window, QStringLiteral("KestrixFPD"),
                              QStringLiteral("There is no planes.dat in the folder\n%1\n\n"
                                             "Start KestrixFPD in the folder that holds the fleet file,\n"
                                             "or name that folder or file on its command line.")
                                  .arg(QDir::toNativeSeparators(folder.absolutePath())));
        return false;
    }
    QString error;
    const std::optional<FleetFile::Index> index = FleetFile::readIndex(m_path, &error);
    if (!index) {
        QMessageBox::critical(m_window, QStringLiteral("KestrixFPD"), error);
        return false;
    }
    m_document.setFile(m_path);
    const QString name = QFileInfo(m_path).fileName();
    // A picture or any other file read as a fleet would list garbage and
    // save a changed header: asked before any window shows.
    if (index->codes.size() * qint64(2) < index->promised) {
        const auto answer = QMessageBox::question(
            m_window, QStringLiteral("KestrixFPD"),
            QStringLiteral("%1 does not look like a fleet file: it promises %2 aircraft, but only %3 lie in it. "
                           "Open it anyway?").arg(name).arg(index->promised).arg(index->codes.size()),
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Ok)
            return false;
    } else if (index->codes.size() < index->promised) {
        QMessageBox::warning(m_window, QStringLiteral("KestrixFPD"),
                             QStringLiteral("%3 promises %1 aircraft, but only %2 of them lie whole "
                                            "inside the file.\n%2 of %1 aircraft are listed.")
                                 .arg(index->promised)
                                 .arg(index->codes.size())
                                 .arg(name));
    }
    m_countLabel->setCaption(QString::number(index->promised));
    m_codes = index->codes;
    setListTexts(m_aircraftList, m_codes);
    return true;
}

int FleetPanel::chosenIndex() const
{
    return selectedRow(m_aircraftList);
}

void FleetPanel::loadRecord(int index, Document::History history)
{
    const qint64 position = FleetFile::recordPosition(index);
    QString error;
    const std::optional<QByteArray> bytes = ByteFile::read(m_path, position, Record::kKnownLength, &error);
    if (!bytes) {
        QMessageBox::warning(m_window, QStringLiteral("KestrixFPD"),
                             QStringLiteral("Aircraft %1 cannot be loaded. %2").arg(index).arg(error));
        keepLoadedRecord(index);
        return;
    }
    m_scriptCaption->setCaption(Number::SignedNumberText(index) + QStringLiteral(".oaw"));
    RecordView::show(m_record, m_editors, index, *bytes, position, RecordView::ChosenGroup::Reset, history);
    m_loadedIndex = index;
    emit recordLoaded();
}

void FleetPanel::chooseWithoutLoading(int index)
{
    selectRowQuietly(m_aircraftList, index);
}

void FleetPanel::keepLoadedRecord(int refused)
{
    chooseWithoutLoading(m_loadedIndex);
    // A key press selects the new item twice (when it becomes current and
    // again when the selection follows it); the second time is not a new
    // choice, so it must not ask or warn again. The next event is one.
    m_refusedIndex = refused;
    QTimer::singleShot(0, this, [this] { m_refusedIndex = -1; });
}

void FleetPanel::loadChosenRecord()
{
    const int index = chosenIndex();
    if (index < 0) {
        // A click cannot take the open record's item away (Ctrl+click).
        if (m_loadedIndex >= 0)
            chooseWithoutLoading(m_loadedIndex);
        return;
    }
    if (index == m_refusedIndex) {
        // The list selecting the item it just tried, in the same key press.
        chooseWithoutLoading(m_loadedIndex);
        return;
    }
    if (m_document.isDirty()) {
        // A save that fails keeps the record and its edits on screen.
        if (AskSaveChanges(m_window, m_document, [this] { return save(); }) == SaveAnswer::SaveFailed) {
            keepLoadedRecord(index);
            return;
        }
        m_document.clearDirty();
    }
    loadRecord(index, Document::History::Clear);
}

bool FleetPanel::save(const QString &keptNote)
{
    // Records edited in the fleet table are saved with the shown one.
    if (!SaveChangedRecords(m_window, QStringLiteral("Save planes.dat"), m_path, m_document, m_record.id(), keptNote,
                            [this] { reloadRecord(); }))
        return false;
    m_document.clearDirty();
    // The view ends showing the file as written: the open record, whatever
    // the list shows, with its undo history kept.
    if (m_loadedIndex >= 0)
        loadRecord(m_loadedIndex, Document::History::Keep);
    return true;
}

void FleetPanel::reloadRecord()
{
    if (m_loadedIndex < 0)
        return;
    m_document.clearDirty();
    loadRecord(m_loadedIndex, Document::History::Clear);
}
