/*
 * Builds the Script Maker: a "Save Script" button and a hidden frame holding a slot list and text
 * boxes. setUp fills the slots and the target folder, and setLoadedRecord enables the button. open
 * selects the loaded record's slot and fills the boxes from it. saveScript checks the names,
 * builds the script from the shown record's rows and writes it whole.
 */
#include "apps/record-window/ScriptMaker.h"

#include "document/FileSync.h"

#include "editors/Controls.h"
#include "editors/ShownRecord.h"
#include "record/NumberText.h"
#include "record/RecordLayout.h"
#include "files/ScriptFile.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// A line edit given an object name, so it can be found by name.
QLineEdit *makeBox(const char *name, const QString &text, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

ScriptMaker::ScriptMaker(const ShownRecord &record, QWidget *window)
    : QObject(window)
    , m_record(record)
    , m_window(window)
{
    m_openButton = new QPushButton(QStringLiteral("Save Script"), window);
    m_openButton->setObjectName(QStringLiteral("Command2"));
    // Disabled until setLoadedRecord reports a loaded record.
    m_openButton->setEnabled(false);
    m_openButton->setToolTip(QStringLiteral("Choose an aircraft first"));

    m_frame = new QGroupBox(QStringLiteral("Script Maker"), window);
    m_frame->setObjectName(QStringLiteral("Frame3"));
    m_slotList = makeTextList(QStringLiteral("List2"), m_frame);
    m_slotNumber = new CaptionLabel(QString(), m_frame);
    m_slotNumber->setObjectName(QStringLiteral("Label14"));
    m_aircraftNameBox = makeBox("Text9", QString(), m_frame);
    m_scriptFileName = new CaptionLabel(QString(), m_frame);
    m_scriptFileName->setObjectName(QStringLiteral("Label15"));
    m_descriptionBox = makeBox("Text10", QString(), m_frame);
    m_namesStringBox = makeBox("Text11", QString(), m_frame);
    m_folderBox = makeBox("Text12", QStringLiteral("P-"), m_frame);
    m_folderShown = new QLabel(m_frame);
    m_folderShown->setObjectName(QStringLiteral("Dir1"));
    m_folderShown->setWordWrap(true);
    m_folderShown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_saveScriptButton = new QPushButton(QStringLiteral("Save the script"), m_frame);
    m_saveScriptButton->setObjectName(QStringLiteral("Command4"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), m_frame);
    m_cancelButton->setObjectName(QStringLiteral("Command5"));

    auto *form = new QFormLayout(m_frame);
    form->addRow(QStringLiteral("Slot:"), m_slotList);
    form->addRow(QStringLiteral("Slot number:"), m_slotNumber);
    form->addRow(QStringLiteral("Aircraft Name"), m_aircraftNameBox);
    form->addRow(QStringLiteral("File:"), m_scriptFileName);
    form->addRow(QStringLiteral("Description"), m_descriptionBox);
    form->addRow(QStringLiteral("Pnames string name:"), m_namesStringBox);
    form->addRow(QStringLiteral("Save in folder:"), m_folderBox);
    form->addRow(QStringLiteral("Under:"), m_folderShown);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_saveScriptButton);
    buttons->addWidget(m_cancelButton);
    form->addRow(buttons);
    // The frame stays hidden until open shows it; Cancel hides it again, and saving hides it only
    // once a script is written.
    m_frame->hide();

    connect(m_openButton, &QPushButton::clicked, this, &ScriptMaker::open);
    // Picking a slot refills the slot number, the name box and the preview; editing the name
    // refreshes only the preview.
    connect(m_slotList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ScriptMaker::slotChosen);
    connect(m_aircraftNameBox, &QLineEdit::textChanged, this, &ScriptMaker::updatePreview);
    connect(m_saveScriptButton, &QPushButton::clicked, this, &ScriptMaker::saveScript);
    connect(m_cancelButton, &QPushButton::clicked, m_frame, &QWidget::hide);
}

void ScriptMaker::setUp(const QStringList &codes, const QDir &folder)
{
    m_folder = folder;
    m_folderShown->setText(QDir::toNativeSeparators(folder.absolutePath()));
    // The blocker keeps the refill of the list from calling slotChosen, which would overwrite the
    // boxes.
    const QSignalBlocker blocker(m_slotList->selectionModel());
    setListTexts(m_slotList, codes);
}

void ScriptMaker::setLoadedRecord(int index)
{
    m_loadedIndex = index;
    // Any negative index counts as no record.
    const bool loaded = index >= 0;
    m_openButton->setEnabled(loaded);
    m_openButton->setToolTip(loaded ? QString() : QStringLiteral("Choose an aircraft first"));
}

int ScriptMaker::slot() const
{
    return selectedRow(m_slotList);
}

void ScriptMaker::open()
{
    // The script is made from the open record, whatever the list shows.
    if (!m_record.isOpen() || m_loadedIndex < 0) {
        QMessageBox::information(m_window, QStringLiteral("Script Maker"),
                                 QStringLiteral("Choose an aircraft first: the script is made from the open record."));
        return;
    }
    // The list is set to the loaded record's row, then slotChosen fills the boxes from it; the
    // user may still pick another slot.
    selectRowQuietly(m_slotList, m_loadedIndex);
    slotChosen();
    m_frame->show();
    // Unsaved edits of the record stay marked: the script does not save them.
}

void ScriptMaker::slotChosen()
{
    const int index = slot();
    // No selection leaves the boxes as they are.
    if (index < 0)
        return;
    m_slotNumber->setCaption(QString::number(index));
    setBoxText(m_aircraftNameBox, listText(m_slotList, index));
    updatePreview();
}

void ScriptMaker::updatePreview()
{
    const int index = slot();
    if (index < 0)
        return;
    // The preview puts the slot number, a space and the aircraft name before ".oaw".
    m_scriptFileName->setCaption(Number::SignedNumberText(index) + u' ' + m_aircraftNameBox->text() + QStringLiteral(".oaw"));
}

void ScriptMaker::saveScript()
{
    const auto refuse = [this](const QString &message) {
        QMessageBox::warning(m_window, QStringLiteral("Script Maker"), message + QStringLiteral("\nNo script was written."));
    };
    // Folder name, then aircraft name, then slot are checked, and the first failure is the one
    // reported.
    const QString folderProblem = ScriptFile::nameProblem(m_folderBox->text());
    if (!folderProblem.isEmpty())
        return refuse(QStringLiteral("The folder name %1.").arg(folderProblem));
    const QString nameProblem = ScriptFile::nameProblem(m_aircraftNameBox->text());
    if (!nameProblem.isEmpty())
        return refuse(QStringLiteral("The aircraft name %1.").arg(nameProblem));
    if (slot() < 0)
        return refuse(QStringLiteral("Choose a slot."));

    QStringList values;
    // Row 1 is left out: the script carries rows kFirstRow + 1 to kLastRow of the shown record as
    // the grid holds them.
    for (int row = Record::kFirstRow + 1; row <= Record::kLastRow; ++row)
        values.append(m_record.row(row));
    // The slot enters as the "Slot number" caption that slotChosen set.
    const std::optional<QByteArray> script = ScriptFile::bytes(m_namesStringBox->text(), m_slotNumber->caption(), values);
    if (!script)
        return refuse(QStringLiteral("The name line or a value holds a character that cannot be written."));
    QString error;
    // pathIn gives its own error text, which the refusal shows.
    const std::optional<QString> path
        = ScriptFile::pathIn(m_folder, m_folderBox->text(), m_aircraftNameBox->text() + QStringLiteral(".oaw"), &error);
    if (!path)
        return refuse(error);
    // Never a partial script, and a script it replaces stays whole on failure.
    CautiousAnswers noQuestions;
    // No backup is made of a script it replaces.
    const FileSync::Result written
        = FileSync::writeWhole(*path, *script, FileSync::Whole::Replace, Backup::Policy::Skip, noQuestions);
    if (!written.written())
        return refuse(written.message);
    // Any refusal returns before this, leaving the frame open with its entries kept.
    m_frame->hide();
}
