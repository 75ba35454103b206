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
// The classic rules pay from three right and ask for the Superzahl at six;
// the later ones pay two right only with the Superzahl, three without.
constexpr Counting countingFor(Rules rules)
{
    return rules == Rules::Classic ? Counting{3, 6, 3} : Counting{2, 2, 3};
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
    for (Rules rules : {Rules::Classic, Rules::Current, Rules::Of2013})
        for (int numbers = 6; numbers <= 13; ++numbers)
            for (int state = 0; state < StateSlots; ++state)
                if (rightOf(state) <= 6
                    && countedState(countingFor(rules), rightOf(state), (state & ZusatzState) != 0,
                                    (state & SuperState) != 0)
                           == 0
                    && classesOfState(rules, numbers, state) != 1)
                    return false;
    return true;
}
static_assert(countingLosesNoWin());

// The best class among `classes` (bit k: class k), 0 for none.
constexpr int bestClass(std::uint16_t classes)
{
    for (int k = 1; k < ClassSlots; ++k)
        if (classes >> k & 1u)
            return k;
    return 0;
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
