#pragma once
// The problems of a whole fleet, kept per record for a live view: check the
// fleet once, then re-check only the records an edit changed. A code -> records
// index keeps duplicate codes current, so one record's new code updates the
// problems of the records that shared its old code or share its new one.
// No signals: update() returns the records whose problems changed, and the
// owner tells its views.
#include "check/Problem.h"
#include "record/FieldTable.h"

#include <QHash>
#include <QList>

#include <functional>
#include <optional>
#include <vector>

namespace Check {

class FleetCheck {
public:
    using Values = std::function<FieldTable::RowValues(int record)>;

    explicit FleetCheck(RuleSet rules = RuleSet::all());

    // Checks count records afresh; values(i) gives record i's current rows (a
    // document's working values, or the bytes at FleetFile::recordPosition(i)).
    // The check keeps, per record, how many problems of each severity it has
    // and of which rules, and asks values again for the texts of a record's
    // problems: after rows change, update() the records. promised is the
    // header's count (short-fleet); -1 for none, as for a single-plane file.
    void reset(int count, Values values, int promised = -1);
    // A folder's records are plane files: messages name them by file name,
    // and plane-number compares row 1 with the nn of the name. Set before reset().
    void setFileNames(std::function<QString(int record)> nameOf) { m_nameOf = std::move(nameOf); }

    // Re-checks one record whose rows changed. Returns the records whose
    // problems changed with it, in increasing order: the record itself and,
    // when its code changed, those that shared the old code or share the new.
    QList<int> update(int record);
    // The same for several records (an undo step, an import).
    QList<int> update(const QList<int> &records);

    const RuleSet &rules() const { return m_rules; }
    int recordCount() const { return int(m_records.size()); }

    // A record's problems, in rule order; empty when it has none.
    QList<Problem> problems(int record) const;
    bool hasProblems(int record) const;
    int count(int record, Severity severity) const;
    bool hasRule(int record, RuleId rule) const;
    // The file's own problems (short-fleet), reported as index -1.
    QList<Problem> fileProblems() const;
    // The records with problems, in increasing order.
    QList<int> recordsWithProblems() const;
    // Problems of a severity over the whole fleet, the file's included.
    int count(Severity severity) const;

    // Every record's fix for the rule: the edits of each record with a certain
    // fix, for one undo step that settles the rule fleet-wide.
    QList<RecordFix> fixesOf(RuleId rule) const;

private:
    struct RecordState {
        quint32 code = 0;
        quint16 counts[2] = {0, 0}; // by Severity, every rule but duplicate-code
        quint16 rules = 0;          // the rules that found something, but duplicate-code
    };

    RecordState stateOf(int record, const FieldTable::RowValues &rows) const;
    std::optional<Problem> planeNumber(int record, const FieldTable::RowValues &rows) const;
    void count(const RecordState &state, int sign);
    void joinCode(int record, quint32 code);
    void leaveCode(int record, quint32 code);
    const std::vector<int> *sharing(int record) const;

    RuleSet m_rules;
    Values m_values;
    std::function<QString(int record)> m_nameOf;
    std::vector<RecordState> m_records;
    QHash<quint32, std::vector<int>> m_codes; // code -> its records, in increasing order
    int m_promised = -1;
    int m_counts[2] = {0, 0}; // by Severity
    int m_duplicates = 0;     // records that share their code
};

// The duplicate-code problem of record, one of the holders (in increasing
// order, itself included) of one code: a record window that knows the
// fleet's codes describes it as the fleet check does.
// nameOf names a record (a folder's file name); its index without one.
Problem duplicateCode(int record, const std::vector<int> &holders,
                      const std::function<QString(int record)> &nameOf = {});

} // namespace Check
