#pragma once
#include "DrawStream.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

using TipNumbers = std::array<std::int32_t, 6>;

// A run of lotto-sim: `draws` draws against up to twelve tips with one super
// number, split over `threads` threads, thread i seeded with seed + i, the
// counts summed. With `until` set, one thread draws until the first draw in
// which some tip has class `until`, or `draws` draws, whichever comes first.
struct SimPlan {
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;
    Rules rules = Rules::Classic;
    std::vector<TipNumbers> tips{TipNumbers{}};
    std::int32_t superZahl = 0;
    unsigned threads = 1;
    int until = 0; // 0: none
};

// The counts of all tips together after `draws` draws, each class alone.
struct SimSample {
    std::uint64_t draws = 0;
    TipTally total;
};

struct SimResult {
    std::uint64_t draws = 0;
    std::vector<TipTally> tallies; // one per tip, each class alone
    double seconds = 0;
    bool interrupted = false;  // the halt flag ended the run early
    bool untilReached = false; // the last draw has class `until` for some tip
    // The counts at about ten draw counts a decade, the last after the last draw.
    std::vector<SimSample> samples;
};

// The draws thread i makes: an equal share, the first ones one more each
// for the rest of the division.
std::uint64_t drawsOfThread(const SimPlan& plan, unsigned i);

// The tips as the engine compares them.
StreamTip streamTip(const TipNumbers& numbers, std::int32_t superZahl);

// Runs the draws until they are made or `halt` is set; meanwhile the calling
// thread calls `progress` with the draws made so far about every `interval`.
SimResult runSimulation(const SimPlan& plan, std::atomic<bool>& halt,
                        const std::function<void(std::uint64_t)>& progress = {},
                        std::chrono::milliseconds interval = std::chrono::milliseconds(250));
