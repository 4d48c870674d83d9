#include "apps/record-window/FleetPanel.h"

#include "editors/Controls.h"
#include "files/ByteFile.h"
#include "editors/ShownRecord.h"
#include "files/FleetFile.h"
#include "editors/RecordView.h"
#include "apps/common/WindowQuestions.h"
#include "apps/record-window/SavePrompt.h"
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
    m_document.setFile(m_path, FileKind::Fleet);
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
    const int previous = m_loadedIndex;
    // The record left goes as it is in the file: what its load cleaned up
    // and any edit that was not saved. Records edited in the table stay.
    const auto leave = [this, previous, index] {
        if (previous >= 0 && previous != index)
            m_document.close(previous);
    };
    // A record edited in the fleet table is shown with its edits, as they are.
    if (history == Document::History::Clear && index != previous && m_document.hasEdits(index)) {
        leave();
        m_scriptCaption->setCaption(Number::SignedNumberText(index) + QStringLiteral(".oaw"));
        RecordView::showOpen(m_record, m_editors, index);
        m_loadedIndex = index;
        emit recordLoaded();
        return;
    }
    QString error;
    const std::optional<QByteArray> bytes = m_document.readRecord(index, &error);
    if (!bytes) {
        QMessageBox::warning(m_window, QStringLiteral("KestrixFPD"),
                             QStringLiteral("Aircraft %1 cannot be loaded. %2").arg(index).arg(error));
        keepLoadedRecord(index);
        return;
    }
    if (history == Document::History::Clear)
        leave();
    m_scriptCaption->setCaption(Number::SignedNumberText(index) + QStringLiteral(".oaw"));
    RecordView::show(m_record, m_editors, index, *bytes, m_document.offsetOf(index), RecordView::ChosenGroup::Reset,
                     history);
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
    const int shown = m_loadedIndex;
    if (shown >= 0) {
        // The question concerns the shown record; records edited in the
        // fleet table keep their edits whatever the answer.
        const SaveAnswer answer
            = AskSaveChanges(m_window, m_document.isDirty(shown), [this, shown] { return write({shown}, m_window, kEditsKept); });
        if (answer == SaveAnswer::SaveFailed) {
            keepLoadedRecord(index);
            return;
        }
        m_document.clearDirty(shown);
    }
    loadRecord(index, Document::History::Clear);
}

bool FleetPanel::write(const QList<int> &ids, QWidget *parent, const QString &keptNote)
{
    return SaveRecords(m_document, ids, parent, QStringLiteral("Save planes.dat"), keptNote, [this] { reloadRecord(); });
}

bool FleetPanel::save(const QString &keptNote)
{
    // Records edited in the fleet table are saved with the shown one.
    QList<int> ids = m_document.changedRecords();
    if (m_loadedIndex >= 0 && !ids.contains(m_loadedIndex)) {
        ids.append(m_loadedIndex);
        std::sort(ids.begin(), ids.end());
    }
    if (ids.isEmpty()) {
        QMessageBox::warning(m_window, QStringLiteral("Save planes.dat"),
                             QStringLiteral("No record is open, so there is nothing to save. Open a record first.\n")
                                 + keptNote);
        return false;
    }
    if (!write(ids, m_window, keptNote))
        return false;
    m_document.clearDirty();
    // The view ends showing the file as written: the open record, whatever
    // the list shows, with its undo history kept.
    if (m_loadedIndex >= 0)
        loadRecord(m_loadedIndex, Document::History::Keep);
    return true;
}

bool FleetPanel::saveChanged(QWidget *parent)
{
    const QList<int> ids = m_document.changedRecords();
    if (ids.isEmpty())
        return true;
    return write(ids, parent, kEditsKept);
}

void FleetPanel::reloadRecord()
{
    m_document.reload();
    if (m_loadedIndex >= 0)
        loadRecord(m_loadedIndex, Document::History::Clear);
}
