#include "SimRules.h"

std::uint64_t combinationsOfCounter(Rules rules, int slot)
{
    const bool withClassAbove = ruleSetRow(rules).counters == Counters::WithClassAbove && slot % 2 == 0;
    return combinationsOfClass(rules, slot) + (withClassAbove ? combinationsOfClass(rules, slot - 1) : 0);
}

std::array<std::uint64_t, ClassSlots> trefferOf(Rules rules, const std::uint64_t (&perClass)[ClassSlots])
{
    return windowCounters(rules, perClass);
}

double exactOdds(Rules rules, int slot)
{
    return static_cast<double>(Combinations) / static_cast<double>(combinationsOfCounter(rules, slot));
}

const char* className(Rules rules, int k)
{
    return k >= 1 && k <= highestClass(rules) ? ruleSetRow(rules).classNames[k] : "";
}

const char* rulesName(Rules rules)
{
    return ruleSetRow(rules).name;
}

std::optional<Rules> rulesNamed(std::string_view name)
{
    for (const RuleSetRow& row : ruleSetRows)
        if (name == row.name)
            return row.rules;
    return std::nullopt;
}
