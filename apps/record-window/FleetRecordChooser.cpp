/*
 * Leads the user from a fleet file to one of its records. A file dialog picks the path, and
 * FleetFile::readIndex lists the file's codes. chooseRecord shows those codes in a modal list, and
 * ByteFile::read then takes the chosen record's bytes from the file. Every step can end the whole
 * choice with nothing: a cancel ends it silently, and an unreadable file or one without codes ends
 * it behind a message box. The list row that the user picks is also the position passed to
 * FleetFile::recordPosition, so the row and the record in the file stay in step.
 */
#include "apps/record-window/FleetRecordChooser.h"

#include "files/ByteFile.h"
#include "files/FleetFile.h"
#include "record/RecordLayout.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Runs a modal list of the codes in the order given and returns the selected row. The caller's
// code list and the returned index therefore match; the result is -1 on a cancel or when no row is
// selected.
int chooseRecord(QWidget *parent, const QString &title, const QString &path, const QStringList &codes)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("RecordChooser"));
    dialog.setWindowTitle(title);
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("RecordList"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->addItems(codes);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false); // until a record is chosen
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("The aircraft of %1:").arg(ByteFile::shown(path)), &dialog));
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    // OK follows the selection both ways, so with single selection a cleared selection disables it
    // again and an accept by the button always has a row.
    QObject::connect(list, &QListWidget::itemSelectionChanged, ok,
                     [list, ok] { ok->setEnabled(!list->selectedItems().isEmpty()); });
    // A double click accepts without going through OK.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The empty-selection test makes -1 the only result that is not a row of codes.
    if (dialog.exec() != QDialog::Accepted || list->selectedItems().isEmpty())
        return -1;
    // Single selection leaves one selected item, and row() maps it back to its place in codes, so
    // the third code gives 2.
    return list->row(list->selectedItems().first());
}

// The caller's dialog is set up again on every call, overwriting its mode, title and filters.
std::optional<ChosenFleetRecord> chooseFleetRecord(QWidget *parent, QFileDialog *files, const QString &title)
{
    files->setAcceptMode(QFileDialog::AcceptOpen);
    files->setFileMode(QFileDialog::ExistingFile);
    files->setWindowTitle(title);
    files->setNameFilters({QStringLiteral("Fleet files (*.dat *.DAT)"), QStringLiteral("All files (*)")});
    if (files->exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = files->selectedFiles().first();
    QString error;
    const std::optional<FleetFile::Index> index = FleetFile::readIndex(path, &error);
    // An index with no codes reads without error but leaves error empty, so the message is written
    // here and the next test treats it like a failed read.
    if (index && index->codes.isEmpty())
        error = QStringLiteral("\"%1\" holds no whole aircraft record, so there is nothing to choose.")
                    .arg(ByteFile::shown(path));
    if (!index || index->codes.isEmpty()) {
        QMessageBox::warning(parent, title, error + QStringLiteral("\nNothing was changed."));
        return std::nullopt;
    }
    const int chosen = chooseRecord(parent, title, path, index->codes);
    if (chosen < 0)
        return std::nullopt;
    // The chosen row picks the record's position, and kKnownLength bytes are read from there; a
    // failed read gives nothing and puts its reason in error.
    const std::optional<QByteArray> bytes
        = ByteFile::read(path, FleetFile::recordPosition(chosen), Record::kKnownLength, &error);
    if (!bytes) {
        QMessageBox::warning(parent, title, error + QStringLiteral("\nNothing was changed."));
        return std::nullopt;
    }
    // The code is the one the list showed, taken from the index read earlier, not from the bytes
    // just read.
    return ChosenFleetRecord{path, chosen, index->codes.at(chosen), *bytes};
}
