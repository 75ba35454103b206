#pragma once
// What the ways of counting side-lottery draws share (SideDraws.h has the
// mapping): the generator's words, and how a draw's 16-bit head decides its
// final digits right.
//
// r or more final digits are right exactly when u lies in the interval
// [lo_r, hi_r) = [R_r 10^(n-r) M, (R_r + 1) 10^(n-r) M), where R_r is the
// Losnummer's last r digits read from the right (its last digit first): the
// first r digits of V must be those. The intervals nest, each a tenth of the
// one before. A head h stands for the 2^48 values [h 2^48, (h + 1) 2^48) of u:
//   - levels 1 to 3 (intervals of about 6554, 655 and 66 heads): a head lies
//     wholly inside the interval (it is "sure": those digits are right for
//     every tail) or wholly outside it, but for the at most two heads at its
//     ends, which straddle an end;
//   - level 4 (about 6.6 heads) and the deeper ones are left to the tail:
//     every head that touches the level-4 interval;
//   - the last head, 65535, holds T, above which u is drawn anew.
// A draw whose head is none of those "slow" ones has exactly as many digits
// right as levels 1 to 3 hold its head surely. The slow ones, at most
// 2 * 3 + 8 + 1 of the 65536 heads, are worked out from the whole u.
#include "SideDraws.h"

#include <cstdint>

namespace side {

constexpr int SureLevels = 3;
constexpr int SlowSingles = 2 * SureLevels + 1; // the ends' heads and the last one
constexpr int HashBits = 6;

struct Words {
    std::uint32_t x[4];
};
// Philox4x32-10 of the counter {c0, c1, c2, c3} under the key {seed, 0}.
Words philox(std::uint32_t seed, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3);

constexpr std::uint32_t headStream(SideGame game)
{
    return static_cast<std::uint32_t>(game);
}
constexpr std::uint32_t tailStream(SideGame game)
{
    return 2 + static_cast<std::uint32_t>(game);
}

// The head of draw `draw` from the words of its block, P(floor(draw / 8), ...).
constexpr std::uint16_t headIn(const Words& block, std::uint64_t draw)
{
    return static_cast<std::uint16_t>(block.x[(draw % 8) / 2] >> (16 * (draw % 2)));
}

// The whole u of a draw whose head is known (steps 2 and 3 of the mapping).
std::uint64_t wholeValue(SideGame game, std::uint32_t seed, std::uint64_t draw, std::uint16_t head);

// The final digits right of a whole u against the Losnummer.
int rightOfValue(SideGame game, std::uint32_t losnummer, std::uint64_t u);

// How heads are read for one game and Losnummer.
struct HeadTest {
    SideGame game = SideGame::Spiel77;
    std::uint32_t losnummer = 0;
    std::uint32_t seed = 0;
    // Level r (1..SureLevels) holds head h surely when
    // (h - sureFrom[r-1]) mod 2^16 < sureWidth[r-1].
    std::uint16_t sureFrom[SureLevels] = {}, sureWidth[SureLevels] = {};
    // Slow heads: these (repeated to fill), and (h - slowFrom) mod 2^16 < slowWidth.
    std::uint16_t slowSingle[SlowSingles] = {};
    std::uint16_t slowFrom = 0, slowWidth = 0;
    // The same slow heads by hash, for a test in one look-up: the hash of h
    // is the top HashBits bits of h * hashMultiplier mod 2^16, no two slow
    // heads share one, and slowByHash[j] is the slow head of hash j, or a head of
    // another hash where none has j. `hashed` is false when no multiplier
    // parts them (it never happens: every Losnummer was tried).
    std::uint16_t hashMultiplier = 0;
    std::uint16_t slowByHash[1 << HashBits] = {};
    bool hashed = false;

    int sureRight(std::uint16_t h) const
    {
        int right = 0;
        for (int r = 0; r < SureLevels; ++r)
            right += static_cast<std::uint16_t>(h - sureFrom[r]) < sureWidth[r];
        return right;
    }
    bool slow(std::uint16_t h) const
    {
        for (const std::uint16_t s : slowSingle)
            if (h == s)
                return true;
        return static_cast<std::uint16_t>(h - slowFrom) < slowWidth;
    }
};
HeadTest headTest(SideGame game, std::uint32_t seed, std::uint32_t losnummer);
constexpr int hashOf(std::uint16_t h, std::uint16_t multiplier)
{
    return static_cast<std::uint16_t>(h * multiplier) >> (16 - HashBits);
}

// Adds the slow draw's digits right to atLeast[r] (draws with r or more
// right, r = 1..digits) beyond the sure ones its head already added.
void addSlowDraw(const HeadTest& test, std::uint64_t draw, std::uint16_t head, std::uint64_t* atLeast);

// The draws [begin, end) counted one after the other into atLeast[1..digits].
void countPortable(const HeadTest& test, std::uint64_t begin, std::uint64_t end, std::uint64_t* atLeast);

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LOTTO_SIDE_AVX512 1
bool processorHasSideAvx512();
// The same for whole rounds of the kernel: begin and end multiples of Avx512Draws.
constexpr std::uint64_t Avx512Draws = 256;
void countAvx512(const HeadTest& test, std::uint64_t begin, std::uint64_t end, std::uint64_t* atLeast);
#else
#define LOTTO_SIDE_AVX512 0
#endif

} // namespace side
