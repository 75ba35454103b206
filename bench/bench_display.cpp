#include "AnzeigeTexte.h"

#include <benchmark/benchmark.h>

namespace {

const NumberSeparators German{u'.', u',', true};

// A run some minutes in: a billion draws, every class but the jackpot hit.
LottoEngine midRun()
{
    LottoEngine e;
    for (int n : {4, 11, 21, 31, 39, 45})
        e.Gezogen[n] = 1;
    e.ZusatzZahl = 8;
    e.SuperZahl = 6;
    e.Ziehungen = 1'234'560'000;
    const std::uint64_t treffer[9] = {0, 0, 88, 2'055, 22'136, 1'189'052, 33'476'202, 20'928'517, 23'185'040};
    std::copy(std::begin(treffer), std::end(treffer), e.Treffer);
    return e;
}

} // namespace

// All 25 texts of one refresh, composed into the same object each time.
static void BM_ComposeAllTexts(benchmark::State& state)
{
    const LottoEngine engine = midRun();
    AnzeigeTexte texts;
    for (auto _ : state) {
        texts.compose(engine, German);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_ComposeAllTexts);

static void BM_GroupedNumber(benchmark::State& state)
{
    std::uint64_t value = static_cast<std::uint64_t>(state.range(0));
    char16_t text[GroupedNumberMaxLength];
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(writeGroupedNumber(value, German, text));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GroupedNumber)->Arg(0)->Arg(1'234'567'890)->Arg(INT64_MAX);

BENCHMARK_MAIN();
