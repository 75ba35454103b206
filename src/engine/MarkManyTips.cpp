// Many tips' markings (Marking::Kind::ManyTipsByLane and ManyTipsInPlace).
// Many tips make many events, about one draw in five with twelve tips. By
// lane, each is marked straight into its lane's place. In place, under rules
// that need no Superzahl for the usual numbers of right numbers, a take's
// events are counted per tip, right numbers and Zusatzzahl where the sweep
// left them, by lane (sweep::CountEvents); only the few with a tip from that
// many right on are marked, and a call that stops at a class has the block
// marked by lane first.
#include "BlockMarking.h"

#include <algorithm>

using namespace sweep;

namespace {

class ManyTipsByLane final : public Marking {
public:
    void mark(const Rows& rows, const BlockIndex& index, const BlockRequest& request, bool) override
    {
        marked_.begin(index.lanes(), index.walked().size() + rows.eventCount);
        marked_.markWalked(index, request);
        // The places of the events that are not kept hold no draw.
        std::uint32_t next[MaxLanes] = {};
        for (std::uint32_t e = 0; e < rows.eventCount; ++e)
            ++next[rows.events[e].lane];
        marked_.placeByLane(next);
        Marked* const byLane = marked_.byLane();
        // The tips with enough right numbers, by a test fixed for the usual
        // counts. The events and their count in locals: a marked draw's
        // bytes might be anything, as far as the compiler knows.
        const LaneEvent* const events = rows.events;
        const std::uint32_t eventCount = rows.eventCount;
        const auto markAll = [&](auto fewest) {
            const unsigned allTips = (1u << request.tipCount) - 1;
            for (std::uint32_t e = 0; e < eventCount; ++e) {
                const LaneEvent& event = events[e];
                const unsigned tips = atLeast(event.right[0], event.right[1], event.right[2], fewest()) & allTips;
                next[event.lane] += markEvent(byLane[next[event.lane]], event, tips, index, request);
            }
        };
        switch (request.counting.fewestRight) {
        case 2: markAll([] { return 2; }); break;
        case 3: markAll([] { return 3; }); break;
        default: markAll([&] { return int(request.counting.fewestRight); });
        }
        marked_.fillUnkept(next);
        marked_.setSorted();
        tipCount_ = request.tipCount;
    }

    DrawKey firstStop(KeyRange keys, std::uint32_t stopClasses, TakeShape take) override
    {
        return marked_.firstStop(keys, stopClasses, marked_.in(keys, take));
    }

    void count(KeyRange keys, std::uint32_t draws, TakeShape take, TipTally* tallies) override
    {
        // Each marked draw's few tips with a state, not every tip of every
        // draw. The draws in range are among others at random, so the test
        // is not branched on, nor the first tip, which every marked draw
        // has. Four sets of counters, as for one tip: mostly the same few
        // are counted.
        const std::span<const Marked> marked = marked_.in(keys, take);
        const DrawKey begin = keys.begin, end = keys.end;
        StateCounts counts[MaxTips] = {};
        for (std::size_t e = 0; e < marked.size(); ++e) {
            const Marked& m = marked[e];
            const bool in = m.key >= begin && m.key < end;
            const int first = std::countr_zero(m.tips);
            counts[first][e % 4][m.state[first]] += in;
            for (unsigned t = m.tips & (m.tips - 1u); t != 0; t &= t - 1) {
                const int i = std::countr_zero(t);
                counts[i][e % 4][m.state[i]] += in;
            }
        }
        for (int i = 0; i < tipCount_; ++i)
            addCounts(counts[i], draws, tallies[i]);
    }

private:
    MarkedDraws marked_;
    int tipCount_ = 0;
};

class ManyTipsInPlace final : public Marking {
public:
    explicit ManyTipsInPlace(CountEvents countEvents)
        : countEvents_(countEvents != nullptr ? countEvents : &sweep::countEvents)
    {
    }

    void mark(const Rows& rows, const BlockIndex& index, const BlockRequest& request, bool wholeBlocks) override
    {
        rows_ = &rows;
        index_ = &index;
        request_ = &request;
        wholeBlocks_ = wholeBlocks;
        // Only the walked draws are marked.
        walked_.begin(index.lanes(), index.walked().size());
        walked_.markWalked(index, request);
        byLaneToo_ = false;
        placed_ = place(rows);
        if (!placed_)
            markByLane();
    }

    DrawKey firstStop(KeyRange keys, std::uint32_t stopClasses, TakeShape take) override
    {
        if (!byLaneToo_)
            markByLane();
        return byLane_.firstStop(keys, stopClasses, take);
    }

    void count(KeyRange keys, std::uint32_t draws, TakeShape take, TipTally* tallies) override;

private:
    void markByLane()
    {
        byLane_.mark(*rows_, *index_, *request_, wholeBlocks_);
        byLaneToo_ = true;
    }
    bool place(const Rows& rows); // the sweep's events into laneEvents_; false when a lane has more than its room

    const CountEvents countEvents_;
    const Rows* rows_ = nullptr;
    const BlockIndex* index_ = nullptr;
    const BlockRequest* request_ = nullptr;
    bool wholeBlocks_ = false;
    MarkedDraws walked_;
    // The sweep's events by lane, lane j's from j * LaneEventRoom on, placed
    // without counting them first (a lane has at most one a draw, and a
    // draw takes eight values or more; the room's pages that no lane
    // reaches are never touched), and the room for those left to the block
    // by countEvents_.
    static constexpr std::uint32_t LaneEventRoom = Steps / (DrawNumbers + NextDrawAfterZusatz) + 1;
    std::unique_ptr<LaneEvent[]> laneEvents_;
    std::uint32_t eventsBegin_[MaxLanes] = {};
    std::uint32_t eventsEnd_[MaxLanes] = {};
    std::vector<std::uint32_t> slowEvents_;
    bool placed_ = false;
    // The block marked by lane as well, for the calls that stop at a class
    // (and for all, in a block whose events do not fit their room).
    ManyTipsByLane byLane_;
    bool byLaneToo_ = false;
};

bool ManyTipsInPlace::place(const Rows& rows)
{
    if (!laneEvents_)
        // One more: a lane that overflowed writes its next event past its
        // room before the placement is given up.
        laneEvents_.reset(new LaneEvent[std::size_t(MaxLanes) * LaneEventRoom + 1]);
    if (slowEvents_.size() < rows.eventCount)
        slowEvents_.resize(rows.eventCapacity);
    std::uint32_t next[MaxLanes];
    for (int j = 0; j < MaxLanes; ++j)
        next[j] = eventsBegin_[j] = static_cast<std::uint32_t>(j) * LaneEventRoom;
    bool fits = true;
    for (std::uint32_t e = 0; e < rows.eventCount; ++e) {
        const LaneEvent& event = rows.events[e];
        std::uint32_t& at = next[event.lane];
        fits &= at < eventsBegin_[event.lane] + LaneEventRoom;
        laneEvents_[at] = event;
        at += fits;
    }
    std::copy(std::begin(next), std::end(next), eventsEnd_);
    return fits;
}

void ManyTipsInPlace::count(KeyRange keys, std::uint32_t draws, TakeShape take, TipTally* tallies)
{
    if (!placed_) {
        byLane_.count(keys, draws, take, tallies);
        return;
    }
    const BlockIndex& index = *index_;
    const BlockRequest& request = *request_;
    const DrawKey begin = keys.begin, end = keys.end;
    // The walked draws, few, were marked as they were found.
    StateCounts counts[MaxTips] = {};
    const auto count = [&](const Marked& m) {
        for (unsigned t = m.tips; t != 0; t &= t - 1)
            ++counts[std::countr_zero(t)][0][m.state[std::countr_zero(t)]];
    };
    const Marked* const walked = walked_.found();
    for (std::size_t e = 0; e < walked_.foundCount(); ++e)
        if (walked[e].key >= begin && walked[e].key < end)
            count(walked[e]);
    // The steps of each lane in range whose draws are true.
    const int firstLane = laneOfKey(begin), lastLane = std::min(laneOfKey(end), index.lanes() - 1);
    std::uint16_t fromStep[MaxLanes] = {}, toStep[MaxLanes] = {};
    for (int j = firstLane; j <= lastLane; ++j) {
        std::uint32_t from = static_cast<std::uint32_t>(index.lane()[j].firstStep);
        std::uint32_t to = static_cast<std::uint32_t>(index.lane()[j].endStep);
        if (j == firstLane)
            from = std::max(from, std::min(stepOfKey(begin), std::uint32_t(Steps)));
        if (j == laneOfKey(end))
            to = std::min(to, stepOfKey(end));
        fromStep[j] = static_cast<std::uint16_t>(from);
        toStep[j] = static_cast<std::uint16_t>(to);
    }
    EventCounts n{};
    const std::uint32_t slow =
        countEvents_(CountTask{laneEvents_.get(), eventsBegin_, eventsEnd_, fromStep, toStep, firstLane, lastLane,
                               request.counting.fewestRight, request.superFrom, request.tipCount},
                     n, slowEvents_.data());
    const unsigned allTips = (1u << request.tipCount) - 1;
    for (std::uint32_t s = 0; s < slow; ++s) {
        const LaneEvent& event = laneEvents_[slowEvents_[s]];
        const unsigned tips =
            atLeast(event.right[0], event.right[1], event.right[2], request.counting.fewestRight) & allTips;
        Marked m;
        markEvent(m, event, tips, index, request);
        count(m);
    }
    for (int i = 0; i < request.tipCount; ++i) {
        for (int right = request.counting.fewestRight; right < request.superFrom; ++right)
            for (int zusatz = 0; zusatz < 2; ++zusatz)
                counts[i][0][request.stateOfHits[0][right | (zusatz != 0 ? ZusatzOnTip : 0)]] +=
                    static_cast<std::uint32_t>(n.n[i][right][zusatz]);
        addCounts(counts[i], draws, tallies[i]);
    }
}

} // namespace

std::unique_ptr<Marking> manyTipsByLane()
{
    return std::make_unique<ManyTipsByLane>();
}

std::unique_ptr<Marking> manyTipsInPlace(CountEvents countEvents)
{
    return std::make_unique<ManyTipsInPlace>(countEvents);
}
