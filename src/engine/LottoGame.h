#pragma once
#include <cstdint>

// The facts of the game that more than one part of the program needs, each
// written once: the slots that count the classes, the states a stream tells
// apart, the classes the worker stops at, and a tip's numbers as a bit mask.
// The rule sets, which make classes of the states: RuleSets.h.

// Slot k counts class k, slot 0 the draws without a prize.
constexpr int ClassSlots = 10;

// What a stream tells apart of a draw for a tip: its state, the numbers
// right (0..6), whether the Zusatzzahl is on the tip and whether the
// Superzahl is the tip's. The rules make classes of states afterwards, so
// that one count serves every rule set and a system's every field.
constexpr int StateSlots = 32;
constexpr int ZusatzState = 8; // the state's bit for the Zusatzzahl on the tip
constexpr int SuperState = 16; // and for the Superzahl right
constexpr int drawState(int right, bool zusatzOnTip, bool superZahlRight)
{
    return right | (zusatzOnTip ? ZusatzState : 0) | (superZahlRight ? SuperState : 0);
}
constexpr int rightOf(int state)
{
    return state & 7;
}

// How finely a stream counts: draws with fewer than fewestRight right
// numbers all count as state 0, and so do draws with fewer than
// fewestRightAlone whose Superzahl is not the tip's; the Superzahl is told
// only from superFrom right numbers on. What no rule set pays for is left
// untold, so that a stream tells no more than it must (telling the Superzahl
// costs the vector paths a jump of the generator per draw, and every draw
// told costs them a mark).
struct Counting {
    std::uint8_t fewestRight = 7; // the default tells nothing
    std::uint8_t superFrom = 7;
    std::uint8_t fewestRightAlone = 7;
    friend constexpr bool operator==(Counting, Counting) = default;
};
constexpr Counting operator|(Counting a, Counting b)
{
    const auto least = [](std::uint8_t x, std::uint8_t y) { return x < y ? x : y; };
    return {least(a.fewestRight, b.fewestRight), least(a.superFrom, b.superFrom),
            least(a.fewestRightAlone, b.fewestRightAlone)};
}
constexpr int countedState(Counting counting, int right, bool zusatzOnTip, bool superZahlRight)
{
    const bool superTold = superZahlRight && right >= counting.superFrom;
    if (right < counting.fewestRight || (right < counting.fewestRightAlone && !superTold))
        return 0;
    return drawState(right, zusatzOnTip, superTold);
}

constexpr std::uint64_t binomial(int n, int k)
{
    if (k < 0 || n < 0 || k > n)
        return 0;
    std::uint64_t b = 1;
    for (int i = 1; i <= k; ++i)
        b = b * std::uint64_t(n - k + i) / std::uint64_t(i);
    return b;
}

// The best class among `classes` (bit k: class k), 0 for none.
constexpr int bestClass(std::uint16_t classes)
{
    for (int k = 1; k < ClassSlots; ++k)
        if (classes >> k & 1u)
            return k;
    return 0;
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
