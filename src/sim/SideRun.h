#pragma once
#include "SideDraws.h"
#include "SideLottery.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

// The side lotteries of a run, counted beside its 6 aus 49 stream. Their
// winning numbers depend on the draw's index alone (SideDraws.h), so a range
// of draws is counted in chunks, by any thread, in any order, and the chunks'
// counts add up; only where the run ends, which the stream decides, is left
// to the end.

// The side lotteries a slip plays.
struct SidePlay {
    std::uint32_t losnummer = 0;
    std::vector<SideGame> games; // in the order of sideRulesTable
    bool any() const { return !games.empty(); }
};

// The draws of about a third of a millisecond of one core on the AVX-512
// path (ten on the portable one), so that the threads share them finely
// beside the stream's stretches.
constexpr std::uint64_t DefaultSideChunk = std::uint64_t(1) << 21;

// What to count: the draws [begin, end) of the play under the run's seed,
// with a record at each draw count that nextRecordAfter names.
struct SideJob {
    std::uint32_t seed = 0;
    SidePlay play;
    std::uint64_t begin = 0;
    std::uint64_t end = UINT64_MAX;
    // True when the range ends with the stream's last draw (a whole run);
    // false when it is the job's own (a part of a run).
    bool followsStream = true;
    // The draw counts n after which a record of the draws [begin, n) is
    // kept, ascending; UINT64_MAX for no more. Empty: none.
    std::function<std::uint64_t(std::uint64_t)> nextRecordAfter;
    std::uint64_t chunkDraws = DefaultSideChunk; // the draws a thread takes at a time
};

// The counts of the draws [begin, draws), one tally per game of the play.
struct SideRecord {
    std::uint64_t draws = 0;
    std::vector<SideTally> tallies;
};

// The chunks of one job and their counts. Not thread-safe: its user holds
// a lock around take and done, and calls finish alone.
class SideWork {
public:
    explicit SideWork(const SideJob& job);

    struct Chunk {
        std::uint64_t begin = 0, end = 0;
    };
    // The next chunk never handed out, when it begins below `limit`.
    bool ready(std::uint64_t limit) const;
    std::optional<Chunk> take(std::uint64_t limit);
    void done(const Chunk& chunk, std::vector<SideTally> tallies);
    // The draws of a chunk, counted (any thread, no lock).
    std::vector<SideTally> count(const Chunk& chunk) const;

    // The counts of [begin, draws) and the records up to it; counts here
    // whatever the threads left.
    struct Counted {
        std::vector<SideTally> tallies;
        std::vector<SideRecord> records; // at the job's record points up to `draws`
    };
    Counted finish(std::uint64_t draws);

    bool wanted() const { return job_.play.any(); }
    std::uint64_t begin() const { return job_.begin; }

private:
    std::uint64_t boundaryAfter(std::uint64_t draw) const;

    const SideJob& job_;
    std::vector<SideCounter> counters_; // one per game
    std::uint64_t size_;
    std::uint64_t frontier_;                                                 // the first draw never handed out
    std::map<std::uint64_t, std::pair<Chunk, std::vector<SideTally>>> done_; // by begin
};

// The tallies added.
std::vector<SideTally> operator+(std::vector<SideTally> a, const std::vector<SideTally>& b);
