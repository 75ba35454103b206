#pragma once
#include "BlockIndex.h"
#include "DrawStream.h"
#include "LaneSweep.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// How a block tells which of its draws count for a request, and counts the
// draws of a take: one marking of a named set (Marking::Kind), chosen once
// for each request a block is swept for (markingFor). Each owns what it
// needs, keeps it from one block to the next, and offers the same three
// things: marking a block, finding the first draw of a take that stops the
// call, and counting a take.

// What a block is swept and marked for: the request's tips and rules, how
// it counts, and the tables its marking reads.
struct BlockRequest {
    StreamTip tips[MaxTips];
    int tipCount = 0;
    Rules rules = Rules::Classic;
    Counting counting;
    // The right numbers from which a counted draw's state depends on its
    // Superzahl (7: none): counting.superFrom, or fewestRight where the
    // draws below that are not counted at all.
    int superFrom = 7;
    // Per byte of sweep::hitsOf the state it counts as, [1] with the
    // Superzahl right; where the two differ the Superzahl must be told.
    std::uint8_t stateOfHits[2][256] = {};
    std::uint16_t classesOf[MaxTips][StateSlots] = {}; // per tip and state, as Marked::classes

    void learn(const StreamRequest& request);
    bool sameAs(const StreamRequest& request) const;
};

// A draw of the true sequence with a state other than 0 for some tip.
struct Marked {
    DrawKey key;
    std::uint16_t classes; // bit k: class k for some tip, or some field of a system
    std::uint16_t tips;    // bit i: tip i's state is not 0, and only those are written
    std::uint8_t state[MaxTips];
};

// A take as the marking sees it: `wide`, a quarter of the block or more;
// `wholeBlocks`, of a call of half a block or more that stops at no class,
// which crosses into a block only at its start.
struct TakeShape {
    bool wide;
    bool wholeBlocks;
};

// The marked draws of a block: in the order they were marked (`found`), or
// placed by lane, within a lane in no order (`byLane`, from
// laneBegin[j] for lane j), made lazily by the first take narrow enough to
// want it; and every class they have, made when a call first asks.
class MarkedDraws {
public:
    // Forgets the last block's draws, with room for `count` of this one's,
    // and one slot more (a draw is written in place before it is known to be
    // kept).
    void begin(int lanes, std::size_t count);
    // The block's walked draws, for `request`.
    void markWalked(const BlockIndex& index, const BlockRequest& request);

    Marked* found() { return found_.data(); }
    std::size_t foundCount() const { return foundCount_; }
    void setFoundCount(std::size_t count) { foundCount_ = count; }
    Marked* byLane() { return byLane_.data(); }
    // Makes laneBegin for the found draws and `room` more places in each
    // lane and copies the found draws there; leaves `room` as the lanes'
    // next free places.
    void placeByLane(std::uint32_t (&room)[sweep::MaxLanes]);
    // byLane's places from next[j] on in each lane hold no draw.
    void fillUnkept(const std::uint32_t (&next)[sweep::MaxLanes]);
    void setSorted() { sorted_ = true; }

    // The marked draws with keys in `keys`, and others.
    std::span<const Marked> in(KeyRange keys, TakeShape take);
    // The least key in `keys` of a draw of `among` with a class of
    // `stopClasses`, keys.end when there is none.
    DrawKey firstStop(KeyRange keys, std::uint32_t stopClasses, std::span<const Marked> among);

private:
    int lanes_ = 0;
    std::vector<Marked> found_;
    std::size_t foundCount_ = 0;
    std::vector<Marked> byLane_;
    std::uint32_t laneBegin_[sweep::MaxLanes + 1] = {};
    bool sorted_ = false; // byLane_ made for this block
    // Most blocks have no draw of a class that a call stops at, and their
    // calls need not look through their draws for one.
    bool classesKnown_ = false;
    std::uint32_t classes_ = 0;
};

class Marking {
public:
    enum class Kind {
        OneTip,          // one tip: its events listed from the rows and marked
        OneTipSieved,    // the same, the events sieved by their Superzahl first
        ManyTipsByLane,  // many tips: every event marked into its lane's place
        ManyTipsInPlace, // many tips: the events counted where they lie, unmarked
    };
    static constexpr int Kinds = 4;

    virtual ~Marking() = default;
    // Marks the block that `rows` and `index` describe for `request`, for a
    // call that takes whole blocks or not.
    virtual void mark(const sweep::Rows& rows, const BlockIndex& index, const BlockRequest& request,
                      bool wholeBlocks) = 0;
    // The least key in `keys` of a draw with a class of `stopClasses` (not
    // 0), keys.end when there is none.
    virtual DrawKey firstStop(KeyRange keys, std::uint32_t stopClasses, TakeShape take) = 0;
    // Adds the draws with keys in `keys` to the tallies, and the rest of
    // the take's `draws` to state 0.
    virtual void count(KeyRange keys, std::uint32_t draws, TakeShape take, TipTally* tallies) = 0;
};

// The marking for a block swept for `request` (learnt as `learnt`).
Marking::Kind markingFor(const BlockRequest& learnt, const StreamRequest& request);

// The kernels' helpers: nullptr for the plain ones.
std::unique_ptr<Marking> oneTipMarking(bool sieved, sweep::ListEvents listEvents, sweep::Sieve sieve);
std::unique_ptr<Marking> manyTipsByLane();
std::unique_ptr<Marking> manyTipsInPlace(sweep::CountEvents countEvents);

// A tip's counts of a take's draws by state, in four sets, so that counting
// one state does not wait for its last count to be stored; added to its
// tally with the rest of `draws` as state 0.
using StateCounts = std::uint32_t[4][StateSlots];
void addCounts(const StateCounts& counts, std::uint32_t draws, TipTally& tally);

// Marks the draw of `event` in `m`, with `tips` those with enough right
// numbers; true when it is a true draw with a state for some tip. Written
// in place (a copy would wait for its parts to be stored) and kept when it
// counts. Only the tips with enough right numbers are looked at: with twelve
// tips mostly one.
[[gnu::always_inline]] inline bool markEvent(Marked& m, const sweep::LaneEvent& event, unsigned tips,
                                             const BlockIndex& index, const BlockRequest& request)
{
    const int lane = event.lane, step = event.step;
    const BlockLane& l = index.lane()[lane];
    m.key = keyAt(lane, static_cast<std::uint32_t>(step));
    unsigned classes = 0;
    int superZahl = -1; // told when some tip needs it
    unsigned told = 0;
    const auto markTip = [&](int i) {
        const std::uint8_t h = sweep::hitsOf(event, i);
        int state = request.stateOfHits[0][h];
        if (state != request.stateOfHits[1][h]) {
            if (superZahl < 0)
                superZahl = index.superZahlAfter(lane, step);
            state = request.stateOfHits[superZahl == request.tips[i].superZahl][h];
        }
        m.state[i] = static_cast<std::uint8_t>(state);
        told |= static_cast<unsigned>(state);
        classes |= request.classesOf[i][state];
    };
    // The first tip unbranched: every event has one (a slot that is no
    // event writes the last tip's state and is not kept).
    markTip(std::countr_zero(tips | 1u << (MaxTips - 1)));
    for (unsigned t = tips & (tips - 1); t != 0; t &= t - 1)
        markTip(std::countr_zero(t));
    m.classes = static_cast<std::uint16_t>(classes);
    m.tips = static_cast<std::uint16_t>(tips);
    return step >= l.firstStep && step < l.endStep && tips != 0 && told != 0;
}
