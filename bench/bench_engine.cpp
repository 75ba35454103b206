#include "DrawStream.h"
#include "EnginePath.h"
#include "LottoEngine.h"
#include "TodaysLoop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Every allocation of the process is counted, to show that the engine makes
// none while it draws.
namespace {
std::atomic<std::uint64_t> allocations{0};
}

// Not inlined, or the compiler pairs the malloc it sees with a delete and warns.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr std::int32_t benchTip[8] = {0, 1, 3, 8, 17, 22, 49, 5};
constexpr std::uint32_t benchSeed = 4711;

struct Run {
    LottoEngine engine;
    LottoRandom random;
    Run()
    {
        std::copy(std::begin(benchTip), std::end(benchTip), engine.Tip);
        random.seed(benchSeed);
    }
};

const std::atomic<bool> never{false};

void report(benchmark::State& state, std::uint64_t draws, std::uint64_t allocated)
{
    state.counters["draws/s"] = benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kIsRate);
    state.counters["allocs/draw"] = static_cast<double>(allocated) / static_cast<double>(draws);
}

// The worker's calls: each draws up to the next multiple of 20000 draws or a
// draw of class 1 to 3, whichever comes first.
template <typename Call>
void workerCalls(benchmark::State& state, Call call)
{
    Run run;
    call(run); // a path makes what it keeps per thread on its first call
    const std::uint64_t before = run.engine.Ziehungen;
    const std::uint64_t allocatedBefore = allocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        call(run);
    benchmark::DoNotOptimize(run.engine.Treffer);
    report(state, run.engine.Ziehungen - before, allocations.load(std::memory_order_relaxed) - allocatedBefore);
}

void pathCalls(benchmark::State& state, EnginePath path)
{
    if (!enginePathAvailable(path)) {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    workerCalls(state, [path](Run& run) { run.engine.drawUntilEvent(path, run.random, never); });
}

void todaysCalls(benchmark::State& state)
{
    workerCalls(state, [](Run& run) { todaysDrawUntilEvent(run.engine, run.random, never); });
}

void stepByStepCalls(benchmark::State& state)
{
    workerCalls(state, [](Run& run) { run.engine.drawUntilEventStepByStep(run.random, never); });
}

StreamTip tipOf(std::initializer_list<int> numbers, std::int32_t superZahl)
{
    StreamTip tip{0, superZahl};
    for (const int n : numbers)
        tip.numbers |= std::uint64_t(1) << (n - 1);
    return tip;
}

// What a long stream draws for: the slips whose rates are set against one
// tip's under the classic rules.
enum class Slip {
    OneTip,
    TwelveTips,
    System13,      // a Vollsystem of 13 numbers, 1716 fields
    ThreeRuleSets, // one tip counted for the classic rules and the later ones at once
};

// Long streams: lotto-sim's kind of call, many blocks each.
void longStreams(benchmark::State& state, EnginePath path, Slip slip)
{
    if (!enginePathAvailable(path)) {
        state.SkipWithError("this processor lacks the path");
        return;
    }
    std::vector<StreamTip> tips{
        tipOf({benchTip[1], benchTip[2], benchTip[3], benchTip[4], benchTip[5], benchTip[6]}, benchTip[7])};
    if (slip == Slip::TwelveTips)
        for (int first = 5; first <= 45; first += 4)
            tips.push_back(tipOf({first, first + 1, first + 2, first + 3, (first + 3) % 49 + 1, (first + 4) % 49 + 1},
                                 benchTip[7]));
    if (slip == Slip::System13)
        tips = {tipOf({1, 3, 8, 17, 22, 29, 31, 40, 44, 49, 2, 5, 7}, benchTip[7])};
    StreamRequest request{tips.data(), static_cast<int>(tips.size()), Rules::Classic, std::uint64_t(1) << 24, 0};
    if (slip == Slip::ThreeRuleSets)
        request.alsoCount = countingFor(Rules::Current);
    LottoRandom random;
    random.seed(benchSeed);
    std::vector<TipTally> tallies(tips.size());
    StreamRequest first = request;
    first.maxDraws = 1;
    drawStream(path, random, first, tallies.data(), never);
    std::uint64_t draws = 0;
    const std::uint64_t allocatedBefore = allocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        draws += drawStream(path, random, request, tallies.data(), never).draws;
    benchmark::DoNotOptimize(tallies.data());
    report(state, draws, allocations.load(std::memory_order_relaxed) - allocatedBefore);
}

// Every path and the old loop must count as the step-by-step reference does,
// or the comparison means nothing.
void checkSameCounters()
{
    constexpr std::uint64_t draws = 3'000'000;
    Run reference;
    while (reference.engine.Ziehungen < draws)
        reference.engine.drawUntilEventStepByStep(reference.random, never, draws);
    const auto agrees = [&](const Run& run) {
        return std::equal(std::begin(run.engine.Treffer), std::end(run.engine.Treffer),
                          std::begin(reference.engine.Treffer))
               && run.random.state == reference.random.state;
    };
    for (EnginePath path : enginePaths()) {
        if (!enginePathAvailable(path))
            continue;
        Run run;
        while (run.engine.Ziehungen < draws)
            run.engine.drawUntilEvent(path, run.random, never, draws);
        if (!agrees(run)) {
            std::cerr << "bench_engine: the " << enginePathName(path) << " path and the reference disagree\n";
            std::exit(1);
        }
    }
    Run today;
    while (today.engine.Ziehungen < draws)
        todaysDrawUntilEvent(today.engine, today.random, never, draws);
    if (!agrees(today)) {
        std::cerr << "bench_engine: the old loop and the reference disagree\n";
        std::exit(1);
    }
}

} // namespace

// Each path in the worker's calls and in long streams, the loop they replaced
// and the step-by-step reference, on the same seed and tip; then the rates of
// a slip against one tip's: one thread, the fastest path for this processor.
void registerBenchmarks()
{
    const auto each = [](const std::string& name, auto&& run) {
        benchmark::RegisterBenchmark(name.c_str(), run)->MinTime(1.0);
    };
    for (const EnginePath path : enginePaths())
        each(std::string("pathCalls/") + enginePathName(path), [path](benchmark::State& s) { pathCalls(s, path); });
    each("todaysCalls", todaysCalls);
    each("stepByStepCalls", stepByStepCalls);
    for (const EnginePath path : enginePaths())
        each(std::string("longStreams/") + enginePathName(path),
             [path](benchmark::State& s) { longStreams(s, path, Slip::OneTip); });
    const EnginePath fastest = bestEnginePath(); // the first row this processor takes
    const std::pair<const char*, Slip> slips[] = {
        {"twelve_tips", Slip::TwelveTips}, {"system_13", Slip::System13}, {"three_rule_sets", Slip::ThreeRuleSets}};
    for (const auto& named : slips) {
        const Slip slip = named.second;
        each(std::string("longStreams/") + enginePathName(fastest) + "_" + named.first,
             [fastest, slip](benchmark::State& s) { longStreams(s, fastest, slip); });
    }
}

int main(int argc, char** argv)
{
    checkSameCounters();
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
