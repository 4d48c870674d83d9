/*
 * Holds the one table of rules, in RuleId order, with lookups over it: by id through a direct
 * index, and by typed name through a linear search. Names are converted to QString only when a
 * caller asks.
 */
#include "check/Rules.h"

namespace Check {

const std::array<Rule, kRuleCount> &rules()
{
    using enum RuleId;
    // Keep one entry per id, in RuleId order, because rule() reads the entry at the id's index
    // instead of searching.
    static const std::array<Rule, kRuleCount> table{{
        {DuplicateCode, "duplicate-code", Severity::Error, "two or more records share a plane code"},
        {CodeCharacters, "code-characters", Severity::Error,
         "a plane code holds a control character or a NUL before its end, or is all blanks"},
        {FlagPair, "flag-pair", Severity::Error, "both flags of an exclusive pair are set (the window keeps the first)"},
        {GunGroups, "gun-groups", Severity::Error, "more than 6 gun groups"},
        {ShortFleet, "short-fleet", Severity::Error, "the header promises more records than the file holds"},
        {SpeedOrder, "speed-order", Severity::Warning,
         "stall speed not below max speed, or cruise or corner speed above it"},
        {Negative, "negative", Severity::Warning, "a speed, weight, fuel, range or view distance below zero"},
        {Nations, "nations", Severity::Warning, "more than one of German, British and American"},
        {GunCount, "gun-count", Severity::Warning,
         "a gun group in use without guns, or guns in a group beyond the gun groups (up to 6)"},
        {ViewOrder, "view-order", Severity::Warning, "the close, medium, far and max views do not widen in turn"},
        {CrewFlag, "crew-flag", Severity::Warning, "a crew above 1 without Multi crewed, or Multi crewed with one"},
        {GunCodes, "gun-codes", Severity::Warning,
         "a gun group in use with a position, sound or smoke code the window has no choice for"},
        {NoAmmunition, "no-ammunition", Severity::Warning, "a gun group in use with guns but no ammunition"},
        {PlaneNumber, "plane-number", Severity::Warning,
         "a plane file's plane number (row 1) is not the nn of its name PLANEnn.DAT"},
    }};
    return table;
}

const Rule &rule(RuleId id)
{
    return rules()[std::size_t(id)];
}

std::optional<RuleId> findRule(QStringView name)
{
    // The match is exact and case-sensitive, so "Negative" finds nothing. A miss returns an empty
    // optional for the caller to report.
    for (const Rule &candidate : rules())
        if (name == QLatin1String(candidate.name))
            return candidate.id;
    return std::nullopt;
}

QString ruleName(RuleId id)
{
    return QString::fromLatin1(rule(id).name);
}

QString severityName(Severity severity)
{
    // Any severity other than Error is named warning.
    return severity == Severity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

} // namespace Check
