#pragma once
#include "DrawStream.h"
#include "LaneSweep.h"

#include <memory>
#include <span>
#include <vector>

// The vector paths' drawStream. It sweeps the stream in blocks of lanes (see
// LaneSweep.h), joins the lanes' draws into the one true sequence of draws,
// and serves requests from it. A block is kept after a call: the next call
// that starts from the state the last one left, with the same tips and rules,
// goes on in it without drawing anew, which is what the worker's and
// lotto-sim's short calls do.
//
// A block is made in four stages (build): the kernel sweeps it and repairs
// the lanes that stalled; join finds, lane by lane, the first step where the
// lane before meets it (walkOn draws on alone where that is past the
// overlap), which fixes the range of steps whose draws are true; markEvents
// classifies the draws that can win and keeps the true ones that count (one
// tip's events are listed first, and under the later rules sieved by their
// Superzahl, most of them losing); the block then serves calls by their keys
// (keyOf, indexOf, endOf). Many tips' events are marked only for calls that
// stop at a class: under rules that need no Superzahl for the usual numbers
// of right numbers, a call counts them where they lie, by lane
// (countUnmarked). Every stage is tested on every processor with the scalar
// kernel (tests/test_lane_sweep.cpp).
class DrawBlock {
public:
    // `listEvents`, `sieve` and `countEvents` as the path has them, nullptr
    // for the plain ones.
    DrawBlock(sweep::Kernel kernel, int lanes, sweep::ListEvents listEvents = nullptr, sweep::Sieve sieve = nullptr,
              sweep::CountEvents countEvents = nullptr);
    ~DrawBlock();
    DrawBlock(const DrawBlock&) = delete;
    DrawBlock& operator=(const DrawBlock&) = delete;

    StreamResult draw(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                      const std::atomic<bool>& halt);
    // Whether a call from `state` would go on in the kept block.
    bool goesOnFrom(std::uint64_t state) const { return valid_ && cursor_ < draws_ && cursorState_ == state; }

private:
    // A draw's key orders the block's draws: its lane in the bits from
    // KeyLaneShift up, below them the step of its Zusatzzahl in the lane, or
    // Steps + n for the lane's n-th draw found after the sweep (walkOn).
    static constexpr int KeyLaneShift = 24;
    static constexpr std::uint32_t KeyStepMask = (std::uint32_t(1) << KeyLaneShift) - 1;
    // A lane finds fewer draws after its sweep than its stretch has values;
    // keyAt(lanes_, 0) stands for the block's end.
    static_assert(sweep::Steps + sweep::Segment <= KeyStepMask && sweep::MaxLanes < (1 << (32 - KeyLaneShift)));
    static std::uint32_t keyAt(int lane, std::uint32_t step) { return std::uint32_t(lane) << KeyLaneShift | step; }
    static int laneOfKey(std::uint32_t key) { return static_cast<int>(key >> KeyLaneShift); }
    static std::uint32_t stepOfKey(std::uint32_t key) { return key & KeyStepMask; }

    // A draw of the true sequence with a state other than 0 for some tip.
    // The draws are marked in any order.
    struct Marked {
        std::uint32_t key;
        std::uint16_t classes; // bit k: class k for some tip, or some field of a system
        std::uint16_t tips;    // bit i: tip i's state is not 0, and only those are written
        std::uint8_t state[MaxTips];
    };
    struct Lane {
        int from = 0; // its true draws have their Zusatzzahl at steps from..to - 1
        int to = 0;
        std::uint32_t first = 0; // index of its first true draw in the block
        std::uint32_t swept = 0; // true draws found by the sweep
        std::uint32_t extra = 0; // true draws found after the sweep (extraEnd[extraFrom..])
        std::uint32_t extraFrom = 0;
    };
    enum class Built { Ready, Halted, Failed };
    Built build(std::uint64_t state, const std::atomic<bool>& halt);
    bool join();
    bool walkOn(int lane); // finds where the lane before `lane` meets it, after the overlap
    void markEvents();
    // Marks the draw of an event in `m`, with `tips` those with enough right
    // numbers; true when it is a true draw with a state for some tip.
    [[gnu::always_inline]] inline bool mark(Marked& m, int lane, int step, const sweep::LaneEvent& event,
                                            unsigned tips);
    template <bool TellSuper, bool ByLane>
    void markRows(); // one tip's events from the rows, into marked_ or by lane
    void markByLane();
    void fillUnkept(const std::uint32_t (&next)[sweep::MaxLanes]); // byLane_'s places from next[j] on in each lane
    // Makes laneBegin_ for marked_ and `room` more places in each lane and
    // copies marked_ there; leaves `room` as the lanes' next free places.
    void placeMarkedByLane(std::uint32_t (&room)[sweep::MaxLanes]);
    static constexpr std::uint32_t NoKey = ~std::uint32_t(0); // above every draw's key
    std::uint32_t indexOf(std::uint32_t key) const;           // of the draw with that key
    void sortByLane();
    // Adds the marked draws with keys from..to to the tallies, and the rest
    // of `take` draws to state 0.
    void countOneTip(std::span<const Marked> marked, std::uint32_t from, std::uint32_t to, std::uint32_t take,
                     TipTally& tally);
    void countTips(std::span<const Marked> marked, std::uint32_t from, std::uint32_t to, std::uint32_t take,
                   TipTally* tallies);
    // As countTips, from the events by lane and the marked draws after the sweep.
    void countUnmarked(std::uint32_t from, std::uint32_t to, std::uint32_t take, TipTally* tallies);
    bool placeEventsByLane(); // the sweep's events into laneEvents_; false when a lane has more than its room
    void roomForMarked(std::size_t count);
    // The marked draws with keys from..to, and others; `wide`: the range is
    // a quarter of the block or more, `bigCalls`: the calls are half a block or more.
    std::span<const Marked> markedIn(std::uint32_t from, std::uint32_t to, bool wide, bool bigCalls);
    // Calls of half a block or more without stop classes: markedIn reads
    // their blocks unsorted. (With a quarter, lotto-sim's calls of 2^16
    // draws each scanned all of a block's marked draws, four times a block.)
    bool bigCalls(std::uint64_t maxDraws, std::uint32_t stopClasses) const
    {
        return maxDraws >= draws_ / 2 && stopClasses == 0;
    }
    int zusatzBefore(int lane, int step) const; // Zusatzzahlen of the lane at steps before `step`
    int nthZusatz(int lane, int n) const;       // step of the lane's n-th Zusatzzahl (from 0)
    int laneOf(std::uint32_t index) const;
    mutable int lastLane_ = 0;                                  // laneOf's last answer
    std::uint32_t keyOf(std::uint32_t index) const;             // of draw `index`
    static constexpr std::uint32_t NoIndex = ~std::uint32_t(0); // of no draw
    struct KeyOf {
        std::uint32_t index = NoIndex, key = 0;
    };
    mutable KeyOf knownKeys_[4];                    // keyOf's last few
    std::uint64_t endOf(std::uint32_t index) const; // block position after draw `index`
    std::uint64_t startOf(std::uint32_t index) const;
    // Of the `take` draws from the cursor on, how many begin before block position `limit`.
    std::uint32_t drawsBefore(std::uint64_t limit, std::uint32_t take) const;
    bool zusatzAt(int lane, int step) const { return rows_->zusatz[step] >> lane & 1u; }
    bool startsAt(int lane, int step) const
    {
        return step == 0 || (step >= sweep::NextDrawAfterZusatz && zusatzAt(lane, step - sweep::NextDrawAfterZusatz));
    }
    bool sameRequest(const StreamRequest& request) const;
    [[gnu::always_inline]] inline std::uint64_t
    stateAt(std::uint64_t position) const;        // the generator's state before that block position
    int superZahlAfter(int lane, int step) const; // of the draw whose Zusatzzahl came there

    const sweep::Kernel kernel_;
    const int lanes_;
    std::unique_ptr<sweep::Rows> rows_;
    std::vector<sweep::LaneEvent> events_;
    const sweep::StepJumps& stepJumps_;             // to each step of a lane, and past its last Superzahl
    std::uint64_t laneStart_[sweep::MaxLanes] = {}; // the generator's state where each lane's stretch begins
    const sweep::ListEvents listEvents_;
    const sweep::Sieve sieve_;
    const sweep::CountEvents countEvents_;
    // Many tips' events, unmarked (countUnmarked): the sweep's events by
    // lane, lane j's from j * LaneEventRoom on, placed without counting them
    // first (a lane has at most one a draw, and a draw takes eight values or
    // more; the room's pages that no lane reaches are never touched), and
    // the room for those left to the block by countEvents_. Only the draws
    // after the sweep are marked.
    static constexpr std::uint32_t LaneEventRoom = sweep::Steps / (sweep::DrawNumbers + sweep::NextDrawAfterZusatz) + 1;
    bool unmarked_ = false;
    std::unique_ptr<sweep::LaneEvent[]> laneEvents_;
    std::uint32_t eventsBegin_[sweep::MaxLanes] = {};
    std::uint32_t eventsEnd_[sweep::MaxLanes] = {};
    std::vector<std::uint32_t> slowEvents_;
    std::vector<std::uint32_t> rowEvents_; // markRows' list of the rows' events
    std::vector<std::uint32_t> sieved_;    // and of those the sieve keeps
    std::vector<Marked> marked_;           // markedCount_ of them in use
    std::size_t markedCount_ = 0;
    std::vector<Marked> byLane_; // marked_ by lane, within a lane in no order; made as they are marked with many tips
    std::uint32_t laneBegin_[sweep::MaxLanes + 1] = {};
    bool sorted_ = false; // byLane_ made for this block
    // Every class some marked draw of the block has, made when a call first
    // asks (stopClassesMet): most blocks have none that a call stops at, and
    // their calls need not look through their draws for one.
    bool classesKnown_ = false;
    std::uint32_t classes_ = 0;
    bool stopClassesMet(std::uint32_t stopClasses);
    std::vector<std::uint64_t> extraEnd_; // block positions where the draws after the sweep end
    Lane lane_[sweep::MaxLanes];

    // What the block was swept for.
    bool valid_ = false;
    std::uint64_t base_ = 0; // state before block position 0
    StreamTip tips_[MaxTips];
    int tipCount_ = 0;
    Rules rules_ = Rules::Classic;
    std::uint64_t callDraws_ = 0; // the draws and stop classes of the call that built the block
    std::uint32_t callStops_ = 0;
    Counting counting_;
    sweep::Task task_;
    // Per byte of sweep::hitsOf the state it counts as, [1] with the
    // Superzahl right; where the two differ the Superzahl must be told.
    std::uint8_t stateOfHits_[2][256] = {};
    std::uint16_t classesOf_[MaxTips][StateSlots] = {}; // per tip and state, as Marked::classes
    // Right numbers from which some state needs the Superzahl (7: none);
    // with many tips and 4 or more, the blocks' events are counted unmarked.
    int superFrom_ = 7;
    bool countsUnmarked_ = false;
    void learnRequest(const StreamRequest& request);

    std::uint32_t draws_ = 0;  // true draws in the block
    std::uint32_t cursor_ = 0; // draws already served
    std::uint64_t cursorState_ = 0;
};
