#pragma once
#include "DrawStream.h"
#include "SimPlan.h"
#include "SimWalk.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

// The threads of a run: a stream drawn on many of them, joined into one.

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
    SideWork::Counted side; // the side lotteries' draws, at the end and at the job's side records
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

// The counts at a record, with the side lotteries' record of as many draws
// (none when they are not played).
SimSample sampleOf(const StreamRecord& record, const std::vector<SideRecord>& side = {});
