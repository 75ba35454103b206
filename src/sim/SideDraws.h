#pragma once
#include "SideLottery.h"

#include <atomic>
#include <cstdint>
#include <memory>

// The winning numbers of the side lotteries follow from the run's seed and
// the draw's index alone, by a counter-based generator, so that any split
// of a run (threads, stretches, parts on other machines) counts the very
// same draws without replaying any; they take nothing from the 6 aus 49
// stream, which stays as it is.
//
// The mapping, for another program to check it. P(c0, c1, c2, c3) is
// Random123's Philox4x32-10 (philox4x32, ten rounds) of the counter
// {c0, c1, c2, c3} under the key {seed, 0}; its four 32-bit words are
// x[0..3]. Draw i counts from 0; g is 0 for Spiel 77 and 1 for Super 6; n is
// the game's digits, M = floor(2^64 / 10^n) and T = M * 10^n.
//   1. The head of draw i: q = floor(i / 8), x = P(q mod 2^32, floor(q /
//      2^32), g, 0), h = bits 16 (i mod 2) to 16 (i mod 2) + 15 of
//      x[floor((i mod 8) / 2)], 16 bits.
//   2. The tail: y = P(i mod 2^32, floor(i / 2^32), 2 + g, 0), t = (y[1] mod
//      2^16) * 2^32 + y[0], 48 bits.
//   3. u = h * 2^48 + t. If u >= T, u is drawn anew, for a = 1, 2, ... until
//      u < T, as y[1] * 2^32 + y[0] of y = P(i mod 2^32, floor(i / 2^32), 2
//      + g, a); each of the 10^n values of V below is then exactly as likely.
//   4. V = floor(u / M), 0 <= V < 10^n, written with n digits (leading zeros
//      kept). The winning number is V's digits in reverse order: its last
//      digit, the one compared first, is V's first.
// So the final digits a Losnummer has right are decided by where u falls:
// r or more are right exactly when u lies in the r-th of nested intervals,
// each a tenth of the one before, and the head alone decides that for all
// but about one draw in 4,400 (SideDrawsKernel.h).

// The winning number of draw `draw` of the game.
std::uint32_t sideWinningNumber(SideGame game, std::uint32_t seed, std::uint64_t draw);

// The ways of counting draws, fastest last.
enum class SidePath : std::uint8_t {
    Portable, // one draw after the other in plain C++
    Avx512,   // 128 draws at a time in 512-bit registers
};
bool sidePathAvailable(SidePath path);
// AVX-512 where the engine draws on one of its AVX-512 paths (LOTTO_ENGINE
// decides for both), else the portable way.
SidePath activeSidePath();

namespace side {
struct HeadTest;
}

// The draws of one game against one Losnummer under one seed, counted by
// final digits right, on the active path or on `path` (one the processor
// lacks falls back to the portable one).
class SideCounter {
public:
    SideCounter(SideGame game, std::uint32_t seed, std::uint32_t losnummer, SidePath path = activeSidePath());
    SideCounter(SideCounter&&) noexcept;
    ~SideCounter();

    // The draws [begin, end).
    SideTally count(std::uint64_t begin, std::uint64_t end) const;
    // The first draw in [begin, end) in which the Losnummer wins class k,
    // or `end` when none does or `halt` is seen set.
    std::uint64_t firstOfClass(int k, std::uint64_t begin, std::uint64_t end,
                               const std::atomic<bool>* halt = nullptr) const;

private:
    std::unique_ptr<const side::HeadTest> test_;
    SidePath path_;
};
