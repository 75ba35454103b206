#pragma once
#include <array>
#include <cstdint>

// The facts of the game that more than one part of the program needs, each
// written once: the rule sets and their classes, the slots that count them,
// the window's counters, the classes the worker stops at, and a tip's
// numbers as a bit mask.

// The rules a draw is classified by.
enum class Rules : std::uint8_t {
    // The window's eight classes: 1 and 2 six right with and without the
    // Superzahl, then 3..8 five, four and three right with and without the
    // Zusatzzahl on the tip.
    Classic,
    // Nine classes without a Zusatzzahl; the Superzahl counts from two right:
    // 1 6+SZ, 2 6, 3 5+SZ, 4 5, 5 4+SZ, 6 4, 7 3+SZ, 8 3, 9 2+SZ.
    Current,
    // The rules of 4 May 2013 to 22 September 2020: classified as Current
    // (every check here is against Classic); only lotto-sim's money differs.
    Of2013,
};

constexpr int highestClass(Rules rules)
{
    return rules == Rules::Classic ? 8 : 9;
}

// Slot k counts class k, slot 0 the draws without a prize.
constexpr int ClassSlots = 10;

// The class of a draw for a tip with `right` numbers right, whether the
// Zusatzzahl is on the tip and whether the Superzahl is the tip's: the rules
// in one place for every path.
constexpr std::int32_t klasseOf(Rules rules, int right, bool zusatzOnTip, bool superZahlRight)
{
    if (rules == Rules::Classic) {
        if (right == 6)
            return superZahlRight ? 1 : 2;
        return right < 3 ? 0 : 2 * (6 - right) + (zusatzOnTip ? 1 : 2);
    }
    if (right < 2)
        return 0;
    if (right == 2)
        return superZahlRight ? 9 : 0;
    return 2 * (6 - right) + (superZahlRight ? 1 : 2);
}

// The window's counters from the counts of each class alone: under the
// classic rules slots 2, 4, 6 and 8 also count the draws of 1, 3, 5 and 7,
// so that each even slot holds every draw with that many right numbers.
constexpr std::array<std::uint64_t, ClassSlots> windowCounters(Rules rules, const std::uint64_t (&perClass)[ClassSlots])
{
    std::array<std::uint64_t, ClassSlots> counters{};
    for (int k = 1; k <= highestClass(rules); ++k)
        counters[k] = perClass[k] + (rules == Rules::Classic && k % 2 == 0 ? perClass[k - 1] : 0);
    return counters;
}

// The classes after which the window's worker has something to do at once:
// show the draw (1 to 3), and after six right numbers pause.
constexpr bool isWorkerEvent(int klasse)
{
    return klasse >= 1 && klasse <= 3;
}
constexpr std::uint32_t WorkerEventClasses = 1u << 1 | 1u << 2 | 1u << 3;

// A tip's number as its bit: number n is bit n - 1; 0 for anything outside
// 1..49, which never matches a drawn number.
constexpr std::uint64_t numberBit(std::int32_t number)
{
    return number >= 1 && number <= 49 ? std::uint64_t(1) << (number - 1) : 0;
}
