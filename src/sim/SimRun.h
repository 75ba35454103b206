#pragma once
#include "DrawStream.h"
#include "SimWalk.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

using TipNumbers = std::array<std::int32_t, 6>;
// A system: 7 to 13 numbers, playing every field of six of them.
using SystemNumbers = std::vector<std::int32_t>;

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
};

// The counts of the slip's tips and systems after `draws` draws.
struct SimSample {
    std::uint64_t draws = 0;
    std::vector<TipTally> tallies;
};

struct SimResult {
    std::uint64_t draws = 0;
    std::vector<TipTally> tallies; // one per tip, then one per system, by state (see SimSlip.h)
    double seconds = 0;
    bool interrupted = false;  // the halt flag ended the run early
    bool untilReached = false; // the last draw has class `until` for some field
    // The counts at about ten draw counts a decade, the last after the last draw.
    std::vector<SimSample> samples;
    std::uint64_t endState = 0; // the generator's state after the last draw
};

// The processors this process may run on (its affinity), and no more than
// its control group's CPU quota grants (see CpuQuota.h); at least 1.
unsigned usableCores();

// The stream a plan draws, with a record at each of the chart's samples.
StreamJob streamJobOf(const SimPlan& plan);

// About ten draw counts a decade: 1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 20, 25, ...
std::uint64_t nextSampleAfter(std::uint64_t n);

// A stream drawn on `threads` threads in stretches of `stretchValues`
// values, joined in order: its counts are those of one thread, whatever
// the threads and stretches. Of more threads than usableCores() that many
// draw at a time. A thread's failure (out of memory) ends the run and is
// thrown here.
struct StreamRun {
    std::uint64_t draws = 0;
    std::uint64_t position = 0; // where the next draw would begin
    std::vector<TipTally> tallies;
    std::vector<StreamRecord> records;
    bool stopped = false;
    bool interrupted = false;
    double seconds = 0;
};
StreamRun runStream(const StreamJob& job, unsigned threads, std::uint64_t stretchValues, std::atomic<bool>& halt,
                    const std::function<void(std::uint64_t)>& progress = {},
                    std::chrono::milliseconds interval = std::chrono::milliseconds(250));

// Runs the plan until its draws are made or `halt` is set; meanwhile the
// calling thread calls `progress` with the draws made so far about every
// `interval`. Interrupted, the result is that of a run of the draws made.
SimResult runSimulation(const SimPlan& plan, std::atomic<bool>& halt,
                        const std::function<void(std::uint64_t)>& progress = {},
                        std::chrono::milliseconds interval = std::chrono::milliseconds(250));

// The counts at a record.
SimSample sampleOf(const StreamRecord& record);
