#pragma once
#include <span>
#include <string>

// The ways the engine can draw. One x86-64 build carries the x86 ones and
// picks the best for the processor at run time; a WebAssembly build with
// its vectors (the web page's) has its own and the portable one; other
// processors get the portable one. What each needs and how it draws:
// EnginePathTable.h.
enum class EnginePath : unsigned char {
    Portable,   // plain C++, one draw after the other
    Simd128,    // segments of the stream side by side in WebAssembly's 128-bit vectors
    Avx2,       // segments of the stream side by side in 256-bit registers
    Avx512,     // the same in 512-bit registers
    Avx512Zen5, // the same, tuned for AMD's Zen 5
};

// Every path this build knows, fastest first, as EnginePathTable.h lists them.
std::span<const EnginePath> enginePaths();

// "portable", "avx2", "avx512", "avx512-zen5" (or "simd128"): the names
// LOTTO_ENGINE takes.
const char* enginePathName(EnginePath path);

// True when this build has the path and the processor (and the operating
// system, for the registers' state) can run it.
bool enginePathAvailable(EnginePath path);

// The fastest available path for this processor.
EnginePath bestEnginePath();

// The path the environment variable LOTTO_ENGINE asks for, or the fastest
// available one when it is unset or empty. When it names no path, or one this
// processor cannot run, `error` holds a one-line message and `path` the
// fastest available one.
struct EnginePathChoice {
    EnginePath path = EnginePath::Portable;
    std::string error;
};
EnginePathChoice enginePathFromEnvironment();

// The path drawStream runs on: LOTTO_ENGINE's choice when it is a valid one,
// otherwise the fastest available. Read once, on first use.
EnginePath activeEnginePath();
