#pragma once
#include "EnginePath.h"
#include "LottoGame.h"
#include "LottoRandom.h"

#include <atomic>
#include <cstdint>

// A stream of draws classified against up to twelve tips at once, the core
// that the worker's loop and lotto-sim share. The draws are exactly those of
// LottoEngine::NeueZiehung, one after the other from one generator.

// The twelve fields of a play slip.
constexpr int MaxTips = 12;

// A tip as the stream compares it: number n is bit n - 1 of `numbers`.
// Fewer than six bits stand for tip entries that match no number (0).
struct StreamTip {
    std::uint64_t numbers = 0;
    std::int32_t superZahl = 0;
};

// The draws of one tip by class, each class alone: perClass[k] for class k,
// perClass[0] the draws without a prize.
struct TipTally {
    std::uint64_t perClass[ClassSlots] = {};
    TipTally& operator+=(const TipTally& other)
    {
        for (int k = 0; k < ClassSlots; ++k)
            perClass[k] += other.perClass[k];
        return *this;
    }
};

struct StreamRequest {
    const StreamTip* tips = nullptr;
    int tipCount = 1; // 1..MaxTips
    Rules rules = Rules::Classic;
    std::uint64_t maxDraws = 0;
    // Bit k set: stop right after the first draw in which some tip has class k.
    std::uint32_t stopClasses = 0;
    // Makes no draw that would begin this many values or more after the
    // call's start, so that a stream can be cut where a stretch of the
    // generator's values ends.
    std::uint64_t maxValues = UINT64_MAX;
};

// The last draw of a call, as NeueZiehung leaves it.
struct StreamDraw {
    std::uint64_t numbers = 0; // the six numbers, number n as bit n - 1
    std::int32_t zusatzZahl = 0;
    std::int32_t superZahl = 0;
    std::int32_t klasse = 0; // of the first tip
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
// draw made, so a caller never waits long for a stream it halts.
constexpr std::uint64_t HaltInterval = 1u << 16;

// Draws from `random` until `maxDraws` draws are made, the next draw would
// begin at `maxValues` values or later, a draw of a stop class is made, or
// `halt` is seen set; adds every draw to tallies[i] of tip i.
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

// The class of one draw for one tip.
std::int32_t classify(Rules rules, const StreamTip& tip, const StreamDraw& draw);
