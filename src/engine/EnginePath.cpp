#include "EnginePath.h"

#include "VectorPaths.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr EnginePath fastestFirst[] = {EnginePath::Avx512, EnginePath::Avx2, EnginePath::Portable};

#if LOTTO_VECTOR_PATHS
// __builtin_cpu_supports also asks whether the operating system saves the
// wider registers, so a yes means the instructions really run.
bool cpuHas(EnginePath path)
{
    __builtin_cpu_init();
    switch (path) {
    case EnginePath::Portable: return true;
    case EnginePath::Avx2: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case EnginePath::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
               && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl")
               && __builtin_cpu_supports("avx512ifma") && __builtin_cpu_supports("avx512vbmi")
               && __builtin_cpu_supports("avx512bitalg") && __builtin_cpu_supports("popcnt");
    }
    return false;
}
#else
bool cpuHas(EnginePath path)
{
    return path == EnginePath::Portable;
}
#endif

const char* whatItNeeds(EnginePath path)
{
    switch (path) {
    case EnginePath::Avx512: return "AVX-512 (F, DQ, BW, VL, IFMA, VBMI, BITALG)";
    case EnginePath::Avx2: return "AVX2";
    case EnginePath::Portable: break;
    }
    return "nothing";
}

} // namespace

const char* enginePathName(EnginePath path)
{
    switch (path) {
    case EnginePath::Portable: return "portable";
    case EnginePath::Avx2: return "avx2";
    case EnginePath::Avx512: return "avx512";
    }
    return "portable";
}

bool enginePathAvailable(EnginePath path)
{
    return cpuHas(path);
}

EnginePath bestEnginePath()
{
    static const EnginePath best = [] {
        for (EnginePath path : fastestFirst)
            if (enginePathAvailable(path))
                return path;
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
    for (EnginePath path : fastestFirst) {
        if (std::strcmp(asked, enginePathName(path)) != 0)
            continue;
        if (enginePathAvailable(path))
            choice.path = path;
        else if (LOTTO_VECTOR_PATHS)
            choice.error = std::string("LOTTO_ENGINE=") + asked + ": this processor lacks " + whatItNeeds(path);
        else
            choice.error = std::string("LOTTO_ENGINE=") + asked + ": this build has only the portable engine";
        return choice;
    }
    choice.error = std::string("LOTTO_ENGINE=") + asked + " names no engine; use avx512, avx2 or portable";
    return choice;
}

EnginePath activeEnginePath()
{
    static const EnginePath active = enginePathFromEnvironment().path;
    return active;
}
