#pragma once
#include "EnginePath.h"
#include "LaneSweep.h"
#include "VectorPaths.h"

#include <iterator>

// The engine's paths, fastest first, one row each: the one place that says
// what a path is called, what the processor needs for it and how it draws.
struct EnginePathRow {
    EnginePath path;
    const char* name;          // as LOTTO_ENGINE takes it
    const char* features;      // what the processor needs, as a refusal names it
    bool (*processorHas)();    // true when the processor and the operating system run it
    sweep::Kernel (*kernel)(); // the lane sweep of its blocks (DrawBlock); nullptr: one draw after the other
    int lanes;                 // segments of the stream its kernel sweeps side by side, as the kernel has it
    // How its blocks list and sieve one tip's events and count many tips'
    // ones; nullptr: in plain C++.
    sweep::ListEvents (*listEvents)();
    sweep::Sieve (*sieve)();
    sweep::CountEvents (*countEvents)();
    // nullptr: the fastest path wherever it runs; else only on the
    // processors this says yes to (elsewhere it runs, when forced, slower).
    bool (*tunedFor)() = nullptr;
};

bool processorHasAvx512();
bool processorHasAvx2();
bool processorHasSimd128();
bool processorHasAnything();
bool processorIsZen5(); // AMD's, family 26 or later

inline constexpr EnginePathRow enginePathRows[] = {
#if defined(__wasm__)
    // WebAssembly has vectors of its own and none of x86's.
    {EnginePath::Simd128, "simd128", "WebAssembly SIMD", &processorHasSimd128, &sweep::simd128Kernel,
     sweep::Simd128Lanes, nullptr, nullptr, nullptr},
#else
    {EnginePath::Avx512Zen5, "avx512-zen5", LOTTO_FEATURE_NAMES(LOTTO_AVX512_FEATURES), &processorHasAvx512,
     &sweep::avx512Zen5Kernel, sweep::Avx512Lanes, &sweep::avx512Zen5ListEvents, &sweep::avx512Sieve,
     &sweep::avx512CountEvents, &processorIsZen5},
    {EnginePath::Avx512, "avx512", LOTTO_FEATURE_NAMES(LOTTO_AVX512_FEATURES), &processorHasAvx512,
     &sweep::avx512Kernel, sweep::Avx512Lanes, &sweep::avx512ListEvents, &sweep::avx512Sieve,
     &sweep::avx512CountEvents},
    {EnginePath::Avx2, "avx2", LOTTO_FEATURE_NAMES(LOTTO_AVX2_FEATURES), &processorHasAvx2, &sweep::avx2Kernel,
     sweep::Avx2Lanes, nullptr, nullptr, nullptr},
#endif
    {EnginePath::Portable, "portable", "nothing", &processorHasAnything, nullptr, 1, nullptr, nullptr, nullptr},
};

constexpr const EnginePathRow& enginePathRow(EnginePath path)
{
    for (const EnginePathRow& row : enginePathRows)
        if (row.path == path)
            return row;
    return enginePathRows[std::size(enginePathRows) - 1];
}
