#include "LottoEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iostream>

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
    for (auto _ : state)
        (run.engine.*loop)(run.random, never, UINT64_MAX);
    benchmark::DoNotOptimize(run.engine.Treffer);
    state.counters["draws/s"] = benchmark::Counter(static_cast<double>(run.engine.Ziehungen),
                                                   benchmark::Counter::kIsRate);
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
        std::cerr << "bench_engine: the fast engine and the reference disagree\n";
        std::exit(1);
    }
}

} // namespace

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
