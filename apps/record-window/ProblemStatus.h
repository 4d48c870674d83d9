#pragma once
// The status bar's problem line (statusProblems): the problems the check's
// rules find in the shown record as it is now ("2 problems: speed-order,
// crew-flag"), each named with its message in the tooltip. It follows every
// change of the record. In a fleet a code shared with another record is a
// problem too: the other records' codes come from the document (the
// working rows of open records, else the file's bytes, or the codes listed
// at start-up while the document has not read the file).
#include "check/Problem.h"
#include "record/FieldTable.h"

#include <QObject>

#include <functional>
#include <vector>

class Document;
class QLabel;
class QMainWindow;
class ShownRecord;

class ProblemStatus : public QObject
{
    Q_OBJECT
public:
    // listedCodes gives the fleet's codes as listed at start-up; empty for a single-plane file.
    using ListedCodes = std::function<const QStringList &()>;
    ProblemStatus(QMainWindow *window, const ShownRecord &record, ListedCodes listedCodes = {});

    // The shown record's problems, in rule order.
    const QList<Check::Problem> &problems() const { return m_problems; }

private:
    void setColour(const QString &styleSheet);
    void recheck();
    void codesChanged();
    QList<int> sharingCode(quint32 code) const;
    const std::vector<quint32> &fileCodes() const;

    const ShownRecord &m_record;
    Document &m_document;
    ListedCodes m_listedCodes;
    QLabel *m_label;
    QList<Check::Problem> m_problems;
    mutable std::vector<quint32> m_fileCodes; // each record's code key as the file holds it
    mutable bool m_fileCodesKnown = false;
    // The records that share the shown record's code, as last looked up.
    QList<int> m_holders;
    quint32 m_holdersCode = 0;
    int m_holdersOf = -1;
    bool m_holdersKnown = false;
};
