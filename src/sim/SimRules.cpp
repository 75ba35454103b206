#include "SimRules.h"

#include "SimLanguage.h"

namespace {

// Against a fixed draw, of the 13,983,816 tips C(6,k)·C(43,6−k) have k right:
// 1, 258, 13,545, 246,820 and 1,851,150 for six down to two. Of the 43
// numbers not drawn, 6 − k are on such a tip, so the Zusatzzahl is one of
// them for 6 − k of the 43; the Superzahl matches for one super number in ten.
constexpr std::uint64_t classic[9] = {0, 1, 9, 60, 2520, 6300, 129150, 172200, 2296000};
constexpr std::uint64_t current[10] = {0, 1, 9, 258, 2322, 13545, 121905, 246820, 2221380, 1851150};

constexpr const char* classicNames[9] = {
    "",
    trLater("6 right + Superzahl"),
    trLater("6 right"),
    trLater("5 right + Zusatzzahl"),
    trLater("5 right"),
    trLater("4 right + Zusatzzahl"),
    trLater("4 right"),
    trLater("3 right + Zusatzzahl"),
    trLater("3 right"),
};
constexpr const char* currentNames[10] = {
    "",
    trLater("6 right + Superzahl"),
    trLater("6 right"),
    trLater("5 right + Superzahl"),
    trLater("5 right"),
    trLater("4 right + Superzahl"),
    trLater("4 right"),
    trLater("3 right + Superzahl"),
    trLater("3 right"),
    trLater("2 right + Superzahl"),
};

bool inRange(Rules rules, int k)
{
    return k >= 1 && k <= highestClass(rules);
}

} // namespace

std::uint64_t combinationsOfClass(Rules rules, int k)
{
    if (!inRange(rules, k))
        return 0;
    return rules == Rules::Classic ? classic[k] : current[k];
}

std::uint64_t combinationsOfCounter(Rules rules, int slot)
{
    const bool withTheOneAbove = rules == Rules::Classic && slot % 2 == 0;
    return combinationsOfClass(rules, slot) + (withTheOneAbove ? combinationsOfClass(rules, slot - 1) : 0);
}

std::array<std::uint64_t, 10> trefferOf(Rules rules, const std::uint64_t (&perClass)[10])
{
    return windowCounters(rules, perClass);
}

double exactOdds(Rules rules, int slot)
{
    return static_cast<double>(Combinations) / static_cast<double>(combinationsOfCounter(rules, slot));
}

const char* className(Rules rules, int k)
{
    if (!inRange(rules, k))
        return "";
    return rules == Rules::Classic ? classicNames[k] : currentNames[k];
}

const char* rulesName(Rules rules)
{
    switch (rules) {
    case Rules::Classic: return "classic";
    case Rules::Of2013: return "2013";
    case Rules::Current: break;
    }
    return "current";
}

const char* rulesWord(Rules rules)
{
    switch (rules) {
    case Rules::Classic: return trLater("classic");
    case Rules::Of2013: return trLater("2013");
    case Rules::Current: break;
    }
    return trLater("current");
}

std::optional<Rules> rulesNamed(std::string_view name)
{
    if (name == "classic")
        return Rules::Classic;
    if (name == "2013")
        return Rules::Of2013;
    if (name == "current")
        return Rules::Current;
    return std::nullopt;
}
