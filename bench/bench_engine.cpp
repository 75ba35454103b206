#include "LottoEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <new>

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

using Loop = LottoEngine::Event (LottoEngine::*)(LottoRandom&, const std::atomic<bool>&, std::uint64_t);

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

// Draw, classify and count on one thread, ignoring the worker's events.
void drawLoop(benchmark::State& state, Loop loop)
{
    Run run;
    std::uint64_t allocated = 0;
    for (auto _ : state) {
        const std::uint64_t before = allocations.load(std::memory_order_relaxed);
        (run.engine.*loop)(run.random, never, UINT64_MAX);
        allocated += allocations.load(std::memory_order_relaxed) - before;
    }
    benchmark::DoNotOptimize(run.engine.Treffer);
    const auto draws = static_cast<double>(run.engine.Ziehungen);
    state.counters["draws/s"] = benchmark::Counter(draws, benchmark::Counter::kIsRate);
    state.counters["allocs/draw"] = static_cast<double>(allocated) / draws;
}

// Both loops over the same stream must agree, or the comparison means nothing.
void checkSameCounters()
{
    constexpr std::uint64_t draws = 3'000'000;
    Run fast, reference;
    while (fast.engine.Ziehungen < draws)
        fast.engine.drawUntilEvent(fast.random, never, draws);
    while (reference.engine.Ziehungen < draws)
        reference.engine.drawUntilEventStepByStep(reference.random, never, draws);
    if (!std::equal(std::begin(fast.engine.Treffer), std::end(fast.engine.Treffer),
                    std::begin(reference.engine.Treffer))
        || fast.random.state != reference.random.state) {
        std::cerr << "bench_engine: the fast engine and the step-by-step reference disagree\n";
        std::exit(1);
    }
}

} // namespace

// The engine against the straightforward loop of the same algorithm, one
// value and one flag at a time, on the same seed and tip.
BENCHMARK_CAPTURE(drawLoop, Engine, &LottoEngine::drawUntilEvent)->MinTime(1.0);
BENCHMARK_CAPTURE(drawLoop, StepByStep, &LottoEngine::drawUntilEventStepByStep)->MinTime(1.0);

int main(int argc, char** argv)
{
    checkSameCounters();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
