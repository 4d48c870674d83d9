#pragma once
// The rules a fleet is checked against: each has an id users type, a
// severity and a line saying what it finds. An error is something the game
// or the editors get wrong; a warning is data that is most likely a mistake.
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace Check {

enum class Severity { Error, Warning };

// In the order problems of one record are listed.
enum class RuleId {
    DuplicateCode,
    CodeCharacters,
    FlagPair,
    GunGroups,
    ShortFleet,
    SpeedOrder,
    Negative,
    Nations,
    GunCount,
    ViewOrder,
    CrewFlag,
    GunCodes,
    NoAmmunition,
    PlaneNumber,
};
constexpr int kRuleCount = int(RuleId::PlaneNumber) + 1;

struct Rule {
    RuleId id;
    const char *name; // "duplicate-code"
    Severity severity;
    const char *finds; // one line for the help text
};

const std::array<Rule, kRuleCount> &rules();
const Rule &rule(RuleId id);
std::optional<RuleId> findRule(QStringView name);
QString ruleName(RuleId id);
QString severityName(Severity severity); // "error", "warning"

// The rules a check runs; all of them unless told otherwise.
class RuleSet {
public:
    static RuleSet all() { return RuleSet((1u << kRuleCount) - 1); }
    static RuleSet none() { return RuleSet(0); }
    bool has(RuleId id) const { return m_bits & bit(id); }
    RuleSet with(RuleId id) const { return RuleSet(m_bits | bit(id)); }
    RuleSet without(RuleId id) const { return RuleSet(m_bits & ~bit(id)); }
    bool operator==(const RuleSet &) const = default;

private:
    explicit RuleSet(unsigned bits) : m_bits(bits) {}
    static unsigned bit(RuleId id) { return 1u << int(id); }
    unsigned m_bits;
};

} // namespace Check
