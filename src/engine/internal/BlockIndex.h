#pragma once
#include "DrawStream.h"
#include "LaneSweep.h"

#include <cstdint>
#include <span>
#include <vector>

// The index of a block: where its lanes' true draws are, and the lookups
// between a draw's index in the block, its key and its position. It is a
// function of the rows a sweep wrote and of the generator's state before
// the block alone; the tips play no part in it (tests/test_lane_sweep.cpp
// checks it against the stream drawn one draw at a time).
//
// The join (BlockIndex::join): lane j's draws are true from the first step
// where it starts a draw at the very value where lane j - 1, true by then,
// starts one too. Where that is past the overlap, lane j - 1 is walked on
// from its last Zusatzzahl one draw at a time until they meet (walkOn); the
// walked draws belong to lane j - 1. A lane that lane j - 1 never meets
// within its own segment fails the join, and the block is drawn by the
// portable path.

// A draw's key orders the block's draws: its lane in the bits from
// KeyLaneShift up, below them the step of its Zusatzzahl in the lane, or
// Steps + n for the lane's n-th walked draw. keyAt(lanes, 0) stands for the
// block's end.
using DrawKey = std::uint32_t;
constexpr int KeyLaneShift = 24;
constexpr DrawKey KeyStepMask = (DrawKey(1) << KeyLaneShift) - 1;
// A lane walks fewer draws than its segment has values.
static_assert(sweep::Steps + sweep::Segment <= KeyStepMask && sweep::MaxLanes < (1 << (32 - KeyLaneShift)));
constexpr DrawKey keyAt(int lane, std::uint32_t step)
{
    return DrawKey(lane) << KeyLaneShift | step;
}
constexpr int laneOfKey(DrawKey key)
{
    return static_cast<int>(key >> KeyLaneShift);
}
constexpr std::uint32_t stepOfKey(DrawKey key)
{
    return key & KeyStepMask;
}
constexpr DrawKey NoKey = ~DrawKey(0); // above every draw's key

// The draws with keys begin..end - 1.
struct KeyRange {
    DrawKey begin;
    DrawKey end;
};

// The draw that begins at generator state `state`, one value at a time.
struct SingleDraw {
    StreamDraw draw;
    std::uint64_t values; // taken by the draw
    std::uint64_t after;  // the generator's state after it
};
SingleDraw drawFrom(std::uint64_t state);

// A lane's true draws.
struct BlockLane {
    int firstStep = 0; // its swept true draws have their Zusatzzahl at steps firstStep..endStep - 1
    int endStep = 0;
    std::uint32_t firstDraw = 0;  // index of its first true draw in the block
    std::uint32_t swept = 0;      // true draws found by the sweep
    std::uint32_t walked = 0;     // true draws found after the sweep, one at a time
    std::uint32_t walkedFrom = 0; // the first of them in BlockIndex::walked()
};

// A draw found by walking on after the sweep.
struct WalkedDraw {
    DrawKey key;
    std::uint64_t end; // block position after it
    StreamDraw draw;
};

class BlockIndex {
public:
    explicit BlockIndex(int lanes);

    // Joins the lanes of `rows`, swept from generator state `base`; false
    // when some lane is never met (see above). Keeps a pointer to `rows`.
    bool join(const sweep::Rows& rows, std::uint64_t base);

    int lanes() const { return lanes_; }
    std::uint32_t draws() const { return draws_; } // true draws in the block
    const BlockLane* lane() const { return lane_; }
    std::span<const WalkedDraw> walked() const { return walked_; }

    DrawKey keyOf(std::uint32_t index) const;       // of draw `index`; of the block's end for index draws()
    std::uint32_t indexOf(DrawKey key) const;       // of the draw with that key
    std::uint64_t endOf(std::uint32_t index) const; // block position after draw `index`
    std::uint64_t startOf(std::uint32_t index) const;
    // Of the `count` draws from draw `first` on, whose first begins before
    // block position `limit`, how many begin before it.
    std::uint32_t drawsBefore(std::uint32_t first, std::uint32_t count, std::uint64_t limit) const;

    std::uint64_t stateAt(std::uint64_t position) const;           // the generator's state before that block position
    const std::uint64_t* laneStarts() const { return laneStart_; } // the state where each lane's segment begins
    const sweep::StepJumps& stepJumps() const { return stepJumps_; }
    // The Superzahl of the draw whose Zusatzzahl came at `step` of `lane`.
    int superZahlAfter(int lane, int step) const { return sweep::superZahlAfter(stepJumps_, laneStart_[lane], step); }

private:
    bool walkOn(int lane); // finds where the lane before `lane` meets it, after the overlap
    bool zusatzAt(int lane, int step) const { return rows_->zusatz[step] >> lane & 1u; }
    bool startsAt(int lane, int step) const
    {
        return step == 0 || (step >= sweep::NextDrawAfterZusatz && zusatzAt(lane, step - sweep::NextDrawAfterZusatz));
    }
    int zusatzBefore(int lane, int step) const; // Zusatzzahlen of the lane at steps before `step`
    int nthZusatz(int lane, int n) const;       // step of the lane's n-th Zusatzzahl (from 0)
    int laneOf(std::uint32_t index) const;

    const int lanes_;
    const sweep::StepJumps& stepJumps_; // to each step of a lane, and past its last Superzahl
    const sweep::Rows* rows_ = nullptr;
    std::uint64_t base_ = 0; // the generator's state before block position 0
    std::uint64_t laneStart_[sweep::MaxLanes] = {};
    BlockLane lane_[sweep::MaxLanes];
    std::vector<WalkedDraw> walked_;
    std::uint32_t draws_ = 0;

    // The lookups' caches: the lane of the draw looked up last, and the
    // last few keys (a call looks up the draws around its end, and the next
    // call the same ones around its start).
    mutable int lastLane_ = 0;
    static constexpr std::uint32_t NoIndex = ~std::uint32_t(0); // of no draw
    struct KnownKey {
        std::uint32_t index = NoIndex;
        DrawKey key = 0;
    };
    mutable KnownKey knownKeys_[4];
};
