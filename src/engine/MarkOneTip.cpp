// One tip's marking (Marking::Kind::OneTip and OneTipSieved). The sweep
// leaves one tip's events in rows and lists the steps that have some; they
// are listed first, then, under rules that pay two right numbers only with
// the Superzahl, sieved by it (most of them lose), and marked one after the
// other; only draws that count are kept. A block served by calls narrower
// than half a block marks its draws into their lanes' places at once; one
// served by longer calls marks them in the order of the list, and sorts
// them by lane only if a narrow take asks.
#include "BlockMarking.h"

using namespace sweep;

namespace {

template <bool Sieved>
class OneTipMarking final : public Marking {
public:
    OneTipMarking(ListEvents listEvents, Sieve sieve)
        : listEvents_(listEvents != nullptr ? listEvents : &sweep::listEvents),
          sieve_(sieve != nullptr ? sieve : &sweep::sieve)
    {
    }

    void mark(const Rows& rows, const BlockIndex& index, const BlockRequest& request, bool wholeBlocks) override
    {
        marked_.begin(index.lanes(), index.walked().size() + rows.eventCount + rows.rowEventCount);
        marked_.markWalked(index, request);
        // Repairs always list their events.
        std::size_t count = marked_.foundCount();
        for (std::uint32_t e = 0; e < rows.eventCount; ++e)
            count += markEvent(marked_.found()[count], rows.events[e], 1, index, request);
        marked_.setFoundCount(count);
        wholeBlocks ? markRows<false>(rows, index, request) : markRows<true>(rows, index, request);
    }

    DrawKey firstStop(KeyRange keys, std::uint32_t stopClasses, TakeShape take) override
    {
        return marked_.firstStop(keys, stopClasses, marked_.in(keys, take));
    }

    void count(KeyRange keys, std::uint32_t draws, TakeShape take, TipTally* tallies) override
    {
        const std::span<const Marked> marked = marked_.in(keys, take);
        const DrawKey begin = keys.begin, end = keys.end;
        StateCounts counts = {};
        for (std::size_t e = 0; e < marked.size(); ++e) {
            const Marked& m = marked[e];
            counts[e % 4][m.state[0]] += m.key >= begin && m.key < end;
        }
        addCounts(counts, draws, tallies[0]);
    }

private:
    template <bool ByLane>
    void markRows(const Rows& rows, const BlockIndex& index, const BlockRequest& request);

    const ListEvents listEvents_;
    const Sieve sieve_;
    MarkedDraws marked_;
    std::vector<std::uint32_t> listed_; // the rows' events
    std::vector<std::uint32_t> sieved_; // and of those the sieve keeps
};

template <bool Sieved>
template <bool ByLane>
void OneTipMarking<Sieved>::markRows(const Rows& rows, const BlockIndex& index, const BlockRequest& request)
{
    if (listed_.size() < rows.rowEventCount + ListSlack) {
        listed_.resize(rows.rowEventCount + ListSlack);
        if (Sieved)
            sieved_.resize(rows.rowEventCount + ListSlack);
    }
    const std::uint32_t* list = listed_.data();
    std::uint32_t n = listEvents_(rows, listed_.data());
    if (Sieved) {
        n = sieve_(SieveTask{index.laneStarts(), &index.stepJumps(), request.tips[0].superZahl,
                             request.counting.fewestRightAlone},
                   list, n, sieved_.data());
        list = sieved_.data();
    }
    // By lane: every listed event has a place in its lane, and the places
    // of those not kept hold no draw.
    std::uint32_t next[MaxLanes] = {};
    if (ByLane) {
        for (std::uint32_t e = 0; e < n; ++e)
            ++next[listedLane(list[e])];
        marked_.placeByLane(next);
    }
    // The count in a local: the list's words might be anything, as far as
    // the compiler knows, and a member would be stored and loaded again for
    // every draw.
    Marked* const out = ByLane ? marked_.byLane() : marked_.found();
    std::size_t count = marked_.foundCount();
    const int superZahl = request.tips[0].superZahl;
    const BlockLane* const lane = index.lane();
    for (std::uint32_t e = 0; e < n; ++e) {
        const int j = listedLane(list[e]);
        const int t = listedStep(list[e]);
        const std::uint8_t hits = listedHits(list[e]);
        std::uint8_t state = request.stateOfHits[0][hits];
        if (Sieved)
            state = request.stateOfHits[(list[e] & ListedSuperRight) != 0][hits];
        else if (state != request.stateOfHits[1][hits]) [[unlikely]]
            state = request.stateOfHits[index.superZahlAfter(j, t) == superZahl][hits];
        Marked& m = out[ByLane ? std::size_t(next[j]) : count];
        m.key = keyAt(j, static_cast<std::uint32_t>(t));
        m.state[0] = state;
        m.classes = request.classesOf[0][state];
        m.tips = 1;
        // Kept when true and counted (the sieve and the threshold leave few
        // of state 0), without a branch.
        const unsigned kept = static_cast<unsigned>(state != 0) & static_cast<unsigned>(t >= lane[j].firstStep)
                              & static_cast<unsigned>(t < lane[j].endStep);
        if constexpr (ByLane)
            next[j] += kept;
        else
            count += kept;
    }
    if (ByLane) {
        marked_.fillUnkept(next);
        marked_.setSorted();
    } else {
        marked_.setFoundCount(count);
    }
}

} // namespace

std::unique_ptr<Marking> oneTipMarking(bool sieved, ListEvents listEvents, Sieve sieve)
{
    if (sieved)
        return std::make_unique<OneTipMarking<true>>(listEvents, sieve);
    return std::make_unique<OneTipMarking<false>>(listEvents, sieve);
}
