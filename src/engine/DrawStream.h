#pragma once
#include "EnginePath.h"
#include "LottoRandom.h"
#include "RuleSets.h"

#include <atomic>
#include <bit>
#include <cstdint>

// A stream of draws classified against up to twelve tips at once, the core
// that the worker's loop and lotto-sim share. The draws are exactly those of
// LottoEngine::NeueZiehung, one after the other from one generator.

// The twelve fields of a play slip.
constexpr int MaxTips = 12;

// A tip as the stream compares it: number n is bit n - 1 of `numbers`.
// Fewer than six bits stand for tip entries that match no number (0); more
// than six make a system (see fieldsByClass), whose draws the stream counts
// like a tip's.
struct StreamTip {
    std::uint64_t numbers = 0;
    std::int32_t superZahl = 0;
};

// The numbers a tip plays: six for a single field, more for a system.
int numbersPlayed(const StreamTip& tip);

// Calls f(field) with each field of six numbers (as a mask) that `numbers`
// play: the tip itself, or every one of a system's fields in turn.
template <class F>
void forEachField(std::uint64_t numbers, F&& f)
{
    if (std::popcount(numbers) <= 6) {
        f(numbers);
        return;
    }
    int bit[64];
    int n = 0;
    for (std::uint64_t m = numbers; m != 0; m &= m - 1)
        bit[n++] = std::countr_zero(m);
    int pick[6] = {0, 1, 2, 3, 4, 5}; // increasing indices into bit
    for (;;) {
        std::uint64_t field = 0;
        for (const int p : pick)
            field |= std::uint64_t(1) << bit[p];
        f(field);
        int i = 5;
        while (i >= 0 && pick[i] == n - 6 + i)
            --i;
        if (i < 0)
            return;
        ++pick[i];
        for (int j = i + 1; j < 6; ++j)
            pick[j] = pick[j - 1] + 1;
    }
}

// The draws of one tip by state (see drawState): perState[s] for state s,
// perState[0] also the draws the stream's counting leaves untold.
struct TipTally {
    std::uint64_t perState[StateSlots] = {};
    TipTally& operator+=(const TipTally& other)
    {
        for (int s = 0; s < StateSlots; ++s)
            perState[s] += other.perState[s];
        return *this;
    }
};

// A tip's wins by class, each class alone: perClass[k] the fields that won
// class k; perClass[0] the fields that won nothing.
struct ClassTally {
    std::uint64_t perClass[ClassSlots] = {};
    ClassTally& operator+=(const ClassTally& other)
    {
        for (int k = 0; k < ClassSlots; ++k)
            perClass[k] += other.perClass[k];
        return *this;
    }
};
// A tally made with a counting that covers `rules`, in their classes.
ClassTally classTally(Rules rules, const StreamTip& tip, const TipTally& tally);

struct StreamRequest {
    const StreamTip* tips = nullptr;
    int tipCount = 1;             // 1..MaxTips
    Rules rules = Rules::Classic; // of stopClasses and StreamDraw::klasse
    std::uint64_t maxDraws = 0;
    // Bit k set: stop right after the first draw in which some tip, or some
    // field of a system, has class k.
    std::uint32_t stopClasses = 0;
    // Makes no draw that would begin this many values or more after the
    // call's start, so that a stream can be cut where a stretch of the
    // generator's values ends.
    std::uint64_t maxValues = UINT64_MAX;
    // The tallies tell apart what `rules` need and what this asks for too
    // (countingOf), so that other rule sets can be read from them.
    Counting alsoCount = {};
};

// How a request counts: what its rules need and what it asks for besides.
// The paths look closely only at draws with two right numbers or more.
constexpr Counting countingOf(const StreamRequest& request)
{
    Counting counting = countingFor(request.rules) | request.alsoCount;
    counting.fewestRight = counting.fewestRight < 2 ? 2 : counting.fewestRight;
    return counting;
}

// The last draw of a call, as NeueZiehung leaves it.
struct StreamDraw {
    std::uint64_t numbers = 0; // the six numbers, number n as bit n - 1
    std::int32_t zusatzZahl = 0;
    std::int32_t superZahl = 0;
    std::int32_t klasse = 0; // of the first tip; of a system its best field's
};

struct StreamResult {
    std::uint64_t draws = 0;     // made by this call
    bool halted = false;         // stopped because `halt` was set
    bool stoppedOnClass = false; // the last draw has a class of stopClasses
    StreamDraw last;             // meaningful when draws > 0
    std::uint64_t values = 0;    // of the generator, taken by those draws
};

// `halt` is looked at before the first draw and then at least every
// HaltInterval draws; a halt leaves everything as it was after the last
// draw made, so a caller never waits long for a stream it halts (a few
// milliseconds at the slowest path's rate). The vector paths' blocks hold
// fewer draws, so that a long call counts each block in one go.
constexpr std::uint64_t HaltInterval = 1u << 18;

// Draws from `random` until `maxDraws` draws are made, the next draw would
// begin at `maxValues` values or later, a draw of a stop class is made, or
// `halt` is seen set; adds every draw to tallies[i] of tip i, by the state
// that countingOf(request) tells.
// `random` is left exactly as that many draws of NeueZiehung leave it.
// Runs on the fastest path the CPU has (see EnginePath.h).
StreamResult drawStream(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                        const std::atomic<bool>& halt);

// The same on a given path (tests and benchmarks); one the processor lacks
// falls back to the portable path.
StreamResult drawStream(EnginePath path, LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                        const std::atomic<bool>& halt);

// The same, one value and one draw at a time: the reference every path must equal.
StreamResult drawStreamStepByStep(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                                  const std::atomic<bool>& halt);

// The class of one draw for one single field.
std::int32_t classify(Rules rules, const StreamTip& tip, const StreamDraw& draw);
// The state of one draw for one tip, as `counting` tells it.
int stateOf(Counting counting, const StreamTip& tip, const StreamDraw& draw);
