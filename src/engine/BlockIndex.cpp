#include "BlockIndex.h"

#include <algorithm>
#include <bit>

using namespace sweep;

SingleDraw drawFrom(std::uint64_t state)
{
    LottoRandom random{state};
    std::uint64_t values = 0;
    const auto next = [&] {
        ++values;
        return random.next();
    };
    SingleDraw d{};
    for (int found = 0; found < DrawNumbers;) {
        const std::uint64_t bit = std::uint64_t(1) << (next() % 49);
        found += (d.draw.numbers & bit) == 0;
        d.draw.numbers |= bit;
    }
    do
        d.draw.zusatzZahl = next() % 49 + 1;
    while (d.draw.numbers >> (d.draw.zusatzZahl - 1) & 1u);
    d.draw.superZahl = next() % 10;
    d.values = values;
    d.after = random.state;
    return d;
}

namespace {

// Jumps to any position in a block in two multiplies: A^p for p = hi * 2048
// + lo from two tables, of 32 KiB each, which stay in the cache where a
// table of every position would not.
struct Jumps {
    static constexpr int Bits = 11;
    LottoRandom::Jump low[1 << Bits];
    LottoRandom::Jump high[1 << Bits];
    Jumps()
    {
        for (int i = 0; i < (1 << Bits); ++i) {
            low[i] = LottoRandom::jump(i);
            high[i] = LottoRandom::jump(std::uint64_t(i) << Bits);
        }
    }
    std::uint64_t operator()(std::uint64_t state, std::uint64_t position) const
    {
        return high[position >> Bits](low[position & ((1 << Bits) - 1)](state));
    }
};
static_assert(MaxLanes * Steps < 1 << (2 * Jumps::Bits));

const Jumps& jumps()
{
    static const Jumps table;
    return table;
}

} // namespace

BlockIndex::BlockIndex(int lanes) : lanes_(lanes), stepJumps_(sweep::stepJumps())
{
    // Room for the walked draws of the worst block now (a lane walks on at
    // most a segment, of draws of at least eight values), so that no later
    // call allocates.
    walked_.reserve(static_cast<std::size_t>(lanes) * Steps / (DrawNumbers + NextDrawAfterZusatz));
}

std::uint64_t BlockIndex::stateAt(std::uint64_t position) const
{
    return jumps()(base_, position);
}

int BlockIndex::zusatzBefore(int lane, int step) const
{
    const int group = step / GroupSteps;
    return rows_->zusatzBefore[group][lane] + zusatzCount(*rows_, lane, group * GroupSteps, step);
}

int BlockIndex::nthZusatz(int lane, int n) const
{
    // The last group with at most n before it, walked to from where a lane
    // of draws of average length would have it: mostly a group or two away,
    // where a binary search would miss the cache at every step.
    const auto& before = rows_->zusatzBefore;
    // A draw takes 8.47 values on average: 49/49 + ... + 49/44 for its
    // numbers, 49/43 for its Zusatzzahl, and its Superzahl.
    constexpr int DrawSteps1024 = 8674; // 1024 times that
    int group = std::min(n * DrawSteps1024 / (1024 * GroupSteps), Groups);
    while (group > 0 && before[group][lane] > n)
        --group;
    while (group < Groups && before[group + 1][lane] <= n)
        ++group;
    int seen = before[group][lane];
    for (int t = group * GroupSteps;; ++t)
        if (zusatzAt(lane, t) && seen++ == n)
            return t;
}

int BlockIndex::laneOf(std::uint32_t index) const
{
    // Mostly the lane of the draw looked up before.
    const BlockLane& last = lane_[lastLane_];
    if (index - last.firstDraw < last.swept + last.walked)
        return lastLane_;
    // The last lane that starts at or before the draw and has draws: the
    // lanes' first draws only grow.
    const BlockLane* after = std::upper_bound(lane_ + 1, lane_ + lanes_, index,
                                              [](std::uint32_t i, const BlockLane& l) { return i < l.firstDraw; });
    int j = static_cast<int>(after - lane_) - 1;
    while (j > 0 && lane_[j].swept + lane_[j].walked == 0)
        --j;
    lastLane_ = j;
    return j;
}

DrawKey BlockIndex::keyOf(std::uint32_t index) const
{
    if (index >= draws_)
        return keyAt(lanes_, 0);
    KnownKey& known = knownKeys_[index % std::size(knownKeys_)];
    if (known.index == index)
        return known.key;
    const int j = laneOf(index);
    const BlockLane& l = lane_[j];
    const std::uint32_t k = index - l.firstDraw;
    known.index = index;
    if (k < l.swept)
        known.key =
            keyAt(j, static_cast<std::uint32_t>(nthZusatz(j, zusatzBefore(j, l.firstStep) + static_cast<int>(k))));
    else
        known.key = keyAt(j, Steps + (k - l.swept));
    return known.key;
}

std::uint32_t BlockIndex::indexOf(DrawKey key) const
{
    const int lane = laneOfKey(key);
    const std::uint32_t step = stepOfKey(key);
    const BlockLane& l = lane_[lane];
    if (step < Steps)
        return l.firstDraw
               + static_cast<std::uint32_t>(zusatzBefore(lane, static_cast<int>(step))
                                            - zusatzBefore(lane, l.firstStep));
    return l.firstDraw + l.swept + (step - Steps);
}

std::uint64_t BlockIndex::endOf(std::uint32_t index) const
{
    const DrawKey key = keyOf(index);
    const int lane = laneOfKey(key);
    const std::uint32_t step = stepOfKey(key);
    if (step < Steps)
        return std::uint64_t(lane) * Segment + step + NextDrawAfterZusatz;
    return walked_[lane_[lane].walkedFrom + (step - Steps)].end;
}

std::uint64_t BlockIndex::startOf(std::uint32_t index) const
{
    return index == 0 ? 0 : endOf(index - 1);
}

std::uint32_t BlockIndex::drawsBefore(std::uint32_t first, std::uint32_t count, std::uint64_t limit) const
{
    // The draws' starts grow with their index: the first `fit` draws begin
    // before the limit, the first `over` do not all.
    if (startOf(first + count - 1) < limit)
        return count;
    std::uint32_t fit = 1, over = count;
    while (over - fit > 1) {
        const std::uint32_t middle = fit + (over - fit) / 2;
        (startOf(first + middle - 1) < limit ? fit : over) = middle;
    }
    return fit;
}

bool BlockIndex::walkOn(int lane)
{
    const int before = lane - 1;
    int last = Steps - 1;
    while (last >= 0 && !zusatzAt(before, last))
        --last;
    BlockLane& l = lane_[before];
    l.walkedFrom = static_cast<std::uint32_t>(walked_.size());
    int step = last + NextDrawAfterZusatz - Segment; // in `lane`'s steps
    std::uint64_t state = stateAt(std::uint64_t(lane) * Segment + step);
    while (!startsAt(lane, step)) {
        if (step >= Segment)
            return false; // never met: left to the portable path
        const std::uint64_t position = std::uint64_t(lane) * Segment + step;
        const SingleDraw d = drawFrom(state);
        state = d.after;
        walked_.push_back(WalkedDraw{keyAt(before, Steps + l.walked), position + d.values, d.draw});
        ++l.walked;
        step += static_cast<int>(d.values);
    }
    lane_[lane].firstStep = step;
    return true;
}

bool BlockIndex::join(const Rows& rows, std::uint64_t base)
{
    rows_ = &rows;
    base_ = base;
    for (KnownKey& known : knownKeys_)
        known.index = NoIndex;
    walked_.clear();
    for (int j = 0; j < lanes_; ++j)
        lane_[j] = BlockLane{};

    const std::uint64_t all = lanes_ == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << lanes_) - 1;
    std::uint64_t waiting = all & ~std::uint64_t(1);
    std::uint64_t metInOverlap = 0;
    for (int t = 0; t < Overlap && waiting != 0; ++t) {
        const std::uint64_t starts = t == 0 ? all : t >= NextDrawAfterZusatz ? rows.zusatz[t - NextDrawAfterZusatz] : 0;
        const std::uint64_t met = starts & (rows.zusatz[Segment + t - NextDrawAfterZusatz] << 1) & waiting;
        for (std::uint64_t m = met; m != 0; m &= m - 1)
            lane_[std::countr_zero(m)].firstStep = t;
        waiting &= ~met;
        metInOverlap |= met;
    }
    for (int j = 1; j < lanes_; ++j)
        if ((waiting >> j & 1u) && !walkOn(j))
            return false;

    std::uint32_t first = 0;
    for (int j = 0; j < lanes_; ++j) {
        BlockLane& l = lane_[j];
        l.endStep = j + 1 < lanes_ && (metInOverlap >> (j + 1) & 1u) ? Segment + lane_[j + 1].firstStep : Steps;
        if (l.firstStep > l.endStep)
            return false;
        l.firstDraw = first;
        l.swept = static_cast<std::uint32_t>(zusatzBefore(j, l.endStep) - zusatzBefore(j, l.firstStep));
        first += l.swept + l.walked;
    }
    draws_ = first;
    for (int j = 0; j < lanes_; ++j)
        laneStart_[j] = stateAt(std::uint64_t(j) * Segment);
    return true;
}
