#include "DrawBlock.h"

#include "DrawStreamPaths.h"

#include <algorithm>
#include <bit>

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
// + lo from two tables.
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

int countLane(const std::uint64_t* rows, int from, int to, int lane)
{
    int n = 0;
    for (int t = from; t < to; ++t)
        n += static_cast<int>(rows[t] >> lane & 1u);
    return n;
}

} // namespace

DrawBlock::DrawBlock(sweep::Kernel kernel, int lanes)
    : kernel_(kernel), lanes_(lanes), rows_(std::make_unique<Rows>()),
      events_(static_cast<std::size_t>(lanes) * (Steps / 8 + 1)),
      groupsBefore_(static_cast<std::size_t>(lanes) * (Groups + 1))
{
    rows_->events = events_.data();
    rows_->eventCapacity = static_cast<std::uint32_t>(events_.size());
    // Room for the worst block now, so that no call allocates later.
    marked_.reserve(events_.size() + static_cast<std::size_t>(lanes) * Steps / 8);
    sorted_.reserve(marked_.capacity());
    extraEnd_.reserve(static_cast<std::size_t>(lanes) * Steps / 8);
}

DrawBlock::~DrawBlock() = default;

std::uint64_t DrawBlock::stateAt(std::uint64_t position) const
{
    return jumps()(base_, position);
}

bool DrawBlock::sameRequest(const StreamRequest& request) const
{
    if (request.tipCount != tipCount_ || request.rules != rules_)
        return false;
    for (int i = 0; i < tipCount_; ++i)
        if (request.tips[i].numbers != tips_[i].numbers || request.tips[i].superZahl != tips_[i].superZahl)
            return false;
    return true;
}

int DrawBlock::zusatzBefore(int lane, int step) const
{
    const int group = step / GroupSteps;
    return groupsBefore_[static_cast<std::size_t>(lane) * (Groups + 1) + group]
           + countLane(rows_->zusatz, group * GroupSteps, step, lane);
}

int DrawBlock::nthZusatz(int lane, int n) const
{
    const std::uint16_t* before = &groupsBefore_[static_cast<std::size_t>(lane) * (Groups + 1)];
    const int group = static_cast<int>(std::upper_bound(before, before + Groups + 1, n) - before) - 1;
    int seen = before[group];
    for (int t = group * GroupSteps;; ++t)
        if (zusatzAt(lane, t) && seen++ == n)
            return t;
}

int DrawBlock::laneOf(std::uint32_t index) const
{
    int j = lanes_ - 1;
    while (j > 0 && (lane_[j].first > index || lane_[j].swept + lane_[j].extra == 0))
        --j;
    return j;
}

DrawBlock::Key DrawBlock::keyOf(std::uint32_t index) const
{
    if (index >= draws_)
        return Key{lanes_, 0};
    const int j = laneOf(index);
    const Lane& l = lane_[j];
    const std::uint32_t k = index - l.first;
    if (k < l.swept)
        return Key{j, static_cast<std::uint32_t>(nthZusatz(j, zusatzBefore(j, l.from) + static_cast<int>(k)))};
    return Key{j, Steps + (k - l.swept)};
}

std::uint64_t DrawBlock::endOf(std::uint32_t index) const
{
    const Key key = keyOf(index);
    if (key.step < Steps)
        return std::uint64_t(key.lane) * Segment + key.step + 2;
    return extraEnd_[lane_[key.lane].extraFrom + (key.step - Steps)];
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
    int step = last + 2 - Segment; // in `lane`'s steps
    std::uint64_t state = stateAt(std::uint64_t(lane) * Segment + step);
    while (!startsAt(lane, step)) {
        if (step >= Segment)
            return false; // never met: left to the portable path
        const std::uint64_t position = std::uint64_t(lane) * Segment + step;
        const SingleDraw d = drawFrom(state);
        state = d.after;
        Marked m{Steps + l.extra, static_cast<std::uint8_t>(before), {}};
        bool any = false;
        for (int i = 0; i < tipCount_; ++i) {
            m.klasse[i] = static_cast<std::uint8_t>(classify(rules_, tips_[i], d.draw));
            any = any || m.klasse[i] != 0;
        }
        if (any)
            marked_.push_back(m);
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
    marked_.clear();
    for (int j = 0; j < lanes_; ++j)
        lane_[j] = Lane{};

    // Lane j's draws are true from the first step where it starts a draw at
    // the very value where lane j - 1, true by then, starts one too.
    const std::uint64_t all = lanes_ == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << lanes_) - 1;
    std::uint64_t waiting = all & ~std::uint64_t(1);
    std::uint64_t metInOverlap = 0;
    for (int t = 0; t < Overlap && waiting != 0; ++t) {
        const std::uint64_t starts = t == 0 ? all : t >= 2 ? rows_->zusatz[t - 2] : 0;
        const std::uint64_t met = starts & (rows_->zusatz[Segment + t - 2] << 1) & waiting;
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

// The class of a draw by the classic rules from its right numbers and
// whether the Zusatzzahl is on the tip (LaneEvent::hits); NeedsSuper for six
// right, whose class depends on the Superzahl.
constexpr std::uint8_t NeedsSuper = 0xFF;
struct ClassicTable {
    std::uint8_t klasse[256] = {};
    constexpr ClassicTable()
    {
        for (int right = 3; right <= 5; ++right) {
            klasse[right] = static_cast<std::uint8_t>(2 * (6 - right) + 2);
            klasse[right | ZusatzOnTip] = static_cast<std::uint8_t>(2 * (6 - right) + 1);
        }
        klasse[6] = klasse[6 | ZusatzOnTip] = NeedsSuper;
    }
};
constexpr ClassicTable classicTable;

void DrawBlock::classifyMarked()
{
    // The sweep found its events step by step; the sequence wants them lane
    // by lane, and within a lane step by step, then the draws after the sweep.
    std::uint32_t perLane[MaxLanes + 1] = {};
    for (const Marked& m : marked_)
        ++perLane[m.lane + 1];
    const std::size_t extras = marked_.size();
    marked_.resize(extras + rows_->eventCount);
    std::size_t count = extras;
    for (std::uint32_t e = 0; e < rows_->eventCount; ++e) {
        const LaneEvent& event = rows_->events[e];
        const Lane& l = lane_[event.lane];
        if (event.step < l.from || event.step >= l.to)
            continue;
        Marked& m = marked_[count];
        m.step = event.step;
        m.lane = event.lane;
        unsigned any = 0;
        for (int i = 0; i < tipCount_; ++i) {
            int k = rules_ == Rules::Classic ? classicTable.klasse[event.hits[i]] : NeedsSuper;
            if (k == NeedsSuper) [[unlikely]] {
                const int right = event.hits[i] & ~ZusatzOnTip;
                const int superZahl =
                    LottoRandom::valueOf(stateAt(std::uint64_t(event.lane) * Segment + event.step + 2)) % 10;
                const bool superZahlRight = superZahl == tips_[i].superZahl;
                if (rules_ == Rules::Classic)
                    k = superZahlRight ? 1 : 2;
                else
                    k = right < 2    ? 0
                        : right == 2 ? (superZahlRight ? 9 : 0)
                                     : 2 * (6 - right) + (superZahlRight ? 1 : 2);
            }
            m.klasse[i] = static_cast<std::uint8_t>(k);
            any |= static_cast<unsigned>(k);
        }
        perLane[m.lane + 1] += any != 0;
        count += any != 0;
    }
    marked_.resize(count);
    // Counting sort by lane; the sweep's events before the draws after it.
    for (int j = 0; j < MaxLanes; ++j)
        perLane[j + 1] += perLane[j];
    sorted_.resize(marked_.size());
    for (std::size_t e = extras; e < marked_.size(); ++e)
        sorted_[perLane[marked_[e].lane]++] = marked_[e];
    for (std::size_t e = 0; e < extras; ++e)
        sorted_[perLane[marked_[e].lane]++] = marked_[e];
    marked_.swap(sorted_);
    // Repairs find a lane's events late; only they are out of step order.
    for (std::size_t e = 1; e < marked_.size(); ++e)
        for (std::size_t f = e;
             f > 0 && Key{marked_[f].lane, marked_[f].step} < Key{marked_[f - 1].lane, marked_[f - 1].step}; --f)
            std::swap(marked_[f], marked_[f - 1]);
}

DrawBlock::Built DrawBlock::build(std::uint64_t state, const std::atomic<bool>& halt)
{
    valid_ = false;
    base_ = state;
    task_.state = state;
    task_.halt = &halt;
    rows_->eventCount = 0;
    std::fill(std::begin(rows_->repaired), std::end(rows_->repaired), 0);
    const Status status = kernel_(task_, *rows_);
    if (status == Status::Halted)
        return Built::Halted;
    if (status != Status::Done)
        return Built::Failed;

    for (int g = 0; g < Groups; ++g)
        for (std::uint64_t m = rows_->repaired[g]; m != 0; m &= m - 1) {
            const int j = std::countr_zero(m);
            rows_->groupCount[g][j] =
                static_cast<std::uint8_t>(countLane(rows_->zusatz, g * GroupSteps, (g + 1) * GroupSteps, j));
        }
    for (int j = 0; j < lanes_; ++j) {
        std::uint16_t* before = &groupsBefore_[static_cast<std::size_t>(j) * (Groups + 1)];
        before[0] = 0;
        for (int g = 0; g < Groups; ++g)
            before[g + 1] = static_cast<std::uint16_t>(before[g] + rows_->groupCount[g][j]);
    }
    if (!join())
        return Built::Failed;
    classifyMarked();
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
    while (result.draws < request.maxDraws) {
        if (halt.load(std::memory_order_relaxed)) {
            result.halted = true;
            break;
        }
        const std::uint64_t wanted = request.maxDraws - result.draws;
        if (!(valid_ && cursor_ < draws_ && random.state == cursorState_ && sameRequest(request))) {
            tipCount_ = request.tipCount;
            rules_ = request.rules;
            task_.tipCount = request.tipCount;
            task_.threshold = request.rules == Rules::Classic ? 3 : 2;
            for (int i = 0; i < MaxTips; ++i) {
                tips_[i] = i < request.tipCount ? request.tips[i] : StreamTip{};
                task_.tipNumbers[i] = tips_[i].numbers;
            }
            const Built built = build(random.state, halt);
            if (built == Built::Halted) {
                result.halted = true;
                break;
            }
            if (built == Built::Failed) {
                StreamRequest part = request;
                part.maxDraws = std::min<std::uint64_t>(wanted, HaltInterval);
                const StreamResult r = drawStreamPortable(random, part, tallies, halt);
                result.draws += r.draws;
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

        std::uint32_t take = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            {wanted, static_cast<std::uint64_t>(draws_ - cursor_), static_cast<std::uint64_t>(HaltInterval)}));
        const Key from = keyOf(cursor_);
        Key to = keyOf(cursor_ + take);
        const auto keyOfMarked = [](const Marked& m) { return Key{m.lane, m.step}; };
        const auto begin = std::lower_bound(marked_.begin(), marked_.end(), from,
                                            [&](const Marked& m, const Key& k) { return keyOfMarked(m) < k; });
        auto end = begin;
        bool stop = false;
        for (; end != marked_.end() && keyOfMarked(*end) < to; ++end) {
            for (int i = 0; i < tipCount_; ++i)
                stop = stop || (request.stopClasses >> end->klasse[i] & 1u) != 0;
            if (stop) {
                const Lane& l = lane_[end->lane];
                const std::uint32_t index =
                    end->step < Steps
                        ? l.first
                              + static_cast<std::uint32_t>(zusatzBefore(end->lane, static_cast<int>(end->step))
                                                           - zusatzBefore(end->lane, l.from))
                        : l.first + l.swept + (end->step - Steps);
                take = index - cursor_ + 1;
                ++end;
                break;
            }
        }
        for (int i = 0; i < tipCount_; ++i) {
            std::uint64_t counted = 0;
            for (auto m = begin; m != end; ++m)
                if (m->klasse[i] != 0) {
                    ++tallies[i].perClass[m->klasse[i]];
                    ++counted;
                }
            tallies[i].perClass[0] += take - counted;
        }
        cursor_ += take;
        result.draws += take;
        lastInBlock = true;
        lastStart = stateAt(startOf(cursor_ - 1));
        cursorState_ = stateAt(endOf(cursor_ - 1));
        random.state = cursorState_;
        if (stop) {
            result.stoppedOnClass = true;
            break;
        }
    }
    if (lastInBlock) {
        const SingleDraw d = drawFrom(lastStart);
        result.last = d.draw;
        result.last.klasse = classify(rules_, tips_[0], d.draw);
    }
    return result;
}
