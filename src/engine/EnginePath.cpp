#include "EnginePath.h"

#include "EnginePathTable.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>

#if LOTTO_VECTOR_PATHS
#include <cpuid.h>
#endif

// __builtin_cpu_supports also asks whether the operating system saves the
// wider registers, so a yes means the instructions really run.
bool processorHasAvx512()
{
#if LOTTO_VECTOR_PATHS
    __builtin_cpu_init();
    return LOTTO_PROCESSOR_HAS(LOTTO_AVX512_FEATURES);
#else
    return false;
#endif
}

bool processorHasAvx2()
{
#if LOTTO_VECTOR_PATHS
    __builtin_cpu_init();
    return LOTTO_PROCESSOR_HAS(LOTTO_AVX2_FEATURES);
#else
    return false;
#endif
}

// A WebAssembly module with the simd128 kernel runs only where the browser
// or node has SIMD; one without it (LaneSweepSimd128.cpp) has not the path.
bool processorHasSimd128()
{
    return sweep::simd128Kernel() != nullptr;
}

bool processorHasAnything()
{
    return true;
}

std::span<const EnginePath> enginePaths()
{
    static constexpr auto paths = [] {
        std::array<EnginePath, std::size(enginePathRows)> all{};
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = enginePathRows[i].path;
        return all;
    }();
    return paths;
}

// The vendor and the family as the processor's identification gives them:
// the base family, plus the extended one where the base is 15.
bool processorIsZen5()
{
#if LOTTO_VECTOR_PATHS
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0, &eax, &ebx, &ecx, &edx))
        return false;
    char vendor[12];
    std::memcpy(vendor, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    if (std::memcmp(vendor, "AuthenticAMD", 12) != 0 || !__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return false;
    const unsigned base = eax >> 8 & 0xFu;
    const unsigned family = base == 0xFu ? base + (eax >> 20 & 0xFFu) : base;
    return family >= 0x1Au;
#else
    return false;
#endif
}

const char* enginePathName(EnginePath path)
{
    return enginePathRow(path).name;
}

bool enginePathAvailable(EnginePath path)
{
    return enginePathRow(path).processorHas();
}

EnginePath bestEnginePath()
{
    static const EnginePath best = [] {
        for (const EnginePathRow& row : enginePathRows)
            if (row.processorHas() && (row.tunedFor == nullptr || row.tunedFor()))
                return row.path;
        return EnginePath::Portable;
    }();
    return best;
}

EnginePathChoice enginePathFromEnvironment()
{
    EnginePathChoice choice{bestEnginePath(), {}};
    const char* asked = std::getenv("LOTTO_ENGINE");
    if (asked == nullptr || *asked == '\0')
        return choice;
    for (const EnginePathRow& row : enginePathRows) {
        if (std::strcmp(asked, row.name) != 0)
            continue;
        if (row.processorHas())
            choice.path = row.path;
        else if (LOTTO_VECTOR_PATHS)
            choice.error = std::string("LOTTO_ENGINE=") + asked + ": this processor lacks one of " + row.features;
        else
            choice.error = std::string("LOTTO_ENGINE=") + asked + ": this build has only the portable engine";
        return choice;
    }
    choice.error = std::string("LOTTO_ENGINE=") + asked + " names no engine; use ";
    for (const EnginePathRow& row : enginePathRows)
        choice.error += std::string(&row == enginePathRows                 ? ""
                                    : &row == std::end(enginePathRows) - 1 ? " or "
                                                                           : ", ")
                        + row.name;
    return choice;
}

EnginePath activeEnginePath()
{
    static const EnginePath active = enginePathFromEnvironment().path;
    return active;
}
