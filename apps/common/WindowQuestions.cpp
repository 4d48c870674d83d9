/*
 * Turns a write's questions into modal message boxes under a parent window, and a write's result
 * into a warning or nothing. SaveRecords hands a WindowQuestions to Document::save with the
 * first-in-run backup policy. On a Reload result it runs the caller's reload and returns false.
 * Any other result goes to ReportWrite, which returns true only for Written.
 */
#include "apps/common/WindowQuestions.h"

#include "document/Document.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

WindowQuestions::WindowQuestions(QWidget *parent, QString title)
    : m_parent(parent)
    , m_title(std::move(title))
{
}

Questions::Changed WindowQuestions::fileChanged(const QString &path, const QStringList &what)
{
    const QString name = QFileInfo(path).fileName();
    // With more than one changed name they are all listed, joined as "a, b"; with one or none the
    // single-record wording is used.
    const QString text = what.size() > 1
        ? QStringLiteral("%1 was changed by another program since these aircraft were loaded: %2. Overwrite them with "
                         "your edits?").arg(name, what.join(QStringLiteral(", ")))
        : QStringLiteral("%1 was changed by another program since this record was loaded. Overwrite it with your edits?")
              .arg(name);
    // Save and Reset are standard buttons renamed below. Their standard roles still place them,
    // and clickedButton can be compared against them.
    QMessageBox box(QMessageBox::Warning, m_title, text, QMessageBox::Save | QMessageBox::Reset | QMessageBox::Cancel,
                    m_parent);
    box.setObjectName(QStringLiteral("FileChangedOnDisk"));
    box.setInformativeText(QStringLiteral("Overwrite writes the record as you see it. Reload drops your edits and "
                                          "reads the record again from the file. Cancel writes nothing and keeps "
                                          "your edits."));
    box.button(QMessageBox::Save)->setText(QStringLiteral("Overwrite"));
    box.button(QMessageBox::Reset)->setText(QStringLiteral("Reload"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    box.setDefaultButton(QMessageBox::Cancel); // the answer that loses nothing
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // Only the two renamed buttons give a non-Cancel answer; Escape or any other way of closing
    // the box falls through to Cancel.
    if (box.clickedButton() == box.button(QMessageBox::Save))
        return Changed::Overwrite;
    if (box.clickedButton() == box.button(QMessageBox::Reset))
        return Changed::Reload;
    return Changed::Cancel;
}

bool WindowQuestions::writeWithoutBackup(const QString &, const QString &message)
{
    // Cancel is the default, so pressing Enter writes nothing.
    return QMessageBox::warning(m_parent, m_title, message, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
           == QMessageBox::Ok;
}

bool SaveRecords(Document &document, const QList<int> &ids, QWidget *parent, const QString &title,
                 const QString &keptNote, const std::function<void()> &reload)
{
    WindowQuestions questions(parent, title);
    const FileSync::Result result = document.save(ids, Backup::Policy::FirstInRun, questions);
    // Reload means the user chose to drop the edits. The caller re-reads, and no warning is shown.
    if (result.status == FileSync::Result::Status::Reload) {
        reload();
        return false;
    }
    return ReportWrite(parent, title, result, keptNote);
}

bool ReportWrite(QWidget *parent, const QString &title, const FileSync::Result &result, const QString &keptNote)
{
    using Status = FileSync::Result::Status;
    // Statuses that came from the user's own answer return false quietly; only Refused and Failed
    // fall through to the warning.
    switch (result.status) {
    case Status::Written:
        return true;
    case Status::ChangedOnDisk: // answered Cancel
    case Status::Reload:
    case Status::NoBackup:
        return false;
    case Status::Refused:
    case Status::Failed:
        break;
    }
    // The write's message is on one line and keptNote on the next.
    QMessageBox::warning(parent, title, result.message + u'\n' + keptNote);
    return false;
}
