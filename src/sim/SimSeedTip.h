#pragma once
#include "SimSlip.h"

#include <cstdint>

// The tip and the Superzahl that a seed stands for, where the command line
// leaves them to the program: a run then follows from its seed alone, on
// every machine, thread count and number of parts.
//
// The rule (docs/parallel-runs.md states it for other programs to check):
// SplitMix64 seeded with the seed gives two numbers h1 and h2 of 64 bits;
// the tip is the six-number set of rank floor(h1 * 13983816 / 2^64) in
// lexicographic order (rank 0 is 1 2 3 4 5 6), the Losnummer is
// floor(h2 * 10^7 / 2^64), seven digits, and the Superzahl is its last
// digit, as on a real slip. The draw stream's generator is not used, so
// the run's first draw is not its tip but by the chance of any tip.
struct SeedTip {
    TipNumbers tip{};
    std::uint32_t losnummer = 0; // 0 to 9,999,999
    std::int32_t superZahl() const { return static_cast<std::int32_t>(losnummer % 10); }
};

SeedTip seedTip(std::uint32_t seed);
