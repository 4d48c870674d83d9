#pragma once
// The problems of the document's fleet, kept current as it changes: the
// whole fleet is checked once, then every edit, undo, redo, load or save
// re-checks only the records it touched, and a file read again is checked
// afresh. The table's marks, its count and the Problems panel all show this
// one check. Fixes go through the document, one undo step each.
#include "check/FleetCheck.h"

#include <QObject>

class Document;

class FleetProblems : public QObject
{
    Q_OBJECT
public:
    explicit FleetProblems(Document &document, QObject *parent = nullptr);

    const Check::FleetCheck &check() const { return m_check; }
    Document &document() const { return m_document; }

    // Applies the problem's fix to the record as one undo step, or comes
    // back with why the document refused it (nothing is changed then).
    QString fix(int record, const Check::Problem &problem);
    // Every record's fix of the rule as one undo step; how many records it
    // fixed in *fixed.
    QString fixAll(Check::RuleId rule, int *fixed = nullptr);
    // How many records have a problem of the rule.
    int recordsWith(Check::RuleId rule) const;

signals:
    // The problems of these records changed (increasing order). Told once
    // a step is done (an undo of a pasted column is one announcement), or
    // when the event loop next runs, whichever comes first; check() is
    // current at once.
    void problemsChanged(const QList<int> &records);
    // The whole fleet was checked again: every record may differ, and the
    // number of records too.
    void checkedAfresh();

private:
    void checkAll();
    void recheck(const QList<int> &records);
    void announce();
    QString apply(const QList<Check::RecordFix> &fixes, const QString &stepName);

    Document &m_document;
    Check::FleetCheck m_check;
    QList<int> m_unannounced; // records whose problems changed since the last announcement
};
