#pragma once
#include "DrawStream.h"
#include "SideRun.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// One stream of draws cut into stretches of the generator's values, walked
// apart and joined again into the very draws of the one stream.
//
// Positions count the generator's values from the run's seed state. The
// stream's first draw begins at its `begin`; every later draw begins where
// the one before it ended. A stretch [b, e) is walked as if a draw began at
// b; that walk is a guess until it meets the stream: from the first position
// where both begin a draw they take the same values, so they stay together to
// the stretch's end. The join finds that meeting, counts the stream's own
// draws up to it one at a time and takes the walk's counts after it. Walks
// meet within a few draws; one that does not (a short stretch) is walked
// again from the stream's position, so no stretch size changes a count.

// The counts of a stream at one of its draws.
struct StreamRecord {
    std::uint64_t draws = 0;       // made before this point
    std::uint64_t position = 0;    // where the next draw begins
    std::vector<TipTally> tallies; // of those draws, per tip
};

// What a stream draws, and where it keeps records.
struct StreamJob {
    std::uint64_t seedState = 0; // the generator's state before position 0
    std::vector<StreamTip> tips;
    Rules rules = Rules::Classic;
    Counting alsoCount;             // see StreamRequest
    std::uint32_t stopClasses = 0;  // ends after the first draw with one of these classes for some field
    std::uint64_t begin = 0;        // position of the first draw
    std::uint64_t end = UINT64_MAX; // no draw begins at or after it
    std::uint64_t maxDraws = UINT64_MAX;
    // The draw counts after which a record is kept, ascending, each the
    // next after the one before; UINT64_MAX for no more.
    std::function<std::uint64_t(std::uint64_t)> nextRecordAfter;
    // The side lotteries counted beside the stream (none when it plays none).
    SideJob side;

    StreamRequest request(std::uint64_t maxDraws, std::uint64_t maxValues) const;
};

// A walk that has not met the stream after this many of its draws is given
// up and its stretch walked again; walks meet after a few draws.
constexpr std::uint64_t MeetWithin = 4096;

// A walk of a stretch, with a record every CheckpointDraws draws so that any
// draw of it can be reached again by at most that many draws.
constexpr std::uint64_t CheckpointDraws = 1u << 16;
struct StretchWalk {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::vector<StreamRecord> checkpoints; // at draw 0, every CheckpointDraws, and at its last draw
    bool stopped = false;                  // its last draw has a stop class
    bool halted = false;                   // left unfinished; never joined
    const StreamRecord& last() const { return checkpoints.back(); }
};

// Walks [begin, end) as if a draw began at `begin`, at most `maxDraws` draws.
// Between checkpoints it asks `abandon` whether the walk is still wanted.
// The stream's first stretch, whose walk is the stream, also keeps a
// checkpoint at each of the stream's records, so that none is drawn again.
StretchWalk walkStretch(const StreamJob& job, std::uint64_t begin, std::uint64_t end, std::uint64_t maxDraws,
                        const std::atomic<bool>& halt, const std::function<bool()>& abandon = {});

// The stream, joined from walks of its stretches in order.
class StreamJoin {
public:
    explicit StreamJoin(const StreamJob& job);

    // Takes the walk of the next stretch (which must begin where the last
    // one ended). Kept records are exact draws of the stream. `fromParts`
    // joins parts read from files: their checkpoints after the meeting
    // become the records, and a walk that would have to be drawn again, or
    // a draw further than two checkpoints from one, fails the join instead.
    void add(const StretchWalk& walk, const std::atomic<bool>& halt, bool fromParts = false);

    bool ended() const { return ended_; }     // maxDraws made or a stop class drawn
    bool stopped() const { return stopped_; } // by a stop class
    bool halted() const { return halted_; }   // a halt cut a join short: the counts are a prefix
    bool failed() const { return failed_; }   // a part did not join
    std::uint64_t draws() const { return now_.draws; }
    std::uint64_t position() const { return now_.position; } // where the stream's next draw begins
    const std::vector<TipTally>& tallies() const { return now_.tallies; }
    const std::vector<StreamRecord>& records() const { return records_; }
    // Hands the records kept so far over; the join keeps no copy (a stream
    // shown while it runs keeps a record for every picture of it).
    std::vector<StreamRecord> takeRecords() { return std::exchange(records_, {}); }
    // The draw after which the walk of a stretch beginning at `begin` met
    // the stream, of the last add; for tests.
    std::uint64_t lastMeeting() const { return lastMeeting_; }

private:
    // Draws the stream's own draws from its position, at most `most` and
    // none beginning at `end` or later; keeps the records on the way.
    void advance(std::uint64_t most, std::uint64_t end, const std::atomic<bool>& halt, bool oneByOne);
    // The stream's state after draw `index` of `walk`, which met it after `met` draws.
    StreamRecord reach(const StretchWalk& walk, const StreamRecord& met, std::uint64_t index, bool fromParts);
    void keep(StreamRecord record);

    const StreamJob& job_;
    StreamRecord now_;
    std::uint64_t nextRecord_ = UINT64_MAX;
    std::vector<StreamRecord> records_;
    bool ended_ = false, stopped_ = false, halted_ = false, failed_ = false;
    std::uint64_t lastMeeting_ = 0;
};

// The counts of `tallies` less those of `minus`, tip by tip.
std::vector<TipTally> difference(std::vector<TipTally> tallies, const std::vector<TipTally>& minus);
