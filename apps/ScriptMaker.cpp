/*
 * Builds a hidden Script Maker panel that writes a script file from the rows of the open record.
 * setUp fills the slot list and sets the target folder, and setLoadedRecord enables the opening
 * button once a record is loaded. open then selects the loaded record's slot and shows the panel.
 * Choosing a slot or editing the name refreshes the slot-number and file-name captions. saveScript
 * checks the folder name, the aircraft name and the slot before it converts the rows to bytes and
 * writes them under the folder given to setUp.
 */
#include "apps/ScriptMaker.h"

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

// Creates a line edit parented to the panel, with the object name it is looked up by.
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
    m_command2 = new QPushButton(QStringLiteral("Save Script"), window);
    m_command2->setObjectName(QStringLiteral("Command2"));
    // Stays disabled, with the hint, until setLoadedRecord receives an index of 0 or more.
    m_command2->setEnabled(false);
    m_command2->setToolTip(QStringLiteral("Choose an aircraft first"));

    m_frame3 = new QGroupBox(QStringLiteral("Script Maker"), window);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    m_list2 = makeTextList(QStringLiteral("List2"), m_frame3);
    m_label14 = new CaptionLabel(QString(), m_frame3);
    m_label14->setObjectName(QStringLiteral("Label14"));
    m_text9 = makeBox("Text9", QString(), m_frame3);
    m_label15 = new CaptionLabel(QString(), m_frame3);
    m_label15->setObjectName(QStringLiteral("Label15"));
    m_text10 = makeBox("Text10", QString(), m_frame3);
    m_text11 = makeBox("Text11", QString(), m_frame3);
    // The folder box starts with "P-" already filled in; its name is checked by
    // ScriptFile::nameProblem before any write.
    m_text12 = makeBox("Text12", QStringLiteral("P-"), m_frame3);
    m_dir1 = new QLabel(m_frame3);
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_dir1->setWordWrap(true);
    m_dir1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_command4 = new QPushButton(QStringLiteral("Save the script"), m_frame3);
    m_command4->setObjectName(QStringLiteral("Command4"));
    m_command5 = new QPushButton(QStringLiteral("Cancel"), m_frame3);
    m_command5->setObjectName(QStringLiteral("Command5"));

    auto *form = new QFormLayout(m_frame3);
    form->addRow(QStringLiteral("Slot:"), m_list2);
    form->addRow(QStringLiteral("Slot number:"), m_label14);
    form->addRow(QStringLiteral("Aircraft Name"), m_text9);
    form->addRow(QStringLiteral("File:"), m_label15);
    form->addRow(QStringLiteral("Description"), m_text10);
    form->addRow(QStringLiteral("Pnames string name:"), m_text11);
    form->addRow(QStringLiteral("Save in folder:"), m_text12);
    form->addRow(QStringLiteral("Under:"), m_dir1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_command4);
    buttons->addWidget(m_command5);
    form->addRow(buttons);
    // Hidden until open; Cancel only hides it, so typed text remains for the next opening.
    m_frame3->hide();

    connect(m_command2, &QPushButton::clicked, this, &ScriptMaker::open);
    connect(m_list2->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ScriptMaker::slotChosen);
    connect(m_text9, &QLineEdit::textChanged, this, &ScriptMaker::updatePreview);
    connect(m_command4, &QPushButton::clicked, this, &ScriptMaker::saveScript);
    connect(m_command5, &QPushButton::clicked, m_frame3, &QWidget::hide);
}

void ScriptMaker::setUp(const QStringList &codes, const QDir &folder)
{
    m_folder = folder;
    m_dir1->setText(QDir::toNativeSeparators(folder.absolutePath()));
    // Blocked so that filling the list does not trigger slotChosen before any record is chosen.
    const QSignalBlocker blocker(m_list2->selectionModel());
    setListTexts(m_list2, codes);
}

void ScriptMaker::setLoadedRecord(int index)
{
    // -1 means no record is loaded, and open refuses in that case.
    m_loadedIndex = index;
    const bool loaded = index >= 0;
    m_command2->setEnabled(loaded);
    m_command2->setToolTip(loaded ? QString() : QStringLiteral("Choose an aircraft first"));
}

int ScriptMaker::slot() const
{
    return selectedRow(m_list2);
}

void ScriptMaker::open()
{
    // The script is made from the open record, whatever the list shows.
    if (!m_record.isOpen() || m_loadedIndex < 0) {
        QMessageBox::information(m_window, QStringLiteral("Script Maker"),
                                 QStringLiteral("Choose an aircraft first: the script is made from the open record."));
        return;
    }
    // slotChosen is then called directly, so the captions and name box follow the loaded record's
    // slot.
    selectRowQuietly(m_list2, m_loadedIndex);
    slotChosen();
    m_frame3->show();
    // Unsaved edits of the record stay marked: the script does not save them.
}

void ScriptMaker::slotChosen()
{
    const int index = slot();
    // With no selection, the captions keep whatever they last showed.
    if (index < 0)
        return;
    m_label14->setCaption(QString::number(index));
    // The name box takes the slot's list text, replacing any name typed earlier; its textChanged
    // signal also refreshes the preview.
    setBoxText(m_text9, listText(m_list2, index));
    updatePreview();
}

void ScriptMaker::updatePreview()
{
    const int index = slot();
    if (index < 0)
        return;
    // The file caption is the slot's number text, a space, the typed name and ".oaw".
    m_label15->setCaption(Number::SignedNumberText(index) + u' ' + m_text9->text() + QStringLiteral(".oaw"));
}

void ScriptMaker::saveScript()
{
    // Each refusal ends its message with the note that nothing was written; refuse returns void,
    // so return refuse(...) exits saveScript.
    const auto refuse = [this](const QString &message) {
        QMessageBox::warning(m_window, QStringLiteral("Script Maker"), message + QStringLiteral("\nNo script was written."));
    };
    // Checks run in order: folder name, aircraft name, then slot. Only the first problem found is
    // reported.
    const QString folderProblem = ScriptFile::nameProblem(m_text12->text());
    if (!folderProblem.isEmpty())
        return refuse(QStringLiteral("The folder name %1.").arg(folderProblem));
    const QString nameProblem = ScriptFile::nameProblem(m_text9->text());
    if (!nameProblem.isEmpty())
        return refuse(QStringLiteral("The aircraft name %1.").arg(nameProblem));
    if (slot() < 0)
        return refuse(QStringLiteral("Choose a slot."));

    QStringList values;
    // Takes the rows after kFirstRow up to kLastRow from the record as shown, including edits the
    // script does not save.
    for (int row = Record::kFirstRow + 1; row <= Record::kLastRow; ++row)
        values.append(m_record.row(row));
    // Uses the slot-number caption set by slotChosen rather than reading the selection again.
    const std::optional<QByteArray> script = ScriptFile::bytes(m_text11->text(), m_label14->caption(), values);
    if (!script)
        return refuse(QStringLiteral("The name line or a value holds a character that cannot be written."));
    // The file is named after the aircraft name plus ".oaw" and goes in the named folder under
    // m_folder; a non-empty result is the error text.
    const QString error = ScriptFile::write(m_folder, m_text12->text(), m_text9->text() + QStringLiteral(".oaw"), *script);
    if (!error.isEmpty())
        return refuse(error);
    // The panel hides only on success; every refusal leaves it open so the entry can be corrected.
    m_frame3->hide();
}
