#pragma once
// What a write asks of whoever started it: the window answers with
// dialogs, kestrix with its exit statuses, tests with fixed answers.
#include <QString>
#include <QStringList>

class Questions
{
public:
    virtual ~Questions() = default;

    enum class Changed {
        Overwrite, // write over the other program's change
        Reload,    // drop the edits and read the file again
        Cancel,    // write nothing, keep the edits
    };
    // Another program changed bytes the write would replace since they were
    // read; what names the records concerned ("aircraft 3 (109E)").
    virtual Changed fileChanged(const QString &path, const QStringList &what) = 0;

    // The backup could not be written (message says why and asks): write without one?
    virtual bool writeWithoutBackup(const QString &path, const QString &message) = 0;
};

// Answers as a tool that must not guess does: nothing is overwritten, and
// nothing is written without its backup.
class CautiousAnswers : public Questions
{
public:
    Changed fileChanged(const QString &, const QStringList &) override { return Changed::Cancel; }
    bool writeWithoutBackup(const QString &, const QString &) override { return false; }
};
