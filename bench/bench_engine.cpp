#include "LottoEngine.h"

#include <benchmark/benchmark.h>

#include <atomic>

// Draw, classify and count, one thread: the engine alone.
static void BM_Engine(benchmark::State& state)
{
    LottoEngine engine;
    const std::int32_t tip[8] = {0, 1, 3, 8, 17, 22, 49, 5};
    std::copy(std::begin(tip), std::end(tip), engine.Tip);
    LottoRandom random;
    random.seed(4711);
    const std::atomic<bool> never{false};
    for (auto _ : state) {
        engine.drawUntilEvent(random, never);
    }
    benchmark::DoNotOptimize(engine.Treffer);
    state.counters["draws/s"] = benchmark::Counter(static_cast<double>(engine.Ziehungen), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Engine)->MinTime(1.0);

BENCHMARK_MAIN();
