/*
 * Keeps one fleet check in step with the document. Changes to single records re-check those
 * records; a file read re-checks everything and emits checkedAfresh. The records whose problems
 * changed collect in m_unannounced. They are emitted sorted and without repeats either when the
 * document's history changes or from a zero-delay timer, whichever comes first. Fixes become field
 * edits applied under one named batch, so each fix is a single undo step.
 */
#include "apps/fleet-table/FleetProblems.h"

#include "document/Document.h"

#include <QTimer>

#include <algorithm>

FleetProblems::FleetProblems(Document &document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    // The document's values whatever the order its listeners run in: an
    // open record's working rows, else the file's bytes.
    connect(&document, &Document::rowsChanged, this, [this](int id) { recheck({id}); });
    connect(&document, &Document::recordReset, this, [this](int id) { recheck({id}); });
    connect(&document, &Document::recordsSaved, this, &FleetProblems::recheck);
    connect(&document, &Document::fileRead, this, &FleetProblems::checkAll);
    // Every edit, undo, load and save ends with it.
    connect(&document, &Document::historyChanged, this, &FleetProblems::announce);
    checkAll();
}

void FleetProblems::checkAll()
{
    // Only a fleet file passes a promised count; every other kind passes -1.
    const int promised = m_document.kind() == FileKind::Fleet ? m_document.promisedCount() : -1;
    // A folder's records are plane files: named by file name, numbered by it.
    if (m_document.kind() == FileKind::Folder)
        m_check.setFileNames([this](int record) { return m_document.nameOf(record); });
    else
        m_check.setFileNames({});
    // A full reset supersedes any pending records, so the pending list is dropped.
    m_check.reset(m_document.recordCount(), [this](int record) { return m_document.values(record); }, promised);
    m_unannounced.clear();
    emit checkedAfresh();
}

void FleetProblems::recheck(const QList<int> &records)
{
    QList<int> known;
    // Records outside the checked count are dropped, such as ids past the end before the next full
    // reset.
    for (int record : records)
        if (record >= 0 && record < m_check.recordCount())
            known.append(record);
    if (known.isEmpty())
        return;
    // The timer is set only for the first pending batch. If historyChanged announces first, the
    // timer later finds an empty list and does nothing.
    if (m_unannounced.isEmpty())
        QTimer::singleShot(0, this, &FleetProblems::announce);
    m_unannounced += m_check.update(known);
}

void FleetProblems::announce()
{
    if (m_unannounced.isEmpty())
        return;
    QList<int> changed = std::move(m_unannounced);
    // The list is cleared explicitly after the move, so it is surely empty before the emit, and a
    // slot that triggers a recheck starts a fresh list.
    m_unannounced.clear();
    std::sort(changed.begin(), changed.end());
    // The same record can be updated several times before one announcement.
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    emit problemsChanged(changed);
}

QString FleetProblems::apply(const QList<Check::RecordFix> &fixes, const QString &stepName)
{
    QList<Document::FieldEdit> edits;
    for (const Check::RecordFix &fix : fixes)
        for (const Check::FieldEdit &edit : fix.edits)
            edits.append({fix.record, FieldTable::find(edit.field), edit.text});
    if (edits.isEmpty())
        return QStringLiteral("There is nothing to fix.");
    // The step keeps the fix's name even when it is a single edit.
    const Document::Batch step(m_document, stepName);
    // refused.index points into edits, which gives the aircraft number and the field label for the
    // message.
    const Document::Refusal refused = m_document.applyAll(edits, stepName);
    return refused.ok() ? QString()
                        : QStringLiteral("Aircraft %1, %2: %3").arg(edits[refused.index].id).arg(
                              edits[refused.index].field->label, refused.reason);
}

QString FleetProblems::fix(int record, const Check::Problem &problem)
{
    return apply({{record, problem.fix}}, QStringLiteral("Fix %1").arg(Check::ruleName(problem.rule)));
}

QString FleetProblems::fixAll(Check::RuleId rule, int *fixed)
{
    const QList<Check::RecordFix> fixes = m_check.fixesOf(rule);
    // The count is the number of records with a fix of the rule, and it is set even when the
    // document then refuses the edits.
    if (fixed)
        *fixed = int(fixes.size());
    return apply(fixes, QStringLiteral("Fix every %1").arg(Check::ruleName(rule)));
}

int FleetProblems::recordsWith(Check::RuleId rule) const
{
    int records = 0;
    for (int record = 0; record < m_check.recordCount(); ++record)
        records += m_check.hasRule(record, rule);
    return records;
}
