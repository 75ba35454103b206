#pragma once
// What the engine's tests compare, without Qt, so that the WebAssembly
// build's check under node (tests/web/engine_check.cpp) compares alike: a
// kernel's rows against another's, and a path's stream against the
// step-by-step reference. Each answers where they differ, empty when they
// agree.
#include "DrawStream.h"
#include "EnginePath.h"
#include "LaneSweep.h"
#include "LottoRandom.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace compare {

inline std::string hex(std::uint64_t v)
{
    char text[17];
    int n = 0;
    do
        text[n++] = "0123456789abcdef"[v % 16];
    while ((v /= 16) != 0);
    std::reverse(text, text + n);
    return std::string(text, std::size_t(n));
}

// A tip's numbers as its bits.
constexpr std::uint64_t numbersOf(std::initializer_list<int> numbers)
{
    std::uint64_t bits = 0;
    for (int n : numbers)
        bits |= std::uint64_t(1) << (n - 1);
    return bits;
}

// Six different numbers from `r`, as a tip's bits.
inline std::uint64_t someTip(LottoRandom& r)
{
    std::uint64_t tip = 0;
    while (std::popcount(tip) < 6)
        tip |= std::uint64_t(1) << (r.next() % 49);
    return tip;
}

// A block's rows with room for its events: every draw one, at most (a draw
// takes eight values or more), and the room for a group's events that a
// kernel asks for before each group.
struct Sweep {
    std::unique_ptr<sweep::Rows> rows = std::make_unique<sweep::Rows>();
    std::vector<sweep::LaneEvent> events =
        std::vector<sweep::LaneEvent>(sweep::Steps * sweep::MaxLanes / (sweep::DrawNumbers + sweep::NextDrawAfterZusatz)
                                      + 2 * sweep::GroupSteps * sweep::MaxLanes);
    sweep::Status status;
    Sweep(sweep::Kernel kernel, const sweep::Task& task)
    {
        rows->events = events.data();
        rows->eventCapacity = static_cast<std::uint32_t>(events.size());
        status = kernel(task, *rows);
    }
};

// Where two sweeps' rows differ, stage by stage.
inline std::string differences(const Sweep& a, const Sweep& b, int lanes, int tips)
{
    using std::to_string;
    const sweep::Rows &x = *a.rows, &y = *b.rows;
    if (a.status != b.status)
        return "status " + to_string(int(a.status)) + " instead of " + to_string(int(b.status));
    for (int t = 0; t < sweep::Steps; ++t)
        if (x.zusatz[t] != y.zusatz[t])
            return "Zusatzzahlen at step " + to_string(t) + ": " + hex(x.zusatz[t]) + " instead of " + hex(y.zusatz[t]);
    for (int g = 0; g <= sweep::Groups; ++g)
        for (int j = 0; j < lanes; ++j)
            if (x.zusatzBefore[g][j] != y.zusatzBefore[g][j])
                return "Zusatzzahlen before group " + to_string(g) + " in lane " + to_string(j);
    if (x.eventCount != y.eventCount)
        return "listed events " + to_string(x.eventCount) + " instead of " + to_string(y.eventCount);
    // Each lane's events in the order of their steps; the lanes' events may
    // interleave otherwise.
    const auto byLane = [](const sweep::Rows& r) {
        std::vector<sweep::LaneEvent> events(r.events, r.events + r.eventCount);
        std::stable_sort(events.begin(), events.end(),
                         [](const sweep::LaneEvent& a, const sweep::LaneEvent& b) { return a.lane < b.lane; });
        return events;
    };
    const std::vector<sweep::LaneEvent> xe = byLane(x), ye = byLane(y);
    for (std::uint32_t e = 0; e < x.eventCount; ++e) {
        const sweep::LaneEvent &p = xe[e], &q = ye[e];
        bool same = p.step == q.step && p.lane == q.lane;
        for (int i = 0; i < tips; ++i)
            same = same && sweep::hitsOf(p, i) == sweep::hitsOf(q, i);
        if (!same)
            return "listed event " + to_string(e) + " at step " + to_string(p.step) + ", lane " + to_string(p.lane);
    }
    if (tips != 1)
        return {};
    if (x.eventStepCount != y.eventStepCount || x.rowEventCount != y.rowEventCount)
        return "events in rows: " + to_string(x.rowEventCount) + " at " + to_string(x.eventStepCount)
               + " steps instead of " + to_string(y.rowEventCount) + " at " + to_string(y.eventStepCount);
    for (int s = 0; s < x.eventStepCount; ++s) {
        const int t = x.eventSteps[s];
        if (t != y.eventSteps[s] || x.eventLanes[t] != y.eventLanes[t])
            return "events in rows at step " + to_string(t);
    }
    for (std::uint32_t e = 0; e < x.rowEventCount; ++e)
        if (x.eventHits[e] != y.eventHits[e])
            return "right numbers of event " + to_string(e) + " in rows";
    return {};
}

inline std::string describe(const StreamResult& r)
{
    using std::to_string;
    return "draws " + to_string(r.draws) + " values " + to_string(r.values) + " halted " + to_string(r.halted)
           + " stopped " + to_string(r.stoppedOnClass) + " last " + hex(r.last.numbers) + "/"
           + to_string(r.last.zusatzZahl) + "/" + to_string(r.last.superZahl) + "/" + to_string(r.last.klasse);
}

// A path and the reference, side by side from the same state with the same tips.
struct SideBySide {
    EnginePath path;
    LottoRandom fast, slow;
    TipTally fastTally[MaxTips] = {};
    TipTally slowTally[MaxTips] = {};
    std::atomic<bool> never{false};

    SideBySide(EnginePath p, std::uint64_t state) : path(p), fast{state}, slow{state} {}

    // One call on both.
    std::string call(const StreamRequest& request)
    {
        const StreamResult a = drawStream(path, fast, request, fastTally, never);
        const StreamResult b = drawStreamStepByStep(slow, request, slowTally, never);
        return differences(a, b, request.tipCount);
    }

    std::string differences(const StreamResult& a, const StreamResult& b, int tipCount) const
    {
        using std::to_string;
        const bool lastDiffers = a.last.numbers != b.last.numbers || a.last.zusatzZahl != b.last.zusatzZahl
                                 || a.last.superZahl != b.last.superZahl || a.last.klasse != b.last.klasse;
        if (a.draws != b.draws || a.values != b.values || a.halted != b.halted || a.stoppedOnClass != b.stoppedOnClass
            || (b.draws > 0 && lastDiffers))
            return describe(a) + " instead of " + describe(b);
        if (fast.state != slow.state)
            return "generator state " + hex(fast.state) + " instead of " + hex(slow.state);
        for (int i = 0; i < tipCount; ++i)
            for (int s = 0; s < StateSlots; ++s)
                if (fastTally[i].perState[s] != slowTally[i].perState[s])
                    return "tip " + to_string(i) + " state " + to_string(s) + ": " + to_string(fastTally[i].perState[s])
                           + " instead of " + to_string(slowTally[i].perState[s]);
        return {};
    }
};

} // namespace compare
