#pragma once
#include "DrawStream.h"
#include "SideRun.h"
#include "SimSlip.h"

#include <cstdint>
#include <optional>
#include <vector>

// A run of lotto-sim as it is planned and as it comes out, whatever draws
// it (the threads of SimRun.h, the parts of SimPart.h, the web page's workers).

// Values of the generator in one stretch of a run's stream: about two
// million draws, a few milliseconds of one core, so that threads share the
// work finely and a join is rare beside the drawing.
constexpr std::uint64_t DefaultStretchValues = std::uint64_t(1) << 24;

// The most draws a run may have: their values, about 8.47 a draw, and the
// fifty deviations by which a part looks past its end stay below 2^64,
// where a value's position would overflow (the last of 2 * 10^18 draws
// ends near value 1.7 * 10^19, of 1.8 * 10^19).
constexpr std::uint64_t MostDraws = 2000000000000000000;
// The most threads a run may ask for.
constexpr unsigned MostThreads = 256;

// A run of lotto-sim: the first `draws` draws of the stream seeded with
// `seed`, against a slip of up to twelve tips and systems with one super
// number. Any number of threads draws the very same stream. With `until`
// set, the run ends after the first draw in which some field has class
// `until`, or `draws` draws, whichever comes first.
struct SimPlan {
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;
    Rules rules = Rules::Classic; // of the report and of `until`
    // What the run counts besides, so that the same draws can be reported
    // under other rules too.
    Counting alsoCount;
    std::vector<TipNumbers> tips{TipNumbers{}};
    std::vector<SystemNumbers> systems; // on the slip after the tips
    std::int32_t superZahl = 0;
    unsigned threads = 1;
    int until = 0; // 0: none
    // Besides the samples at about ten draw counts a decade, so many evenly
    // spaced over the draws (the money chart's); 0: none.
    unsigned evenSamples = 0;
    std::uint64_t stretchValues = DefaultStretchValues;
    SidePlay side; // the side lotteries the slip plays with its Losnummer
    std::uint64_t sideChunkDraws = DefaultSideChunk;
    // With it set, the run ends after the first draw in which the side
    // lottery has that class, or `draws` draws (`until` is then 0).
    std::optional<SideClass> untilSide;
};

// The counts of the slip's tips and systems after `draws` draws.
struct SimSample {
    std::uint64_t draws = 0;
    std::vector<TipTally> tallies;
    std::vector<SideTally> side; // one per side lottery played
};

struct SimResult {
    std::uint64_t draws = 0;
    std::vector<TipTally> tallies; // one per tip, then one per system, by state (see SimSlip.h)
    std::vector<SideTally> side;   // one per side lottery played
    double seconds = 0;
    bool interrupted = false;  // the halt flag ended the run early
    bool untilReached = false; // the last draw has class `until` for some field
    // The counts at about ten draw counts a decade, the last after the last draw.
    std::vector<SimSample> samples;
    std::uint64_t endState = 0; // the generator's state after the last draw
};
