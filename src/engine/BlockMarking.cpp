#include "BlockMarking.h"

#include <algorithm>

using namespace sweep;

void BlockRequest::learn(const StreamRequest& request)
{
    tipCount = request.tipCount;
    rules = request.rules;
    counting = countingOf(request);
    for (int i = 0; i < MaxTips; ++i)
        tips[i] = i < request.tipCount ? request.tips[i] : StreamTip{};
    for (int h = 0; h < 256; ++h)
        for (int superRight = 0; superRight < 2; ++superRight)
            stateOfHits[superRight][h] =
                static_cast<std::uint8_t>(countedState(counting, h & 7, (h & ZusatzOnTip) != 0, superRight != 0));
    for (int i = 0; i < tipCount; ++i)
        for (int state = 0; state < StateSlots; ++state)
            classesOf[i][state] = classesOfState(rules, numbersPlayed(tips[i]), state);
    superFrom = counting.superFrom > DrawNumbers ? 7 : std::max(counting.superFrom, counting.fewestRight);
}

bool BlockRequest::sameAs(const StreamRequest& request) const
{
    if (request.tipCount != tipCount || request.rules != rules || countingOf(request) != counting)
        return false;
    for (int i = 0; i < tipCount; ++i)
        if (request.tips[i].numbers != tips[i].numbers || request.tips[i].superZahl != tips[i].superZahl)
            return false;
    return true;
}

Marking::Kind markingFor(const BlockRequest& learnt, const StreamRequest& request)
{
    if (learnt.tipCount == 1)
        // Where every counted event needs its Superzahl, it is told for all
        // of them at once, before they are marked.
        return learnt.superFrom == learnt.counting.fewestRight ? Marking::Kind::OneTipSieved : Marking::Kind::OneTip;
    // A call that stops at a class looks for it among the marked draws.
    // Below four right the Superzahl would be told for most events, which
    // marking does at once.
    return request.stopClasses == 0 && learnt.superFrom >= 4 ? Marking::Kind::ManyTipsInPlace
                                                             : Marking::Kind::ManyTipsByLane;
}

void MarkedDraws::begin(int lanes, std::size_t count)
{
    lanes_ = lanes;
    foundCount_ = 0;
    sorted_ = false;
    classesKnown_ = false;
    if (count + 1 > found_.size()) {
        found_.resize(count + 1);
        byLane_.resize(count + 1);
    }
}

void MarkedDraws::markWalked(const BlockIndex& index, const BlockRequest& request)
{
    for (const WalkedDraw& w : index.walked()) {
        Marked m{w.key, 0, 0, {}};
        for (int i = 0; i < request.tipCount; ++i) {
            const int state = stateOf(request.counting, request.tips[i], w.draw);
            if (state == 0)
                continue;
            m.state[i] = static_cast<std::uint8_t>(state);
            m.classes = static_cast<std::uint16_t>(m.classes | request.classesOf[i][state]);
            m.tips = static_cast<std::uint16_t>(m.tips | 1u << i);
        }
        if (m.tips != 0)
            found_[foundCount_++] = m;
    }
}

void MarkedDraws::placeByLane(std::uint32_t (&room)[MaxLanes])
{
    for (std::size_t e = 0; e < foundCount_; ++e)
        ++room[laneOfKey(found_[e].key)];
    laneBegin_[0] = 0;
    for (int j = 0; j < MaxLanes; ++j) {
        laneBegin_[j + 1] = laneBegin_[j] + room[j];
        room[j] = laneBegin_[j];
    }
    for (std::size_t e = 0; e < foundCount_; ++e)
        byLane_[room[laneOfKey(found_[e].key)]++] = found_[e];
}

void MarkedDraws::fillUnkept(const std::uint32_t (&next)[MaxLanes])
{
    for (int j = 0; j < MaxLanes; ++j)
        for (std::uint32_t e = next[j]; e < laneBegin_[j + 1]; ++e)
            byLane_[e] = Marked{NoKey, 0, 1, {}};
}

std::span<const Marked> MarkedDraws::in(KeyRange keys, TakeShape take)
{
    // Until the block is sorted, a range of more than half the lanes, or the
    // rest of the block, takes no longer to find among all than to sort them.
    // Narrower ones are found by lane, after one sort of the block; sorted,
    // the draws in range also lie together, so that the counting loop's
    // tests of the range are guessed right, where among all they would be in
    // range at random. Calls of half a block or more leave a narrow range
    // only where they cross into a block, and a block that few calls serve
    // is not worth its sort.
    const int firstLane = laneOfKey(keys.begin), lastLane = laneOfKey(keys.end);
    if (!sorted_
        && (take.wholeBlocks || (take.wide && (2 * (lastLane - firstLane + 1) > lanes_ || lastLane >= lanes_))))
        return {found_.data(), foundCount_};
    if (!sorted_) {
        std::uint32_t room[MaxLanes] = {};
        placeByLane(room);
        sorted_ = true;
    }
    const std::uint32_t first = laneBegin_[firstLane];
    const std::uint32_t end = laneBegin_[std::min(lastLane + 1, MaxLanes)];
    return {byLane_.data() + first, end - first};
}

DrawKey MarkedDraws::firstStop(KeyRange keys, std::uint32_t stopClasses, std::span<const Marked> among)
{
    if (!classesKnown_) {
        // The block's marked draws, wherever they are.
        const std::span<const Marked> all = sorted_ ? std::span<const Marked>(byLane_.data(), laneBegin_[MaxLanes])
                                                    : std::span<const Marked>(found_.data(), foundCount_);
        classes_ = 0;
        for (const Marked& m : all)
            classes_ |= m.classes;
        classesKnown_ = true;
    }
    if ((classes_ & stopClasses) == 0)
        return keys.end;
    // Within a lane the draws are marked in no order: the first that stops
    // is the least key with a stop class.
    DrawKey first = keys.end;
    for (const Marked& m : among)
        if (m.key >= keys.begin && m.key < first && (m.classes & stopClasses) != 0)
            first = m.key;
    return first;
}

void addCounts(const StateCounts& counts, std::uint32_t draws, TipTally& tally)
{
    std::uint64_t counted = 0;
    for (int state = 1; state < StateSlots; ++state) {
        const std::uint64_t n = counts[0][state] + counts[1][state] + counts[2][state] + counts[3][state];
        tally.perState[state] += n;
        counted += n;
    }
    tally.perState[0] += draws - counted;
}
