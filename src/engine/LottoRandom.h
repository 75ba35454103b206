#pragma once
#include <cstdint>

// The game's pseudo-random generator: a 64-bit linear congruential state whose
// upper half, top bit cleared, is the value. Every thread owns one (see
// threadRandom), so seeding or drawing in one thread never disturbs another.
struct LottoRandom {
    static constexpr std::uint64_t Multiplier = 0x0000015A00004E35ULL; // 346 * 2^32 + 20021
    static constexpr std::uint32_t SeedMultiplier = 22695477u;         // 0x015A4E35

    std::uint64_t state = 0;

    static constexpr std::uint64_t stateForSeed(std::uint32_t seed)
    {
        return static_cast<std::uint32_t>(seed * SeedMultiplier + 1u);
    }
    static constexpr std::int32_t valueOf(std::uint64_t s)
    {
        return static_cast<std::int32_t>((s >> 32) & 0x7FFFFFFFu);
    }

    // k steps at once: S(n+k) = mul * S(n) + add, so values further ahead
    // need no wait for the ones before them.
    struct Jump {
        std::uint64_t mul = 1;
        std::uint64_t add = 0;
        constexpr std::uint64_t operator()(std::uint64_t s) const { return s * mul + add; }
    };
    static constexpr Jump jump(std::uint64_t k)
    {
        Jump result, step{Multiplier, 1u};
        for (; k != 0; k >>= 1) {
            if (k & 1u)
                result = {result.mul * step.mul, result.add * step.mul + step.add};
            step = {step.mul * step.mul, step.add * step.mul + step.add};
        }
        return result;
    }

    void seed(std::uint32_t s) { state = stateForSeed(s); }
    // Skips k values at once, as k calls of next() would.
    void discard(std::uint64_t k) { state = jump(k)(state); }
    std::int32_t next()
    {
        state = state * Multiplier + 1u;
        return valueOf(state);
    }
};

// The calling thread's own generator.
LottoRandom& threadRandom();

// Seconds of the calendar clock, 32 bits. Tests swap the clock for a fixed one.
using ClockSeconds = std::uint32_t (*)();
std::uint32_t clockSeconds();
void setClockForTesting(ClockSeconds clock); // nullptr restores the real clock

// Seeds the calling thread's generator with the clock's current second, as
// it stands: two seedings within one second give the same sequence (Auto
// Tip pressed twice gives the same tip). The seed is noted as taken.
void seedThreadRandomFromClock();

// Seeds the calling thread's generator with the clock's current second, or,
// where this process has seeded a generator with that second already, with
// the next second that none has had (SeedsTaken::takeFresh); returns the
// seed. The worker seeds so: none of its sequences repeats one it has counted
// or the one that made the tip.
std::uint32_t seedThreadRandomFresh();

// Tests start each case as a process that has seeded nothing.
void forgetSeedsForTesting();
