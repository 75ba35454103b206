#include "DrawBlock.h"

#include "DrawStreamPaths.h"

#include <algorithm>
#include <bit>
#include <cassert>

using namespace sweep;

namespace {

// The draw that begins at generator state `state`, one value at a time.
struct SingleDraw {
    StreamDraw draw;
    std::uint64_t values; // taken by the draw
    std::uint64_t after;  // the generator's state after it
};

SingleDraw drawFrom(std::uint64_t state)
{
    LottoRandom random{state};
    std::uint64_t values = 0;
    const auto next = [&] {
        ++values;
        return random.next();
    };
    SingleDraw d{};
    for (int found = 0; found < 6;) {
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

DrawBlock::DrawBlock(sweep::Kernel kernel, int lanes, sweep::ListEvents listEvents, sweep::Sieve sieve,
                     sweep::CountEvents countEvents)
    : kernel_(kernel), lanes_(lanes), rows_(std::make_unique<Rows>()), events_(static_cast<std::size_t>(lanes) * 64),
      stepJumps_(stepJumps()), listEvents_(listEvents != nullptr ? listEvents : &sweep::listEvents),
      sieve_(sieve != nullptr ? sieve : &sweep::sieve),
      countEvents_(countEvents != nullptr ? countEvents : &sweep::countEvents)
{
    rows_->events = events_.data();
    rows_->eventCapacity = static_cast<std::uint32_t>(events_.size());
    // Room for the draws after the sweep of the worst block now (a lane
    // walks on at most a stretch, of draws of at least eight values); the
    // lists of events, 64 a lane to start with, which one tip's repairs
    // never fill, grow with the first blocks that need more (many tips), and
    // no later call allocates.
    extraEnd_.reserve(static_cast<std::size_t>(lanes) * Steps / 8);
    roomForMarked(events_.size());
}

void DrawBlock::roomForMarked(std::size_t count)
{
    if (count <= marked_.size())
        return;
    marked_.resize(count);
    byLane_.resize(count);
}

DrawBlock::~DrawBlock() = default;

inline std::uint64_t DrawBlock::stateAt(std::uint64_t position) const
{
    return jumps()(base_, position);
}

int DrawBlock::superZahlAfter(int lane, int step) const
{
    return sweep::superZahlAfter(stepJumps_, laneStart_[lane], step);
}

bool DrawBlock::sameRequest(const StreamRequest& request) const
{
    if (request.tipCount != tipCount_ || request.rules != rules_ || countingOf(request) != counting_)
        return false;
    for (int i = 0; i < tipCount_; ++i)
        if (request.tips[i].numbers != tips_[i].numbers || request.tips[i].superZahl != tips_[i].superZahl)
            return false;
    return true;
}

int DrawBlock::zusatzBefore(int lane, int step) const
{
    const int group = step / GroupSteps;
    return rows_->zusatzBefore[group][lane] + zusatzCount(*rows_, lane, group * GroupSteps, step);
}

int DrawBlock::nthZusatz(int lane, int n) const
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

int DrawBlock::laneOf(std::uint32_t index) const
{
    // Mostly the lane of the draw looked up before.
    const Lane& last = lane_[lastLane_];
    if (index - last.first < last.swept + last.extra)
        return lastLane_;
    // The last lane that starts at or before the draw and has draws: the
    // lanes' first draws only grow.
    const Lane* after =
        std::upper_bound(lane_ + 1, lane_ + lanes_, index, [](std::uint32_t i, const Lane& l) { return i < l.first; });
    int j = static_cast<int>(after - lane_) - 1;
    while (j > 0 && lane_[j].swept + lane_[j].extra == 0)
        --j;
    lastLane_ = j;
    return j;
}

std::uint32_t DrawBlock::keyOf(std::uint32_t index) const
{
    if (index >= draws_)
        return keyAt(lanes_, 0);
    // A call looks up the draws around its end, and the next call the same
    // ones around its start.
    KeyOf& known = knownKeys_[index % std::size(knownKeys_)];
    if (known.index == index)
        return known.key;
    const int j = laneOf(index);
    const Lane& l = lane_[j];
    const std::uint32_t k = index - l.first;
    known.index = index;
    if (k < l.swept)
        known.key = keyAt(j, static_cast<std::uint32_t>(nthZusatz(j, zusatzBefore(j, l.from) + static_cast<int>(k))));
    else
        known.key = keyAt(j, Steps + (k - l.swept));
    return known.key;
}

std::uint32_t DrawBlock::indexOf(std::uint32_t key) const
{
    const int lane = laneOfKey(key);
    const std::uint32_t step = stepOfKey(key);
    const Lane& l = lane_[lane];
    if (step < Steps)
        return l.first
               + static_cast<std::uint32_t>(zusatzBefore(lane, static_cast<int>(step)) - zusatzBefore(lane, l.from));
    return l.first + l.swept + (step - Steps);
}

std::uint64_t DrawBlock::endOf(std::uint32_t index) const
{
    const std::uint32_t key = keyOf(index);
    const int lane = laneOfKey(key);
    const std::uint32_t step = stepOfKey(key);
    if (step < Steps)
        return std::uint64_t(lane) * Segment + step + NextDrawAfterZusatz;
    return extraEnd_[lane_[lane].extraFrom + (step - Steps)];
}

std::uint64_t DrawBlock::startOf(std::uint32_t index) const
{
    return index == 0 ? 0 : endOf(index - 1);
}

bool DrawBlock::walkOn(int lane)
{
    const int before = lane - 1;
    int last = Steps - 1;
    while (last >= 0 && !zusatzAt(before, last))
        --last;
    Lane& l = lane_[before];
    l.extraFrom = static_cast<std::uint32_t>(extraEnd_.size());
    int step = last + NextDrawAfterZusatz - Segment; // in `lane`'s steps
    std::uint64_t state = stateAt(std::uint64_t(lane) * Segment + step);
    while (!startsAt(lane, step)) {
        if (step >= Segment)
            return false; // never met: left to the portable path
        const std::uint64_t position = std::uint64_t(lane) * Segment + step;
        const SingleDraw d = drawFrom(state);
        state = d.after;
        Marked m{keyAt(before, Steps + l.extra), 0, 0, {}};
        for (int i = 0; i < tipCount_; ++i) {
            const int state = stateOf(counting_, tips_[i], d.draw);
            if (state == 0)
                continue;
            m.state[i] = static_cast<std::uint8_t>(state);
            m.classes = static_cast<std::uint16_t>(m.classes | classesOf_[i][state]);
            m.tips = static_cast<std::uint16_t>(m.tips | 1u << i);
        }
        if (m.tips != 0) {
            if (markedCount_ == marked_.size())
                roomForMarked(2 * marked_.size() + 64);
            marked_[markedCount_++] = m;
        }
        extraEnd_.push_back(position + d.values);
        ++l.extra;
        step += static_cast<int>(d.values);
    }
    lane_[lane].from = step;
    return true;
}

bool DrawBlock::join()
{
    extraEnd_.clear();
    markedCount_ = 0;
    for (int j = 0; j < lanes_; ++j)
        lane_[j] = Lane{};

    // Lane j's draws are true from the first step where it starts a draw at
    // the very value where lane j - 1, true by then, starts one too.
    const std::uint64_t all = lanes_ == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << lanes_) - 1;
    std::uint64_t waiting = all & ~std::uint64_t(1);
    std::uint64_t metInOverlap = 0;
    for (int t = 0; t < Overlap && waiting != 0; ++t) {
        const std::uint64_t starts = t == 0                     ? all
                                     : t >= NextDrawAfterZusatz ? rows_->zusatz[t - NextDrawAfterZusatz]
                                                                : 0;
        const std::uint64_t met = starts & (rows_->zusatz[Segment + t - NextDrawAfterZusatz] << 1) & waiting;
        for (std::uint64_t m = met; m != 0; m &= m - 1)
            lane_[std::countr_zero(m)].from = t;
        waiting &= ~met;
        metInOverlap |= met;
    }
    for (int j = 1; j < lanes_; ++j)
        if ((waiting >> j & 1u) && !walkOn(j))
            return false;

    std::uint32_t first = 0;
    for (int j = 0; j < lanes_; ++j) {
        Lane& l = lane_[j];
        l.to = j + 1 < lanes_ && (metInOverlap >> (j + 1) & 1u) ? Segment + lane_[j + 1].from : Steps;
        if (l.from > l.to)
            return false;
        l.first = first;
        l.swept = static_cast<std::uint32_t>(zusatzBefore(j, l.to) - zusatzBefore(j, l.from));
        first += l.swept + l.extra;
    }
    draws_ = first;
    return true;
}

void DrawBlock::learnRequest(const StreamRequest& request)
{
    callDraws_ = request.maxDraws;
    callStops_ = request.stopClasses;
    tipCount_ = request.tipCount;
    rules_ = request.rules;
    counting_ = countingOf(request);
    task_.tipCount = request.tipCount;
    task_.threshold = counting_.fewestRight;
    for (int i = 0; i < MaxTips; ++i) {
        tips_[i] = i < request.tipCount ? request.tips[i] : StreamTip{};
        task_.tipNumbers[i] = tips_[i].numbers;
    }
    for (int h = 0; h < 256; ++h)
        for (int superRight = 0; superRight < 2; ++superRight)
            stateOfHits_[superRight][h] =
                static_cast<std::uint8_t>(countedState(counting_, h & 7, (h & ZusatzOnTip) != 0, superRight != 0));
    for (int i = 0; i < tipCount_; ++i)
        for (int state = 0; state < StateSlots; ++state)
            classesOf_[i][state] = classesOfState(rules_, numbersPlayed(tips_[i]), state);
    superFrom_ = 7;
    for (int right = DrawNumbers; right >= counting_.fewestRight; --right)
        for (const std::uint8_t zusatz : {std::uint8_t(0), ZusatzOnTip})
            if (stateOfHits_[0][right | zusatz] != stateOfHits_[1][right | zusatz])
                superFrom_ = right;
    // Below four right the Superzahl would be told for most events, which
    // marking does at once.
    countsUnmarked_ = tipCount_ > 1 && superFrom_ >= 4;
}

inline bool DrawBlock::mark(Marked& m, int lane, int step, const LaneEvent& event, unsigned tips)
{
    // Written in place (a copy would wait for its parts to be stored) and
    // kept when it counts. Only the tips with enough right numbers are
    // looked at: with twelve tips mostly one.
    const Lane& l = lane_[lane];
    m.key = keyAt(lane, static_cast<std::uint32_t>(step));
    unsigned classes = 0;
    int superZahl = -1; // told when some tip needs it
    unsigned told = 0;
    const auto markTip = [&](int i) {
        const std::uint8_t h = hitsOf(event, i);
        int state = stateOfHits_[0][h];
        if (state != stateOfHits_[1][h]) {
            if (superZahl < 0)
                superZahl = superZahlAfter(lane, step);
            state = stateOfHits_[superZahl == tips_[i].superZahl][h];
        }
        m.state[i] = static_cast<std::uint8_t>(state);
        told |= static_cast<unsigned>(state);
        classes |= classesOf_[i][state];
    };
    // The first tip unbranched: every event has one (a slot that is no
    // event writes the last tip's state and is not kept).
    markTip(std::countr_zero(tips | 1u << (MaxTips - 1)));
    for (unsigned t = tips & (tips - 1); t != 0; t &= t - 1)
        markTip(std::countr_zero(t));
    m.classes = static_cast<std::uint16_t>(classes);
    m.tips = static_cast<std::uint16_t>(tips);
    return step >= l.from && step < l.to && tips != 0 && told != 0;
}

void DrawBlock::markEvents()
{
    // Every event is written to the slot after the draws kept so far, kept
    // or not: the slot after the last event must exist.
    assert(marked_.size() > markedCount_ + rows_->eventCount + rows_->rowEventCount);
    if (tipCount_ != 1) {
        // Calls that stop at a class look for it among the marked draws.
        if (countsUnmarked_ && callStops_ == 0 && placeEventsByLane()) {
            unmarked_ = true;
        } else {
            markByLane();
        }
        return;
    }
    // Repairs always list their events.
    for (std::uint32_t e = 0; e < rows_->eventCount; ++e) {
        const LaneEvent& event = rows_->events[e];
        markedCount_ += mark(marked_[markedCount_], event.lane, event.step, event, 1);
    }
    // Under the later rules nearly every event asks for the Superzahl: the
    // events are sieved by it before they are marked. Calls narrower than
    // markedIn reads without sorting find the block's draws by lane, so
    // they are marked into their lanes' places at once.
    const bool byLane = !bigCalls(callDraws_, callStops_);
    if (counting_.superFrom <= counting_.fewestRight)
        byLane ? markRows<true, true>() : markRows<true, false>();
    else
        byLane ? markRows<false, true>() : markRows<false, false>();
}

template <bool TellSuper, bool ByLane>
void DrawBlock::markRows()
{
    // With one tip the sweep leaves its events in rows and lists the steps
    // that have some. They are listed first, then sieved where the Superzahl
    // decides whether most count, and marked one after the other; only draws
    // that count are kept.
    const Rows& rows = *rows_;
    if (rowEvents_.size() < rows.rowEventCount + ListSlack) {
        rowEvents_.resize(rows.rowEventCount + ListSlack);
        sieved_.resize(rows.rowEventCount + ListSlack);
    }
    const std::uint32_t* list = rowEvents_.data();
    std::uint32_t n = listEvents_(rows, rowEvents_.data());
    if (TellSuper) {
        n = sieve_(SieveTask{laneStart_, &stepJumps_, tips_[0].superZahl, counting_.fewestRightAlone}, list, n,
                   sieved_.data());
        list = sieved_.data();
    }
    // By lane, as markByLane does: every listed event has a place in its
    // lane, and the places of those not kept get no draw's key.
    std::uint32_t next[MaxLanes] = {};
    if (ByLane) {
        for (std::uint32_t e = 0; e < n; ++e)
            ++next[listedLane(list[e])];
        placeMarkedByLane(next);
    }
    // The count in a local: the list's words might be anything, as far as
    // the compiler knows, and a member would be stored and loaded again for
    // every draw.
    Marked* const out = ByLane ? byLane_.data() : marked_.data();
    std::size_t count = markedCount_;
    const int superZahl = tips_[0].superZahl;
    for (std::uint32_t e = 0; e < n; ++e) {
        const int j = listedLane(list[e]);
        const int t = listedStep(list[e]);
        const std::uint8_t hits = listedHits(list[e]);
        std::uint8_t state = stateOfHits_[0][hits];
        if (TellSuper)
            state = stateOfHits_[(list[e] & ListedSuperRight) != 0][hits];
        else if (state != stateOfHits_[1][hits]) [[unlikely]]
            state = stateOfHits_[superZahlAfter(j, t) == superZahl][hits];
        Marked& m = out[ByLane ? std::size_t(next[j]) : count];
        m.key = keyAt(j, static_cast<std::uint32_t>(t));
        m.state[0] = state;
        m.classes = classesOf_[0][state];
        m.tips = 1;
        // Kept when true and counted (the sieve and the threshold leave few
        // of state 0), without a branch.
        const unsigned kept = static_cast<unsigned>(state != 0) & static_cast<unsigned>(t >= lane_[j].from)
                              & static_cast<unsigned>(t < lane_[j].to);
        if constexpr (ByLane)
            next[j] += kept;
        else
            count += kept;
    }
    if (ByLane) {
        fillUnkept(next);
        sorted_ = true;
    } else {
        markedCount_ = count;
    }
}

void DrawBlock::markByLane()
{
    // Many tips make many events, which are marked straight into their
    // lane's place instead of sorted afterwards. The places of the events
    // that are not kept are left with no draw's key.
    const Rows& rows = *rows_;
    std::uint32_t next[MaxLanes] = {};
    for (std::uint32_t e = 0; e < rows.eventCount; ++e)
        ++next[rows.events[e].lane];
    placeMarkedByLane(next);
    // The tips with enough right numbers, by a test fixed for the usual
    // counts.
    const auto markAll = [&](auto fewest) {
        const unsigned allTips = (1u << tipCount_) - 1;
        for (std::uint32_t e = 0; e < rows.eventCount; ++e) {
            const LaneEvent& event = rows.events[e];
            const unsigned tips = atLeast(event.right[0], event.right[1], event.right[2], fewest()) & allTips;
            next[event.lane] += mark(byLane_[next[event.lane]], event.lane, event.step, event, tips);
        }
    };
    switch (counting_.fewestRight) {
    case 2: markAll([] { return 2; }); break;
    case 3: markAll([] { return 3; }); break;
    default: markAll([this] { return int(counting_.fewestRight); });
    }
    fillUnkept(next);
    sorted_ = true;
}

bool DrawBlock::placeEventsByLane()
{
    const Rows& rows = *rows_;
    if (!laneEvents_)
        // One more: a lane that overflowed writes its next event past its
        // room before the placement is given up.
        laneEvents_.reset(new LaneEvent[std::size_t(MaxLanes) * LaneEventRoom + 1]);
    if (slowEvents_.size() < rows.eventCount)
        slowEvents_.resize(events_.size());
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

void DrawBlock::fillUnkept(const std::uint32_t (&next)[MaxLanes])
{
    for (int j = 0; j < MaxLanes; ++j)
        for (std::uint32_t e = next[j]; e < laneBegin_[j + 1]; ++e)
            byLane_[e] = Marked{NoKey, 0, 1, {}};
}

void DrawBlock::placeMarkedByLane(std::uint32_t (&room)[MaxLanes])
{
    for (std::size_t e = 0; e < markedCount_; ++e)
        ++room[laneOfKey(marked_[e].key)];
    laneBegin_[0] = 0;
    for (int j = 0; j < MaxLanes; ++j) {
        laneBegin_[j + 1] = laneBegin_[j] + room[j];
        room[j] = laneBegin_[j];
    }
    for (std::size_t e = 0; e < markedCount_; ++e)
        byLane_[room[laneOfKey(marked_[e].key)]++] = marked_[e];
}

void DrawBlock::sortByLane()
{
    std::uint32_t room[MaxLanes] = {};
    placeMarkedByLane(room);
}

std::span<const DrawBlock::Marked> DrawBlock::markedIn(std::uint32_t from, std::uint32_t to, bool wide, bool bigCalls)
{
    // Until the block is sorted, a range of more than half the lanes, or the
    // rest of the block, takes no longer to find among all than to sort them.
    // Narrower ones are found by lane, after one sort of the block; sorted,
    // the draws in range also lie together, so that the serving loop's tests
    // of the range are guessed right, where among all they would be in range
    // at random (the worker's calls of 20000 draws on 32 lanes lost a
    // twentieth to that).
    // Calls of half a block or more leave a narrow range only where they
    // cross into a block, and a block that few calls serve is not worth
    // its sort.
    const int lanes = laneOfKey(to) - laneOfKey(from) + 1;
    if (!sorted_ && (bigCalls || (wide && (2 * lanes > lanes_ || laneOfKey(to) >= lanes_))))
        return {marked_.data(), markedCount_};
    if (!sorted_) {
        sortByLane();
        sorted_ = true;
    }
    const std::uint32_t first = laneBegin_[laneOfKey(from)];
    const std::uint32_t end = laneBegin_[std::min(laneOfKey(to) + 1, MaxLanes)];
    return {byLane_.data() + first, end - first};
}

namespace {

// A tip's counts of a call's marked draws in four sets (see countOneTip),
// added to its tally; the rest of the `take` draws are state 0.
using StateCounts = std::uint32_t[4][StateSlots];
void addCounts(const StateCounts& counts, std::uint32_t take, TipTally& tally)
{
    std::uint64_t counted = 0;
    for (int state = 1; state < StateSlots; ++state) {
        const std::uint64_t n = counts[0][state] + counts[1][state] + counts[2][state] + counts[3][state];
        tally.perState[state] += n;
        counted += n;
    }
    tally.perState[0] += take - counted;
}

} // namespace

void DrawBlock::countOneTip(std::span<const Marked> marked, std::uint32_t from, std::uint32_t to, std::uint32_t take,
                            TipTally& tally)
{
    // Four sets of counters, so that counting one state does not wait for
    // its last count to be stored.
    StateCounts counts[1] = {};
    for (std::size_t e = 0; e < marked.size(); ++e) {
        const Marked& m = marked[e];
        counts[0][e % 4][m.state[0]] += m.key >= from && m.key < to;
    }
    addCounts(counts[0], take, tally);
}

void DrawBlock::countTips(std::span<const Marked> marked, std::uint32_t from, std::uint32_t to, std::uint32_t take,
                          TipTally* tallies)
{
    // Each marked draw's few tips with a state, not every tip of every draw.
    // The draws in range are among others at random, so the test is not
    // branched on, nor the first tip, which every marked draw has. Four sets
    // of counters, as for one tip: mostly the same few are counted.
    StateCounts counts[MaxTips] = {};
    for (std::size_t e = 0; e < marked.size(); ++e) {
        const Marked& m = marked[e];
        const bool in = m.key >= from && m.key < to;
        const int first = std::countr_zero(m.tips);
        counts[first][e % 4][m.state[first]] += in;
        for (unsigned t = m.tips & (m.tips - 1u); t != 0; t &= t - 1) {
            const int i = std::countr_zero(t);
            counts[i][e % 4][m.state[i]] += in;
        }
    }
    for (int i = 0; i < tipCount_; ++i)
        addCounts(counts[i], take, tallies[i]);
}

void DrawBlock::countUnmarked(std::uint32_t from, std::uint32_t to, std::uint32_t take, TipTally* tallies)
{
    // The draws found after the sweep, few, were marked as they were found.
    StateCounts counts[MaxTips] = {};
    const auto count = [&](const Marked& m) {
        for (unsigned t = m.tips; t != 0; t &= t - 1)
            ++counts[std::countr_zero(t)][0][m.state[std::countr_zero(t)]];
    };
    for (std::size_t e = 0; e < markedCount_; ++e)
        if (marked_[e].key >= from && marked_[e].key < to)
            count(marked_[e]);
    // The steps of each lane in range whose draws are true.
    const int first = laneOfKey(from), last = std::min(laneOfKey(to), lanes_ - 1);
    std::uint16_t fromStep[MaxLanes] = {}, toStep[MaxLanes] = {};
    for (int j = first; j <= last; ++j) {
        std::uint32_t b = static_cast<std::uint32_t>(lane_[j].from), e = static_cast<std::uint32_t>(lane_[j].to);
        if (j == first)
            b = std::max(b, std::min(stepOfKey(from), std::uint32_t(Steps)));
        if (j == laneOfKey(to))
            e = std::min(e, stepOfKey(to));
        fromStep[j] = static_cast<std::uint16_t>(b);
        toStep[j] = static_cast<std::uint16_t>(e);
    }
    EventCounts n{};
    const std::uint32_t slow = countEvents_(CountTask{laneEvents_.get(), eventsBegin_, eventsEnd_, fromStep, toStep,
                                                      first, last, counting_.fewestRight, superFrom_, tipCount_},
                                            n, slowEvents_.data());
    const unsigned allTips = (1u << tipCount_) - 1;
    for (std::uint32_t s = 0; s < slow; ++s) {
        const LaneEvent& event = laneEvents_[slowEvents_[s]];
        const unsigned tips = atLeast(event.right[0], event.right[1], event.right[2], counting_.fewestRight) & allTips;
        Marked m;
        mark(m, event.lane, event.step, event, tips);
        count(m);
    }
    for (int i = 0; i < tipCount_; ++i) {
        for (int right = counting_.fewestRight; right < superFrom_; ++right)
            for (int zusatz = 0; zusatz < 2; ++zusatz)
                counts[i][0][stateOfHits_[0][right | (zusatz != 0 ? ZusatzOnTip : 0)]] +=
                    static_cast<std::uint32_t>(n.n[i][right][zusatz]);
        addCounts(counts[i], take, tallies[i]);
    }
}

bool DrawBlock::stopClassesMet(std::uint32_t stopClasses)
{
    if (!classesKnown_) {
        // The block's marked draws, wherever they are.
        const std::span<const Marked> all = sorted_ ? std::span<const Marked>(byLane_.data(), laneBegin_[MaxLanes])
                                                    : std::span<const Marked>(marked_.data(), markedCount_);
        classes_ = 0;
        for (const Marked& m : all)
            classes_ |= m.classes;
        classesKnown_ = true;
    }
    return (classes_ & stopClasses) != 0;
}

std::uint32_t DrawBlock::drawsBefore(std::uint64_t limit, std::uint32_t take) const
{
    // The draw at the cursor begins before `limit`; the draws' starts grow
    // with their index.
    std::uint32_t most = 1, least = take;
    if (startOf(cursor_ + take - 1) < limit)
        return take;
    while (least - most > 1) {
        const std::uint32_t middle = most + (least - most) / 2;
        (startOf(cursor_ + middle - 1) < limit ? most : least) = middle;
    }
    return most;
}

DrawBlock::Built DrawBlock::build(std::uint64_t state, const std::atomic<bool>& halt)
{
    valid_ = false;
    base_ = state;
    task_.state = state;
    task_.halt = &halt;
    Status status;
    for (;;) {
        rows_->eventCount = 0;
        status = kernel_(task_, *rows_);
        if (status != Status::Overflow || rows_->eventCount < rows_->eventCapacity)
            break;
        // More events than ever before: once more with room for them.
        events_.resize(4 * events_.size());
        rows_->events = events_.data();
        rows_->eventCapacity = static_cast<std::uint32_t>(events_.size());
    }
    if (status == Status::Halted)
        return Built::Halted;
    if (status != Status::Done)
        return Built::Failed;

    for (KeyOf& known : knownKeys_)
        known.index = NoIndex;
    if (!join())
        return Built::Failed;
    for (int j = 0; j < lanes_; ++j)
        laneStart_[j] = stateAt(std::uint64_t(j) * Segment);
    // One slot more than the events: marking writes a draw in place before
    // it knows whether to keep it (see markEvents).
    roomForMarked(markedCount_ + rows_->eventCount + rows_->rowEventCount + 1);
    sorted_ = false;
    classesKnown_ = false;
    unmarked_ = false;
    markEvents();
    valid_ = true;
    cursor_ = 0;
    cursorState_ = state;
    return Built::Ready;
}

StreamResult DrawBlock::draw(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                             const std::atomic<bool>& halt)
{
    StreamResult result;
    // Where the last draw served from a block began: it is drawn once more
    // for its fields at the end, after any later block has replaced this one.
    bool lastInBlock = false;
    std::uint64_t lastStart = 0;
    while (result.draws < request.maxDraws && result.values < request.maxValues) {
        if (halt.load(std::memory_order_relaxed)) {
            result.halted = true;
            break;
        }
        const std::uint64_t wanted = request.maxDraws - result.draws;
        if (!(valid_ && cursor_ < draws_ && random.state == cursorState_ && sameRequest(request))) {
            learnRequest(request);
            const Built built = build(random.state, halt);
            if (built == Built::Halted) {
                result.halted = true;
                break;
            }
            if (built == Built::Failed) {
                StreamRequest part = request;
                part.maxDraws = std::min<std::uint64_t>(wanted, HaltInterval);
                part.maxValues = request.maxValues - result.values;
                const StreamResult r = drawStreamPortable(random, part, tallies, halt);
                result.draws += r.draws;
                result.values += r.values;
                if (r.draws > 0) {
                    result.last = r.last;
                    lastInBlock = false;
                }
                result.halted = r.halted;
                result.stoppedOnClass = r.stoppedOnClass;
                if (r.halted || r.stoppedOnClass)
                    break;
                continue;
            }
        }

        // A take scans the block's marked draws (markedIn), so a long call
        // takes a whole block at once: a draw is eight values or more.
        static_assert(std::uint64_t(MaxLanes) * Segment / (DrawNumbers + NextDrawAfterZusatz) <= HaltInterval);
        std::uint32_t take = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            {wanted, static_cast<std::uint64_t>(draws_ - cursor_), static_cast<std::uint64_t>(HaltInterval)}));
        const std::uint64_t begin = startOf(cursor_);
        // A take may end before its draws for want of values only with
        // fewer left than a block's values, twice over.
        if (request.maxValues - result.values < std::uint64_t(Segment) * std::uint64_t(lanes_) * 2)
            take = drawsBefore(begin + (request.maxValues - result.values), take);
        const std::uint32_t from = keyOf(cursor_);
        std::uint32_t to = keyOf(cursor_ + take);
        if (unmarked_ && request.stopClasses != 0) {
            markByLane();
            unmarked_ = false;
        }
        const std::span<const Marked> marked =
            unmarked_ ? std::span<const Marked>()
                      : markedIn(from, to, take >= draws_ / 4, bigCalls(request.maxDraws, request.stopClasses));
        // Within a lane the draws are marked in no order: the first that
        // stops is the least key with a stop class.
        bool stop = false;
        if (request.stopClasses != 0 && stopClassesMet(request.stopClasses)) {
            std::uint32_t first = to;
            for (const Marked& m : marked)
                if (m.key >= from && m.key < first && (m.classes & request.stopClasses) != 0)
                    first = m.key;
            if (first != to) {
                stop = true;
                to = first + 1;
                take = indexOf(first) - cursor_ + 1;
            }
        }
        if (unmarked_)
            countUnmarked(from, to, take, tallies);
        else if (tipCount_ == 1)
            countOneTip(marked, from, to, take, tallies[0]);
        else
            countTips(marked, from, to, take, tallies);
        cursor_ += take;
        result.draws += take;
        lastInBlock = true;
        lastStart = stateAt(startOf(cursor_ - 1));
        const std::uint64_t end = endOf(cursor_ - 1);
        result.values += end - begin;
        cursorState_ = stateAt(end);
        random.state = cursorState_;
        if (stop) {
            result.stoppedOnClass = true;
            break;
        }
    }
    if (lastInBlock) {
        const SingleDraw d = drawFrom(lastStart);
        result.last = d.draw;
        result.last.klasse = bestClass(classesOf_[0][stateOf(counting_, tips_[0], d.draw)]);
    }
    return result;
}
