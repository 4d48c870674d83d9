/*
 * Keeps a live tally of a fleet's problems without re-checking every record on each edit. reset()
 * checks all records once and stores, per record, its error and warning counts, a bitmask of the
 * rules hit and its code, and files each record under its code in m_codes. update() recomputes one
 * record's state, swaps its counts out of the fleet totals and, when the code changed, moves the
 * record between code groups. Problem texts are never stored: problems() and fixesOf() call the
 * values function again, so it must keep returning current rows.
 */
#include "check/FleetCheck.h"

#include "check/RecordRules.h"
#include "files/PlaneFolder.h"
#include "record/RecordLayout.h"

#include <algorithm>

namespace Check {

FleetCheck::FleetCheck(RuleSet rules) : m_rules(rules) {}

void FleetCheck::reset(int count, Values values, int promised)
{
    m_values = std::move(values);
    // Each state starts empty and is filled in record order below, so m_codes lists its holders in
    // increasing order.
    m_records.assign(std::size_t(std::max(count, 0)), {});
    m_codes.clear();
    m_codes.reserve(count);
    m_promised = promised;
    m_counts[0] = m_counts[1] = 0;
    m_duplicates = 0;
    for (int record = 0; record < count; ++record) {
        m_records[record] = stateOf(record, m_values(record));
        this->count(m_records[record], 1);
        joinCode(record, m_records[record].code);
    }
}

// Counts every rule but duplicate-code, which depends on other records and is added later through
// sharing().
FleetCheck::RecordState FleetCheck::stateOf(int record, const FieldTable::RowValues &rows) const
{
    Findings found(false); // the texts are made when asked for
    checkRecord(rows, m_rules, found);
    RecordState state;
    state.code = codeKey(rows);
    for (const Severity severity : {Severity::Error, Severity::Warning})
        state.counts[int(severity)] = quint16(std::min(found.count(severity), 0xFFFF));
    state.rules = quint16(found.rulesHit());
    if (planeNumber(record, rows)) {
        state.counts[int(Severity::Warning)] += 1;
        state.rules |= quint16(1u << int(RuleId::PlaneNumber));
    }
    return state;
}

std::optional<Problem> FleetCheck::planeNumber(int record, const FieldTable::RowValues &rows) const
{
    // Needs file names: without setFileNames() this rule is never checked.
    if (!m_nameOf || !m_rules.has(RuleId::PlaneNumber))
        return std::nullopt;
    const QString name = m_nameOf(record);
    const std::optional<int> expected = PlaneFolder::numberOfName(name);
    // Rows are numbered from 1, so row n sits at index n - 1.
    const int number = int(rows[Record::kPlaneNumberRow - 1]);
    // A name that yields no number gives no problem.
    if (!expected || number == *expected)
        return std::nullopt;
    return Problem{RuleId::PlaneNumber, QStringLiteral("plane_number"),
                   QStringLiteral("%1 holds plane number %2, but its name says %3: set plane_number to %3, or "
                                  "rename the file.").arg(name).arg(number).arg(*expected),
                   {}}; // two answers: no fix is certain
}

void FleetCheck::count(const RecordState &state, int sign)
{
    m_counts[0] += sign * state.counts[0];
    m_counts[1] += sign * state.counts[1];
}

void FleetCheck::joinCode(int record, quint32 code)
{
    if (!m_rules.has(RuleId::DuplicateCode))
        return;
    std::vector<int> &holders = m_codes[code];
    holders.insert(std::lower_bound(holders.begin(), holders.end(), record), record);
    // A second holder makes two records duplicates, each further one one more.
    m_duplicates += holders.size() == 2 ? 2 : holders.size() > 2 ? 1 : 0;
}

void FleetCheck::leaveCode(int record, quint32 code)
{
    if (!m_rules.has(RuleId::DuplicateCode))
        return;
    const auto found = m_codes.find(code);
    // The record must be listed under this code, as joinCode() left it.
    std::vector<int> &holders = *found;
    holders.erase(std::lower_bound(holders.begin(), holders.end(), record));
    // Undoes joinCode(): splitting a pair drops both records, so going from 2 to 1 holders
    // subtracts 2, while going from 3 to 2 subtracts 1.
    m_duplicates -= holders.size() == 1 ? 2 : holders.size() > 1 ? 1 : 0;
    if (holders.empty())
        m_codes.erase(found);
}

QList<int> FleetCheck::update(int record)
{
    RecordState &state = m_records[record];
    const RecordState fresh = stateOf(record, m_values(record));
    // Swapping the old counts out and the new ones in keeps m_counts the sum over all records.
    count(state, -1);
    count(fresh, 1);
    const quint32 old = state.code;
    state = fresh;
    // With the same code, no other record's duplicate state moves.
    if (fresh.code == old || !m_rules.has(RuleId::DuplicateCode))
        return {record};
    // The records that share either code see their duplicate message change.
    QList<int> changed{record};
    const auto sharers = [&](quint32 key) {
        const auto found = m_codes.constFind(key);
        // A lone holder has no duplicate message, so it is not reported.
        if (found != m_codes.cend() && found->size() >= 2)
            for (int other : *found)
                if (other != record)
                    changed.append(other);
    };
    // Order matters: the old group is read before the record leaves it and the new group after it
    // joins. For example, old {3, r} reports 3, which now loses its duplicate, and new {5}
    // becoming {5, r} reports 5.
    sharers(old);
    leaveCode(record, old);
    joinCode(record, fresh.code);
    sharers(fresh.code);
    std::sort(changed.begin(), changed.end());
    return changed;
}

QList<int> FleetCheck::update(const QList<int> &records)
{
    QList<int> changed;
    for (int record : records)
        changed += update(record);
    std::sort(changed.begin(), changed.end());
    // Neighbouring records can be reported by several updates, so repeats are merged.
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

const std::vector<int> *FleetCheck::sharing(int record) const
{
    if (!m_rules.has(RuleId::DuplicateCode))
        return nullptr;
    const auto found = m_codes.constFind(m_records[record].code);
    // Only a code held by two or more records counts as a duplicate.
    return found != m_codes.cend() && found->size() >= 2 ? &*found : nullptr;
}

Problem duplicateCode(int record, const std::vector<int> &holders, const std::function<QString(int)> &nameOf)
{
    constexpr int kNamed = 12; // a line, not a screenful
    QStringList named;
    for (int other : holders) {
        if (other == record)
            continue;
        if (named.size() == kNamed)
            break;
        named.append(nameOf ? nameOf(other) : QString::number(other));
    }
    // holders must include at least one other record. For example, holders {2, 4, 9} for record 4
    // give others 2 and "Records 2 and 9 have"; with 14 others, twelve names are followed by "and
    // 2 more".
    const qsizetype others = qsizetype(holders.size()) - 1;
    QString list;
    if (others > kNamed)
        list = named.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(others - kNamed);
    else if (others > 1)
        list = named.first(others - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + named.last();
    else
        list = named.first();
    return {RuleId::DuplicateCode, QStringLiteral("code"),
            QStringLiteral("%1 %2 %3 the same code, so the code no longer names one aircraft: give each its "
                           "own.")
                .arg(others > 1 ? QStringLiteral("Records") : QStringLiteral("Record"), list,
                     others > 1 ? QStringLiteral("have") : QStringLiteral("has")),
            {}};
}

QList<Problem> FleetCheck::problems(int record) const
{
    QList<Problem> list;
    if (const std::vector<int> *holders = sharing(record))
        list.append(duplicateCode(record, *holders, m_nameOf));
    // A zero rule mask means no row-based problem, so the rows are not re-read.
    if (m_records[record].rules) {
        const FieldTable::RowValues rows = m_values(record);
        list += checkRecord(rows, m_rules);
        if (const std::optional<Problem> mismatch = planeNumber(record, rows))
            list.append(*mismatch);
    }
    return list;
}

bool FleetCheck::hasProblems(int record) const
{
    return m_records[record].rules || sharing(record);
}

int FleetCheck::count(int record, Severity severity) const
{
    // A shared code adds one error, matching the one each holder adds to m_duplicates.
    const bool shared = severity == Severity::Error && sharing(record);
    return m_records[record].counts[int(severity)] + (shared ? 1 : 0);
}

bool FleetCheck::hasRule(int record, RuleId rule) const
{
    if (rule == RuleId::DuplicateCode)
        return sharing(record);
    return m_records[record].rules & (1u << int(rule));
}

QList<Problem> FleetCheck::fileProblems() const
{
    // A promise of -1, as for single-plane files, never exceeds the record count.
    if (!m_rules.has(RuleId::ShortFleet) || m_promised <= recordCount())
        return {};
    return {{RuleId::ShortFleet, QString(),
             QStringLiteral("The header promises %1 aircraft, but only %2 of them are in the file, so it was cut "
                            "short: restore it from a backup.")
                 .arg(m_promised).arg(recordCount()),
             {}}};
}

QList<int> FleetCheck::recordsWithProblems() const
{
    QList<int> records;
    for (int record = 0; record < recordCount(); ++record)
        if (hasProblems(record))
            records.append(record);
    return records;
}

int FleetCheck::count(Severity severity) const
{
    if (severity == Severity::Warning)
        return m_counts[int(Severity::Warning)];
    const bool shortFleet = m_rules.has(RuleId::ShortFleet) && m_promised > recordCount();
    // Sums the per-record errors, one for each record sharing its code, and one for a short fleet,
    // which matches count(record, Error) over all records plus fileProblems().
    return m_counts[int(Severity::Error)] + m_duplicates + (shortFleet ? 1 : 0);
}

QList<RecordFix> FleetCheck::fixesOf(RuleId rule) const
{
    QList<RecordFix> fixes;
    for (int record = 0; record < recordCount(); ++record) {
        // Duplicate-code has no certain fix, and records without the rule are skipped cheaply.
        if (rule == RuleId::DuplicateCode || !hasRule(record, rule))
            continue;
        QList<FieldEdit> edits;
        // Re-checks with only this rule so the gathered edits belong to it; a record whose
        // problems carry no fix is left out.
        for (const Problem &problem : checkRecord(m_values(record), RuleSet::none().with(rule)))
            edits += problem.fix;
        if (!edits.isEmpty())
            fixes.append({record, edits});
    }
    return fixes;
}

} // namespace Check
