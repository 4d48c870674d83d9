#include "check/FleetCheck.h"

#include "check/RecordRules.h"

#include <algorithm>

namespace Check {

FleetCheck::FleetCheck(RuleSet rules) : m_rules(rules) {}

void FleetCheck::reset(int count, const Values &values, int promised)
{
    m_records.assign(std::size_t(std::max(count, 0)), {});
    m_codes.clear();
    m_codes.reserve(count);
    m_promised = promised;
    m_counts[0] = m_counts[1] = 0;
    m_duplicates = 0;
    for (int record = 0; record < count; ++record)
        add(record, values(record));
}

void FleetCheck::add(int record, const FieldTable::RowValues &rows)
{
    RecordState &state = m_records[record];
    state.code = codeKey(rows);
    state.own = checkRecord(rows, m_rules);
    countOwn(state.own, 1);
    joinCode(record, state.code);
}

void FleetCheck::countOwn(const QList<Problem> &own, int sign)
{
    for (const Problem &problem : own)
        m_counts[int(problem.severity())] += sign;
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
    std::vector<int> &holders = *found;
    holders.erase(std::lower_bound(holders.begin(), holders.end(), record));
    m_duplicates -= holders.size() == 1 ? 2 : holders.size() > 1 ? 1 : 0;
    if (holders.empty())
        m_codes.erase(found);
}

QList<int> FleetCheck::update(int record, const FieldTable::RowValues &rows)
{
    RecordState &state = m_records[record];
    countOwn(state.own, -1);
    state.own = checkRecord(rows, m_rules);
    countOwn(state.own, 1);
    const quint32 code = codeKey(rows);
    if (code == state.code || !m_rules.has(RuleId::DuplicateCode)) {
        state.code = code;
        return {record};
    }
    // The records that share either code see their duplicate message change.
    QList<int> changed{record};
    const auto sharers = [&](quint32 key) {
        const auto found = m_codes.constFind(key);
        if (found != m_codes.cend() && found->size() >= 2)
            for (int other : *found)
                if (other != record)
                    changed.append(other);
    };
    sharers(state.code);
    leaveCode(record, state.code);
    state.code = code;
    joinCode(record, code);
    sharers(code);
    std::sort(changed.begin(), changed.end());
    return changed;
}

QList<int> FleetCheck::update(const QList<int> &records, const Values &values)
{
    QList<int> changed;
    for (int record : records)
        changed += update(record, values(record));
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

const std::vector<int> *FleetCheck::holders(int record) const
{
    if (!m_rules.has(RuleId::DuplicateCode))
        return nullptr;
    const auto found = m_codes.constFind(m_records[record].code);
    return found != m_codes.cend() && found->size() >= 2 ? &*found : nullptr;
}

Problem FleetCheck::duplicate(int record, const std::vector<int> &holders) const
{
    constexpr int kNamed = 12; // a line, not a screenful
    QStringList named;
    for (int other : holders) {
        if (other == record)
            continue;
        if (named.size() == kNamed)
            break;
        named.append(QString::number(other));
    }
    const qsizetype others = qsizetype(holders.size()) - 1;
    QString list;
    if (others > kNamed)
        list = named.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(others - kNamed);
    else if (others > 1)
        list = named.first(others - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + named.last();
    else
        list = named.first();
    return {RuleId::DuplicateCode, QStringLiteral("code"),
            QStringLiteral("%1 %2 %3 the same code, and the game tells aircraft apart by their code: give each "
                           "its own.")
                .arg(others > 1 ? QStringLiteral("Records") : QStringLiteral("Record"), list,
                     others > 1 ? QStringLiteral("have") : QStringLiteral("has")),
            {}};
}

QList<Problem> FleetCheck::problems(int record) const
{
    QList<Problem> list;
    if (const std::vector<int> *sharing = holders(record))
        list.append(duplicate(record, *sharing));
    list += m_records[record].own;
    return list;
}

bool FleetCheck::hasProblems(int record) const
{
    return !m_records[record].own.isEmpty() || holders(record);
}

QList<Problem> FleetCheck::fileProblems() const
{
    if (!m_rules.has(RuleId::ShortFleet) || m_promised <= recordCount())
        return {};
    return {{RuleId::ShortFleet, QString(),
             QStringLiteral("The header promises %1 aircraft, but only %2 of them are in the file, and the game "
                            "reads the others from beyond its end: restore the file from a backup.")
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
    return m_counts[int(Severity::Error)] + m_duplicates + int(fileProblems().size());
}

QList<RecordFix> FleetCheck::fixesOf(RuleId rule) const
{
    QList<RecordFix> fixes;
    for (int record = 0; record < recordCount(); ++record) {
        QList<FieldEdit> edits;
        for (const Problem &problem : m_records[record].own)
            if (problem.rule == rule)
                edits += problem.fix;
        if (!edits.isEmpty())
            fixes.append({record, edits});
    }
    return fixes;
}

} // namespace Check
