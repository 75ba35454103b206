// The lane sweep in plain C++ (sweep::Kernel; see LaneSweep.h), one lane
// and one value at a time. Far too slow to draw with; tests and probes use
// it.
#include "LaneSweep.h"
#include "LottoRandom.h"

#include <bit>
#include <cstring>

namespace sweep {
namespace {

// Overview. The same task, the same rows and the same stalls and repairs as
// the vector kernels, so that the blocks' joining, marking and repairing run
// on every processor and a vector kernel's rows can be checked against
// these. For each group of GroupSteps steps, every lane takes one value a
// step from its own generator and goes on in its draw; after the group the
// lanes' Zusatzzahlen are added up and the stalled lanes repaired, as the
// vector kernels do after each round.
//
// Layout: the lanes' state in byte rows, lane j at index j, as the vector
// kernels keep it in registers and hand it to repairLanes and recordEvents:
// offset and remaining (LaneState), hits[i] for tip i, and History rows of
// codes (row t % History holds step t). Besides, each lane keeps its
// generator and the codes its draw has taken so far, which a vector kernel
// finds by comparing with its history instead.
//
// Invariants:
//  - A lane whose draw has gone further in than Lookback values takes no
//    more numbers until its repair, as a vector lane stalls: the rows are
//    the vector kernels' to the bit.
//  - After a repair a lane's taken codes are made anew from the history of
//    its draw's values so far.

// A value's code is its number - 1.
int codeOf(int number)
{
    return number - 1;
}

struct Lane {
    LottoRandom random;
    std::uint64_t seen = 0; // the codes its draw took so far
};

template <int Lanes>
Status sweep(const Task& task, Rows& rows)
{
    static_assert(Lanes <= MaxLanes, "a lane is a bit of the rows");
    const int tips = task.tipCount;
    std::uint64_t tipCodes[MaxTips];
    for (int i = 0; i < MaxTips; ++i)
        tipCodes[i] = codesOf(task.tipNumbers[i], codeOf);

    Lane lane[Lanes];
    // The kernels' byte rows, so that repairLanes and recordEvents serve
    // this kernel as they serve the vector ones.
    std::uint8_t offset[Lanes], remaining[Lanes], hits[MaxTips][Lanes] = {};
    std::uint8_t history[History][Lanes];
    std::uint64_t state = task.state;
    for (int j = 0; j < Lanes; ++j, state = LottoRandom::jump(Segment)(state)) {
        lane[j].random.state = state;
        offset[j] = 0;
        remaining[j] = DrawNumbers;
    }
    std::memset(rows.zusatzBefore[0], 0, sizeof rows.zusatzBefore[0]);
    int eventSteps = 0;
    std::uint32_t rowEvents = 0;

    for (int c = 0; c < Steps; c += GroupSteps) {
        if (c % HaltSteps == 0 && task.halt && task.halt->load(std::memory_order_relaxed))
            return Status::Halted;
        std::uint8_t groupCount[Lanes] = {};
        for (int t = c; t < c + GroupSteps; ++t) {
            std::uint64_t zusatz = 0, events = 0, zusatzOnTip[MaxTips] = {};
            for (int j = 0; j < Lanes; ++j) {
                Lane& l = lane[j];
                // A value is always taken (the generator steps on), its
                // number is the value's remainder by 49.
                const int code = l.random.next() % 49;
                const std::uint64_t bit = std::uint64_t(1) << code;
                history[t % History][j] = static_cast<std::uint8_t>(code);
                if (offset[j] == SuperNext) {
                    // The Superzahl: the next value begins a draw.
                    offset[j] = 0;
                    l.seen = 0;
                    continue;
                }
                // A lane whose draw went further in than Lookback stalls
                // until its repair, as the vector kernels' lanes do.
                const bool fresh = offset[j] <= Lookback && (l.seen & bit) == 0;
                ++offset[j];
                if (!fresh)
                    continue;
                l.seen |= bit;
                if (remaining[j] > 0) {
                    --remaining[j];
                    for (int i = 0; i < tips; ++i)
                        hits[i][j] = static_cast<std::uint8_t>(hits[i][j] + ((tipCodes[i] & bit) != 0));
                    continue;
                }
                zusatz |= std::uint64_t(1) << j;
                ++groupCount[j];
                bool event = false;
                for (int i = 0; i < tips; ++i) {
                    event = event || hits[i][j] >= task.threshold;
                    zusatzOnTip[i] |= std::uint64_t((tipCodes[i] & bit) != 0) << j;
                }
                events |= std::uint64_t(event) << j;
                offset[j] = SuperNext;
                remaining[j] = DrawNumbers;
                if (tips == 1 && event)
                    rows.eventHits[rowEvents++] = eventHitsOf(hits[0][j], (tipCodes[0] & bit) != 0);
            }
            rows.zusatz[t] = zusatz;
            if (tips == 1) {
                rows.eventLanes[t] = events;
                rows.eventSteps[eventSteps] = static_cast<std::uint16_t>(t);
                eventSteps += events != 0;
            } else if (events != 0 && !recordEvents(rows, t, events, tips, &hits[0][0], Lanes, zusatzOnTip)) {
                return Status::Overflow;
            }
            for (std::uint64_t z = zusatz; z != 0; z &= z - 1)
                for (int i = 0; i < tips; ++i)
                    hits[i][std::countr_zero(z)] = 0;
        }
        const int g = c / GroupSteps;
        for (int j = 0; j < Lanes; ++j)
            rows.zusatzBefore[g + 1][j] = static_cast<std::uint16_t>(rows.zusatzBefore[g][j] + groupCount[j]);

        const int now = c + GroupSteps;
        std::uint64_t stalled = 0;
        for (int j = 0; j < Lanes; ++j)
            if (offset[j] > Lookback && offset[j] != SuperNext)
                stalled |= std::uint64_t(1) << j;
        if (stalled == 0)
            continue;
        if (!repairLanes(task, tipCodes, rows, &history[0][0], Lanes, now, stalled,
                         LaneBytes{offset, remaining, &hits[0][0], Lanes}))
            return Status::Overflow;
        recountRepaired(rows, stalled, now);
        // What a repaired draw took so far, for the values still to come.
        for (; stalled != 0; stalled &= stalled - 1) {
            const int j = std::countr_zero(stalled);
            lane[j].seen = 0;
            if (offset[j] == SuperNext || offset[j] > Lookback)
                continue;
            for (int t = now - offset[j]; t < now; ++t)
                lane[j].seen |= std::uint64_t(1) << history[t % History][j];
        }
    }
    rows.eventStepCount = eventSteps;
    rows.rowEventCount = rowEvents;
    return Status::Done;
}

} // namespace

Kernel scalarKernel(int lanes)
{
    switch (lanes) {
    case Avx2Lanes: return &sweep<Avx2Lanes>;
    case Avx512Lanes: return &sweep<Avx512Lanes>;
    }
    return nullptr;
}

} // namespace sweep
