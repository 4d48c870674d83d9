#pragma once
// The rules that look at one record on its own: every rule but the two a
// whole fleet decides (duplicate-code, short-fleet).
#include "check/Problem.h"
#include "record/FieldTable.h"

namespace Check {

// What a check of one record found: its problems, or, for a fleet-wide
// check that keeps no texts, only how many of each severity and which rules.
class Findings {
public:
    explicit Findings(bool describe) : m_describe(describe) {}
    // make() builds the problem; it runs only when problems are described.
    template <typename Make>
    void add(RuleId id, Make make)
    {
        m_rules |= 1u << int(id);
        ++m_counts[int(rule(id).severity)];
        if (m_describe)
            m_problems.append(make());
    }
    int count(Severity severity) const { return m_counts[int(severity)]; }
    bool hit(RuleId id) const { return m_rules & (1u << int(id)); }
    unsigned rulesHit() const { return m_rules; }
    const QList<Problem> &problems() const { return m_problems; }

private:
    bool m_describe;
    unsigned m_rules = 0;
    int m_counts[2] = {0, 0};
    QList<Problem> m_problems;
};

void checkRecord(const FieldTable::RowValues &rows, const RuleSet &rules, Findings &findings);
// The record's problems under the rules of the set, in rule order.
QList<Problem> checkRecord(const FieldTable::RowValues &rows, const RuleSet &rules);

// The code that identifies a record among its fleet: rows 165..168 as the
// bytes the file holds (the lowest 8 bits of each row, first in the lowest).
quint32 codeKey(const FieldTable::RowValues &rows);

} // namespace Check
