// What every kernel shares, in plain C++ (see LaneSweep.h): the repair of
// a stalled lane and the new tags after it, the counts of Zusatzzahlen,
// the recording of many tips' events, and the plain twins of the vector
// paths' listing, sieving and counting of events, which tests compare them
// with.
#include "LaneSweep.h"

#include <algorithm>
#include <bit>

namespace sweep {

std::uint64_t codesOf(std::uint64_t numbers, CodeOf code)
{
    std::uint64_t codes = 0;
    for (int n = 1; n <= 49; ++n)
        if (numbers >> (n - 1) & 1u)
            codes |= std::uint64_t(1) << code(n);
    return codes;
}

bool repairLane(const Task& task, const std::uint64_t* tipCodes, Rows& rows, const std::uint8_t* history, int rowBytes,
                int lane, int now, LaneState& state)
{
    int start = now - state.offset;
    if (now - start > History)
        return false;
    const std::uint64_t laneBit = std::uint64_t(1) << lane;
    std::uint64_t seen = 0;
    int remaining = DrawNumbers;
    std::uint8_t hits[MaxTips] = {};
    bool superNext = false;
    for (int t = start; t < now; ++t) {
        if (superNext) {
            superNext = false;
            start = t + 1;
            seen = 0;
            remaining = DrawNumbers;
            for (std::uint8_t& h : hits)
                h = 0;
            continue;
        }
        const std::uint64_t code = std::uint64_t(1) << (history[(t % History) * rowBytes + lane] & CodeBits);
        if (seen & code)
            continue;
        seen |= code;
        if (remaining > 0) {
            --remaining;
            for (int i = 0; i < task.tipCount; ++i)
                hits[i] += (tipCodes[i] & code) != 0;
            continue;
        }
        rows.zusatz[t] |= laneBit;
        bool event = false;
        for (int i = 0; i < task.tipCount; ++i)
            event = event || hits[i] >= task.threshold;
        if (event) {
            if (rows.eventCount == rows.eventCapacity)
                return false;
            LaneEvent& e = rows.events[rows.eventCount++];
            e = LaneEvent{static_cast<std::uint16_t>(t), static_cast<std::uint8_t>(lane), 0, {}, 0};
            for (int i = 0; i < task.tipCount; ++i)
                setHits(e, i, static_cast<std::uint8_t>(hits[i] | ((tipCodes[i] & code) ? ZusatzOnTip : 0)));
        }
        superNext = true;
    }
    if (superNext) {
        state.offset = SuperNext;
        state.remaining = DrawNumbers;
        for (std::uint8_t& h : state.hits)
            h = 0;
    } else {
        state.offset = static_cast<std::uint8_t>(now - start);
        state.remaining = static_cast<std::uint8_t>(remaining);
        for (int i = 0; i < MaxTips; ++i)
            state.hits[i] = hits[i];
    }
    return true;
}

bool repairLanes(const Task& task, const std::uint64_t* tipCodes, Rows& rows, const std::uint8_t* history, int rowBytes,
                 int now, std::uint64_t stalled, const LaneBytes& lanes)
{
    for (; stalled != 0; stalled &= stalled - 1) {
        const int j = std::countr_zero(stalled);
        LaneState s{lanes.offset[j], lanes.remaining[j], {}};
        for (int i = 0; i < task.tipCount; ++i)
            s.hits[i] = lanes.hits[i * lanes.stride + j];
        if (!repairLane(task, tipCodes, rows, history, rowBytes, j, now, s))
            return false;
        lanes.offset[j] = s.offset;
        lanes.remaining[j] = s.remaining;
        for (int i = 0; i < task.tipCount; ++i)
            lanes.hits[i * lanes.stride + j] = s.hits[i];
    }
    return true;
}

std::uint64_t retag(std::uint64_t repaired, const std::uint8_t* offsets, std::uint8_t* tags, std::uint8_t* history,
                    int rowBytes, int now)
{
    std::uint64_t superNext = 0;
    for (; repaired != 0; repaired &= repaired - 1) {
        const int j = std::countr_zero(repaired);
        if (offsets[j] == SuperNext) {
            superNext |= std::uint64_t(1) << j;
            continue;
        }
        tags[j] = static_cast<std::uint8_t>(tags[j] + TagStep);
        for (int t = now - std::min<int>(offsets[j], Lookback); t < now; ++t)
            for (int copy = 0; copy < 2; ++copy) {
                std::uint8_t& b = history[(copy * History + t % History) * rowBytes + j];
                b = static_cast<std::uint8_t>((b & CodeBits) | tags[j]);
            }
    }
    return superNext;
}

int zusatzCount(const Rows& rows, int lane, int from, int to)
{
    int n = 0;
    for (int t = from; t < to; ++t)
        n += static_cast<int>(rows.zusatz[t] >> lane & 1u);
    return n;
}

void recountRepaired(Rows& rows, std::uint64_t lanes, int now)
{
    const int from = std::max(0, now - History) / GroupSteps;
    for (; lanes != 0; lanes &= lanes - 1) {
        const int j = std::countr_zero(lanes);
        for (int g = from; g < now / GroupSteps; ++g)
            rows.zusatzBefore[g + 1][j] = static_cast<std::uint16_t>(
                rows.zusatzBefore[g][j] + zusatzCount(rows, j, g * GroupSteps, (g + 1) * GroupSteps));
    }
}

bool recordEvents(Rows& rows, int step, std::uint64_t lanes, int tips, const std::uint8_t* hits, int stride,
                  const std::uint64_t* zusatzOnTip)
{
    for (; lanes != 0; lanes &= lanes - 1) {
        if (rows.eventCount == rows.eventCapacity)
            return false;
        const int j = std::countr_zero(lanes);
        LaneEvent& e = rows.events[rows.eventCount++];
        e = LaneEvent{static_cast<std::uint16_t>(step), static_cast<std::uint8_t>(j), 0, {}, 0};
        for (int i = 0; i < tips; ++i)
            setHits(e, i,
                    static_cast<std::uint8_t>(hits[i * stride + j] | ((zusatzOnTip[i] >> j & 1u) ? ZusatzOnTip : 0)));
    }
    return true;
}

std::uint32_t listEvents(const Rows& rows, std::uint32_t* listed)
{
    // Mostly one event a step, now and then two, hardly ever more than four:
    // four are listed without a branch to guess, and a word past the step's
    // events is written over by the next one.
    constexpr int Unbranched = 4;
    static_assert(Unbranched <= ListSlack);
    std::uint32_t n = 0;
    for (int s = 0; s < rows.eventStepCount; ++s) {
        const int t = rows.eventSteps[s];
        std::uint64_t lanes = rows.eventLanes[t];
        // The n-th event's word, whose lane is the lowest of `left`.
        const auto word = [&](std::uint64_t left) { return listedWord(t, std::countr_zero(left), rows.eventHits[n]); };
        for (int k = 0; k < Unbranched; ++k, lanes &= lanes - 1) {
            listed[n] = word(lanes | std::uint64_t(1) << 63);
            n += lanes != 0;
        }
        for (; lanes != 0; lanes &= lanes - 1) {
            [[unlikely]] listed[n] = word(lanes);
            ++n;
        }
    }
    return n;
}

StepJumps::StepJumps()
{
    // Each one step past the one before.
    const LottoRandom::Jump step = LottoRandom::jump(1);
    LottoRandom::Jump to;
    for (int t = 0; t < Count + Pad; ++t) {
        mul[t] = to.mul;
        add[t] = to.add;
        to = {to.mul * step.mul, to.add * step.mul + step.add};
    }
}

const StepJumps& stepJumps()
{
    static const StepJumps table;
    return table;
}

std::uint32_t sieve(const SieveTask& task, const std::uint32_t* listed, std::uint32_t count, std::uint32_t* kept)
{
    std::uint32_t n = 0;
    for (std::uint32_t e = 0; e < count; ++e) {
        const std::uint32_t word = listed[e];
        const bool superRight =
            superZahlAfter(*task.jumps, task.laneStart[listedLane(word)], listedStep(word)) == task.superZahl;
        kept[n] = word | (superRight ? ListedSuperRight : 0);
        n += superRight || listedHits(word) % 8 >= task.alone;
    }
    return n;
}

std::uint32_t countEvents(const CountTask& task, EventCounts& counts, std::uint32_t* slow)
{
    const unsigned tips = (1u << task.tipCount) - 1;
    std::uint32_t slowCount = 0;
    for (int j = task.firstLane; j <= task.lastLane; ++j)
        for (std::uint32_t e = task.begin[j]; e < task.end[j]; ++e) {
            const LaneEvent& event = task.events[e];
            if (event.step < task.from[j] || event.step >= task.to[j])
                continue;
            const unsigned r0 = event.right[0], r1 = event.right[1], r2 = event.right[2];
            if ((atLeast(r0, r1, r2, task.slowFrom) & tips) != 0) {
                slow[slowCount++] = e;
                continue;
            }
            for (unsigned t = atLeast(r0, r1, r2, task.fewest) & tips; t != 0; t &= t - 1) {
                const int i = std::countr_zero(t);
                const std::uint8_t hits = hitsOf(event, i);
                ++counts.n[i][hits & 7][(hits & ZusatzOnTip) != 0];
            }
        }
    return slowCount;
}

} // namespace sweep
