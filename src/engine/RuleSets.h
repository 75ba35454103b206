#pragma once
#include "LottoGame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

// The rule sets of 6 aus 49, one row each: the one place that says what a
// rule set is called, how it makes classes of a draw's states, and what it
// costs and pays. The rest is derived from the row: the combinations that
// win each class, what a stream must tell apart to classify by it
// (countingFor), the classes of a system's fields. The engine classifies by
// the rows; lotto-sim reads their words and money. A new rule set is a
// value of Rules and a row, with its sources in docs/money.md; the tests
// then name what the help, the manual page, the completion and the German
// catalogue still lack (docs/architecture.md: where to change what).

// Rows in the order people are shown them; a value is the row's position.
enum class Rules : std::uint8_t {
    Classic, // the window's rules, until 4 May 2013
    Of2013,  // from 4 May 2013 to 22 September 2020
    Current, // since 23 September 2020
};

// A text people read, in English: lotto-sim translates it where it shows it
// (scripts/translations.sh gathers these into its catalogue).
constexpr const char* ruleText(const char* english)
{
    return english;
}

// The class of each state (see drawState): how a rule set classifies.
using ClassOfState = std::array<std::int8_t, StateSlots>;

// The table of a rule, a function of a draw's right numbers, whether the
// Zusatzzahl is on the tip and whether the Superzahl is right. States of
// more than six right numbers are no draw's and have no class.
template <class Rule>
constexpr ClassOfState classesBy(Rule rule)
{
    ClassOfState classes{};
    for (int state = 0; state < StateSlots; ++state)
        if (rightOf(state) <= 6)
            classes[std::size_t(state)] =
                static_cast<std::int8_t>(rule(rightOf(state), (state & ZusatzState) != 0, (state & SuperState) != 0));
    return classes;
}

// What a run's counters count (the window's and the JSON's "treffer").
enum class Counters : std::uint8_t {
    EachClass, // counter k: the draws of class k
    // The window's: counters 2, 4, 6 and 8 also count the draws of classes
    // 1, 3, 5 and 7, so that each holds every draw with that many right.
    WithClassAbove,
};

// A class's part of the prize pool, which is half the stakes.
struct Share {
    enum class Of : std::uint8_t { None, Pool, Remainder, Fixed };
    Of of = Of::None;
    std::int64_t value = 0; // per mille of the pool or of the remainder; cents when Fixed
};

// Index k: the name of class k; "" at 0 and after the last class.
using ClassNames = std::array<const char*, ClassSlots>;

struct RuleSetRow {
    Rules rules;
    const char* name; // as --rules, the JSON and the part files write it; translated for people
    const char* line; // the report's line on it
    ClassOfState classOf;
    ClassNames classNames;
    Counters counters;
    // The distribution key, index k: class k's share. Fixed prizes are paid
    // first; the classes with a share of the remainder split what the
    // shares of the pool and the fixed prizes leave.
    Share key[ClassSlots];
    std::int64_t stake;     // cents a field and draw
    std::int64_t quotaStep; // every quota rounded down to a multiple of so many cents
};

// The classic rules: eight classes, 1 and 2 six right with and without the
// Superzahl, then 3..8 five, four and three right with and without the
// Zusatzzahl on the tip.
constexpr int classicClass(int right, bool zusatzOnTip, bool superZahlRight)
{
    if (right == 6)
        return superZahlRight ? 1 : 2;
    return right < 3 ? 0 : 2 * (6 - right) + (zusatzOnTip ? 1 : 2);
}
constexpr ClassNames classicClassNames = {"",
                                          ruleText("6 right + Superzahl"),
                                          ruleText("6 right"),
                                          ruleText("5 right + Zusatzzahl"),
                                          ruleText("5 right"),
                                          ruleText("4 right + Zusatzzahl"),
                                          ruleText("4 right"),
                                          ruleText("3 right + Zusatzzahl"),
                                          ruleText("3 right"),
                                          ""};

// The rules since 4 May 2013: nine classes without a Zusatzzahl; the
// Superzahl counts from two right: 1 6+SZ, 2 6, 3 5+SZ, 4 5, 5 4+SZ, 6 4,
// 7 3+SZ, 8 3, 9 2+SZ.
constexpr int superZahlClass(int right, bool, bool superZahlRight)
{
    if (right < 2)
        return 0;
    if (right == 2)
        return superZahlRight ? 9 : 0;
    return 2 * (6 - right) + (superZahlRight ? 1 : 2);
}
constexpr ClassNames superZahlClassNames = {"",
                                            ruleText("6 right + Superzahl"),
                                            ruleText("6 right"),
                                            ruleText("5 right + Superzahl"),
                                            ruleText("5 right"),
                                            ruleText("4 right + Superzahl"),
                                            ruleText("4 right"),
                                            ruleText("3 right + Superzahl"),
                                            ruleText("3 right"),
                                            ruleText("2 right + Superzahl")};

inline constexpr RuleSetRow ruleSetRows[] = {
    {
        .rules = Rules::Classic,
        .name = ruleText("classic"),
        .line = ruleText("classic: eight classes with the Zusatzzahl, in force until 4 May 2013"),
        .classOf = classesBy(classicClass),
        .classNames = classicClassNames,
        .counters = Counters::WithClassAbove,
        // Every class a share of the whole pool.
        .key = {{},
                {Share::Of::Pool, 100},
                {Share::Of::Pool, 80},
                {Share::Of::Pool, 50},
                {Share::Of::Pool, 130},
                {Share::Of::Pool, 20},
                {Share::Of::Pool, 100},
                {Share::Of::Pool, 80},
                {Share::Of::Pool, 440},
                {}},
        .stake = 75, // from 2002
        .quotaStep = 10,
    },
    {
        .rules = Rules::Of2013,
        .name = ruleText("2013"),
        .line = ruleText("2013: nine classes, the Superzahl counts from two right, "
                         "in force from 4 May 2013 to 22 September 2020"),
        .classOf = classesBy(superZahlClass),
        .classNames = superZahlClassNames,
        .counters = Counters::EachClass,
        // Class 1 12.8 % of the pool, class 9 a fixed 5 €, classes 2 to 8
        // their shares of what remains.
        .key = {{},
                {Share::Of::Pool, 128},
                {Share::Of::Remainder, 100},
                {Share::Of::Remainder, 50},
                {Share::Of::Remainder, 150},
                {Share::Of::Remainder, 50},
                {Share::Of::Remainder, 100},
                {Share::Of::Remainder, 100},
                {Share::Of::Remainder, 450},
                {Share::Of::Fixed, 500}},
        .stake = 100,
        .quotaStep = 10,
    },
    {
        .rules = Rules::Current,
        .name = ruleText("current"),
        .line =
            ruleText("current: nine classes, the Superzahl counts from two right, in force since 23 September 2020"),
        .classOf = classesBy(superZahlClass),
        .classNames = superZahlClassNames,
        .counters = Counters::EachClass,
        // Class 1 15 % of the pool, class 9 a fixed 6 €, classes 2 to 8 their
        // shares of what remains.
        .key = {{},
                {Share::Of::Pool, 150},
                {Share::Of::Remainder, 150},
                {Share::Of::Remainder, 52},
                {Share::Of::Remainder, 155},
                {Share::Of::Remainder, 43},
                {Share::Of::Remainder, 102},
                {Share::Of::Remainder, 87},
                {Share::Of::Remainder, 411},
                {Share::Of::Fixed, 600}},
        .stake = 120,
        .quotaStep = 10,
    },
};

constexpr const RuleSetRow& ruleSetRow(Rules rules)
{
    return ruleSetRows[std::size_t(rules)];
}

// The rules of the window, and lotto-sim's unless it is told others.
constexpr Rules WindowRules = Rules::Classic;

// Every tip with every super number: 13,983,816 tips times ten. Against a
// draw each has one state, so each class is won by a whole number of them
// and its probability is that number over Combinations.
constexpr std::uint64_t Combinations = binomial(49, 6) * 10;

// How many of the Combinations have `state` against a fixed draw: of the
// 13,983,816 tips C(6,r) C(43,6-r) have r right. Of the 43 numbers not
// drawn, 6 - r are on such a tip, so the Zusatzzahl, one of them, is on
// C(6,r) C(42,5-r) of those tips and not on C(6,r) C(42,6-r); the Superzahl
// is right for one super number in ten.
constexpr std::uint64_t combinationsOfState(int state)
{
    const int r = rightOf(state);
    if (r > 6)
        return 0;
    const bool zusatz = (state & ZusatzState) != 0, superZahl = (state & SuperState) != 0;
    return binomial(6, r) * binomial(42, zusatz ? 5 - r : 6 - r) * (superZahl ? 1 : 9);
}

// What follows from a row's classes, worked out when the program is built.
struct RuleSetFacts {
    int highestClass = 0;
    // What a stream must tell apart to classify by the rules: the fewest
    // right numbers with a class, the fewest at which the Superzahl changes
    // the class, and the fewest with a class without the Superzahl.
    Counting counting;
    bool zusatzDecides = false; // the Zusatzzahl decides a class somewhere
    // Index k: how many of the Combinations win class k in one draw.
    std::array<std::uint64_t, ClassSlots> combinations{};
};

constexpr RuleSetFacts factsOf(const ClassOfState& classOf)
{
    RuleSetFacts facts;
    for (int state = 0; state < StateSlots; ++state) {
        const int k = classOf[std::size_t(state)];
        facts.highestClass = k > facts.highestClass ? k : facts.highestClass;
        facts.zusatzDecides = facts.zusatzDecides || k != classOf[std::size_t(state & ~ZusatzState)];
        if (k != 0)
            facts.combinations[std::size_t(k)] += combinationsOfState(state);
    }
    for (int right = 6; right >= 0; --right)
        for (const int zusatz : {0, ZusatzState}) {
            const int with = classOf[std::size_t(right | zusatz | SuperState)];
            const int without = classOf[std::size_t(right | zusatz)];
            const auto here = static_cast<std::uint8_t>(right);
            if (with != 0 || without != 0)
                facts.counting.fewestRight = here;
            if (with != without)
                facts.counting.superFrom = here;
            if (without != 0)
                facts.counting.fewestRightAlone = here;
        }
    return facts;
}

inline constexpr auto ruleSetFacts = [] {
    std::array<RuleSetFacts, std::size(ruleSetRows)> facts{};
    for (std::size_t i = 0; i < facts.size(); ++i)
        facts[i] = factsOf(ruleSetRows[i].classOf);
    return facts;
}();

constexpr int highestClass(Rules rules)
{
    return ruleSetFacts[std::size_t(rules)].highestClass;
}

// The most classes of any rule set: the highest class a class may be.
constexpr int MostClasses = [] {
    int most = 0;
    for (const RuleSetFacts& facts : ruleSetFacts)
        most = facts.highestClass > most ? facts.highestClass : most;
    return most;
}();

constexpr Counting countingFor(Rules rules)
{
    return ruleSetFacts[std::size_t(rules)].counting;
}

constexpr bool zusatzDecides(Rules rules)
{
    return ruleSetFacts[std::size_t(rules)].zusatzDecides;
}

// How many of the Combinations win class k (1..highestClass) in one draw; 0
// for any other k.
constexpr std::uint64_t combinationsOfClass(Rules rules, int k)
{
    return k >= 1 && k < ClassSlots ? ruleSetFacts[std::size_t(rules)].combinations[std::size_t(k)] : 0;
}

// The class of a draw for a tip with `right` numbers right, whether the
// Zusatzzahl is on the tip and whether the Superzahl is the tip's.
constexpr std::int32_t klasseOf(Rules rules, int right, bool zusatzOnTip, bool superZahlRight)
{
    return ruleSetRow(rules).classOf[std::size_t(drawState(right, zusatzOnTip, superZahlRight))];
}

// Each row in its place, with a stake and a rounding; its classes 1 to its
// highest each won by some combination and named, and no name after them;
// every combination in some state.
constexpr bool rowsHoldTogether()
{
    std::uint64_t all = 0;
    for (int state = 0; state < StateSlots; ++state)
        all += combinationsOfState(state);
    if (all != Combinations)
        return false;
    for (std::size_t i = 0; i < std::size(ruleSetRows); ++i) {
        const RuleSetRow& row = ruleSetRows[i];
        if (row.rules != static_cast<Rules>(i) || row.stake <= 0 || row.quotaStep <= 0)
            return false;
        for (int k = 1; k < ClassSlots; ++k) {
            const bool named = row.classNames[k][0] != '\0';
            if (named != (k <= highestClass(row.rules)) || named != (combinationsOfClass(row.rules, k) > 0))
                return false;
        }
    }
    return true;
}
static_assert(rowsHoldTogether());

// A system of `numbers` numbers (7 to 13; 6 is a single field) plays every
// field of six of them. In a draw of `state`, with r of its numbers right,
// C(r, j) C(numbers - r, 6 - j) of its fields have j right; when the
// Zusatzzahl is among its numbers, C(r, j) C(numbers - r - 1, 5 - j) of those
// hold it. Index k: the fields with class k, by the rules the state was
// counted for.
constexpr std::array<std::uint64_t, ClassSlots> fieldsByClass(Rules rules, int numbers, int state)
{
    const int r = rightOf(state);
    const bool zusatz = (state & ZusatzState) != 0;
    const bool superZahl = (state & SuperState) != 0;
    std::array<std::uint64_t, ClassSlots> fields{};
    if (r > 6) // no draw's state: the tables made for every state meet it
        return fields;
    for (int j = 0; j <= r; ++j) {
        const std::uint64_t right = binomial(r, j);
        const int wrong = numbers - r - (zusatz ? 1 : 0); // neither drawn nor the Zusatzzahl
        if (zusatz)
            fields[std::size_t(klasseOf(rules, j, true, superZahl))] += right * binomial(wrong, 5 - j);
        fields[std::size_t(klasseOf(rules, j, false, superZahl))] += right * binomial(wrong, 6 - j);
    }
    return fields;
}

// Bit k: some field of the system (or the single field) has class k in a
// draw of `state`.
constexpr std::uint16_t classesOfState(Rules rules, int numbers, int state)
{
    if (rightOf(state) > 6) // no draw has this state
        return 0;
    if (numbers <= 6)
        return static_cast<std::uint16_t>(
            1u << klasseOf(rules, rightOf(state), (state & ZusatzState) != 0, (state & SuperState) != 0));
    const auto fields = fieldsByClass(rules, numbers, state);
    unsigned classes = 0;
    for (int k = 0; k < ClassSlots; ++k)
        classes |= unsigned(fields[std::size_t(k)] != 0) << k;
    return static_cast<std::uint16_t>(classes);
}

// A state that counts as 0 wins nothing, on any field of any system.
constexpr bool countingLosesNoWin()
{
    for (const RuleSetRow& row : ruleSetRows)
        for (int numbers = 6; numbers <= 13; ++numbers)
            for (int state = 0; state < StateSlots; ++state)
                if (rightOf(state) <= 6
                    && countedState(countingFor(row.rules), rightOf(state), (state & ZusatzState) != 0,
                                    (state & SuperState) != 0)
                           == 0
                    && classesOfState(row.rules, numbers, state) != 1)
                    return false;
    return true;
}
static_assert(countingLosesNoWin());

// A run's counters from the counts of each class alone (see Counters).
constexpr std::array<std::uint64_t, ClassSlots> windowCounters(Rules rules, const std::uint64_t (&perClass)[ClassSlots])
{
    const bool withClassAbove = ruleSetRow(rules).counters == Counters::WithClassAbove;
    std::array<std::uint64_t, ClassSlots> counters{};
    for (int k = 1; k <= highestClass(rules); ++k)
        counters[std::size_t(k)] = perClass[k] + (withClassAbove && k % 2 == 0 ? perClass[k - 1] : 0);
    return counters;
}
