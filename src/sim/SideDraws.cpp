#include "SideDraws.h"

#include "EnginePath.h"
#include "SideDrawsKernel.h"

#include "Philox.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace side {

namespace {

// M = floor(2^64 / 10^n): V = floor(u / M) takes each of its 10^n values from
// exactly M values of u below T = M 10^n.
constexpr std::uint64_t valuesPerNumber(int digits)
{
    return ~std::uint64_t(0) / tenToThe(digits); // 10^n divides no 2^64
}

// R_r: the Losnummer's last r digits read from the right.
std::uint64_t reversedEnd(std::uint32_t losnummer, int r)
{
    std::uint64_t reversed = 0;
    for (int j = 0; j < r; ++j, losnummer /= 10)
        reversed = reversed * 10 + losnummer % 10;
    return reversed;
}

struct Interval {
    std::uint64_t lo, hi; // [lo, hi)
};
Interval levelOf(SideGame game, std::uint32_t losnummer, int r)
{
    const int digits = sideRules(game).digits;
    const std::uint64_t width = tenToThe(digits - r) * valuesPerNumber(digits);
    const std::uint64_t lo = reversedEnd(losnummer, r) * width;
    return {lo, lo + width};
}

constexpr int HeadShift = 48;
constexpr std::uint64_t Within = (std::uint64_t(1) << HeadShift) - 1;

// The first odd multiplier whose hash parts the slow heads, and their table.
void hashSlowHeads(HeadTest& test)
{
    std::vector<std::uint16_t> slow(test.slowSingle, test.slowSingle + SlowSingles);
    for (int i = 0; i < test.slowWidth; ++i)
        slow.push_back(static_cast<std::uint16_t>(test.slowFrom + i));
    std::sort(slow.begin(), slow.end());
    slow.erase(std::unique(slow.begin(), slow.end()), slow.end());
    // Odd multipliers in an order that tries well-spread ones first.
    for (std::uint32_t j = 0; j < 0x8000; ++j) {
        const auto m = static_cast<std::uint16_t>((j * 0x9E37u + 0x7F4Bu) | 1u);
        bool taken[1 << HashBits] = {}, parted = true;
        for (const std::uint16_t h : slow)
            parted = parted && !std::exchange(taken[hashOf(h, m)], true);
        if (!parted)
            continue;
        for (int j = 0; j < (1 << HashBits); ++j) {
            std::uint16_t other = 0;
            while (hashOf(other, m) == j)
                ++other;
            test.slowByHash[j] = other;
        }
        for (const std::uint16_t h : slow)
            test.slowByHash[hashOf(h, m)] = h;
        test.hashMultiplier = m;
        test.hashed = true;
        return;
    }
}

} // namespace

Words philox(std::uint32_t seed, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2, std::uint32_t c3)
{
    const r123::Philox4x32 generator;
    const r123::Philox4x32::ctr_type counter = {{c0, c1, c2, c3}};
    const r123::Philox4x32::key_type key = {{seed, 0}};
    const r123::Philox4x32::ctr_type out = generator(counter, key);
    return {{out.v[0], out.v[1], out.v[2], out.v[3]}};
}

std::uint64_t wholeValue(SideGame game, std::uint32_t seed, std::uint64_t draw, std::uint16_t head)
{
    const std::uint32_t d0 = static_cast<std::uint32_t>(draw), d1 = static_cast<std::uint32_t>(draw >> 32);
    const std::uint64_t top = valuesPerNumber(sideRules(game).digits) * tenToThe(sideRules(game).digits);
    const Words tail = philox(seed, d0, d1, tailStream(game), 0);
    std::uint64_t u = std::uint64_t(head) << HeadShift | (std::uint64_t(tail.x[1] & 0xFFFF) << 32 | tail.x[0]);
    for (std::uint32_t again = 1; u >= top; ++again) {
        const Words anew = philox(seed, d0, d1, tailStream(game), again);
        u = std::uint64_t(anew.x[1]) << 32 | anew.x[0];
    }
    return u;
}

int rightOfValue(SideGame game, std::uint32_t losnummer, std::uint64_t u)
{
    const int digits = sideRules(game).digits;
    int right = 0;
    while (right < digits) {
        const Interval level = levelOf(game, losnummer, right + 1);
        if (u < level.lo || u >= level.hi)
            break;
        ++right;
    }
    return right;
}

HeadTest headTest(SideGame game, std::uint32_t seed, std::uint32_t losnummer)
{
    HeadTest test;
    test.game = game;
    test.seed = seed;
    test.losnummer = losnummer;
    int singles = 0;
    for (int r = 1; r <= SureLevels; ++r) {
        const Interval level = levelOf(game, losnummer, r);
        const std::uint64_t from = (level.lo >> HeadShift) + ((level.lo & Within) != 0), to = level.hi >> HeadShift;
        test.sureFrom[r - 1] = static_cast<std::uint16_t>(from);
        test.sureWidth[r - 1] = static_cast<std::uint16_t>(to - from);
        if ((level.lo & Within) != 0)
            test.slowSingle[singles++] = static_cast<std::uint16_t>(level.lo >> HeadShift);
        if ((level.hi & Within) != 0)
            test.slowSingle[singles++] = static_cast<std::uint16_t>(level.hi >> HeadShift);
    }
    while (singles < SlowSingles)
        test.slowSingle[singles++] = 0xFFFF; // above T: drawn anew
    const Interval deeper = levelOf(game, losnummer, SureLevels + 1);
    const std::uint64_t from = deeper.lo >> HeadShift, to = (deeper.hi >> HeadShift) + ((deeper.hi & Within) != 0);
    test.slowFrom = static_cast<std::uint16_t>(from);
    test.slowWidth = static_cast<std::uint16_t>(to - from);
    hashSlowHeads(test);
    return test;
}

void addSlowDraw(const HeadTest& test, std::uint64_t draw, std::uint16_t head, std::uint64_t* atLeast)
{
    const int right = rightOfValue(test.game, test.losnummer, wholeValue(test.game, test.seed, draw, head));
    const int sure = test.sureRight(head);
    for (int r = sure + 1; r <= right; ++r)
        ++atLeast[r];
}

void countPortable(const HeadTest& test, std::uint64_t begin, std::uint64_t end, std::uint64_t* atLeast)
{
    std::uint64_t bySure[SureLevels + 1] = {};
    for (std::uint64_t block = begin / 8; block * 8 < end; ++block) {
        const Words words = philox(test.seed, static_cast<std::uint32_t>(block),
                                   static_cast<std::uint32_t>(block >> 32), headStream(test.game), 0);
        for (std::uint64_t draw = std::max(begin, block * 8); draw < std::min(end, block * 8 + 8); ++draw) {
            const std::uint16_t h = headIn(words, draw);
            ++bySure[test.sureRight(h)];
            if (test.slow(h))
                addSlowDraw(test, draw, h, atLeast);
        }
    }
    for (int r = 1; r <= SureLevels; ++r)
        for (int s = r; s <= SureLevels; ++s)
            atLeast[r] += bySure[s];
}

namespace {

int rightOfDraw(const HeadTest& test, std::uint64_t draw)
{
    std::uint64_t atLeast[MostSideDigits + 2] = {};
    countPortable(test, draw, draw + 1, atLeast);
    int right = 0;
    while (right < MostSideDigits && atLeast[right + 1] != 0)
        ++right;
    return right;
}

} // namespace

} // namespace side

std::uint32_t sideWinningNumber(SideGame game, std::uint32_t seed, std::uint64_t draw)
{
    const std::uint64_t block = draw / 8;
    const side::Words words = side::philox(seed, static_cast<std::uint32_t>(block),
                                           static_cast<std::uint32_t>(block >> 32), side::headStream(game), 0);
    const std::uint64_t u = side::wholeValue(game, seed, draw, side::headIn(words, draw));
    const int digits = sideRules(game).digits;
    std::uint64_t v = u / side::valuesPerNumber(digits);
    std::uint32_t winning = 0;
    for (int j = 0; j < digits; ++j, v /= 10) // V's last digit becomes the first
        winning = winning * 10 + static_cast<std::uint32_t>(v % 10);
    return winning;
}

bool sidePathAvailable(SidePath path)
{
#if LOTTO_SIDE_AVX512
    if (path == SidePath::Avx512)
        return side::processorHasSideAvx512();
#else
    if (path == SidePath::Avx512)
        return false;
#endif
    return true;
}

SidePath activeSidePath()
{
    static const SidePath active = [] {
        const EnginePath engine = activeEnginePath();
        const bool wide = engine == EnginePath::Avx512 || engine == EnginePath::Avx512Zen5;
        return wide && sidePathAvailable(SidePath::Avx512) ? SidePath::Avx512 : SidePath::Portable;
    }();
    return active;
}

SideCounter::SideCounter(SideGame game, std::uint32_t seed, std::uint32_t losnummer, SidePath path)
    : test_(std::make_unique<side::HeadTest>(side::headTest(game, seed, losnummer))),
      path_(sidePathAvailable(path) && test_->hashed ? path : SidePath::Portable)
{
}

SideCounter::SideCounter(SideCounter&&) noexcept = default;
SideCounter::~SideCounter() = default;

SideTally SideCounter::count(std::uint64_t begin, std::uint64_t end) const
{
    std::uint64_t atLeast[MostSideDigits + 2] = {};
    end = std::max(begin, end);
#if LOTTO_SIDE_AVX512
    constexpr std::uint64_t Block = side::Avx512Draws;
    const std::uint64_t from = (begin + Block - 1) / Block * Block, to = end / Block * Block;
    if (path_ == SidePath::Avx512 && from < to) {
        side::countPortable(*test_, begin, from, atLeast);
        side::countAvx512(*test_, from, to, atLeast);
        side::countPortable(*test_, to, end, atLeast);
    } else {
        side::countPortable(*test_, begin, end, atLeast);
    }
#else
    side::countPortable(*test_, begin, end, atLeast);
#endif
    SideTally tally;
    tally.right[0] = (end - begin) - atLeast[1];
    for (int r = 1; r <= sideRules(test_->game).digits; ++r)
        tally.right[r] = atLeast[r] - atLeast[r + 1];
    return tally;
}

std::uint64_t SideCounter::firstOfClass(int k, std::uint64_t begin, std::uint64_t end,
                                        const std::atomic<bool>* halt) const
{
    const int right = sideRules(test_->game).digits + 1 - k;
    constexpr std::uint64_t Piece = std::uint64_t(1) << 16;
    for (std::uint64_t from = begin; from < end && !(halt && halt->load(std::memory_order_relaxed));) {
        const std::uint64_t to = from + std::min(Piece, end - from);
        if (count(from, to).right[right] != 0)
            for (std::uint64_t draw = from; draw < to; ++draw)
                if (side::rightOfDraw(*test_, draw) == right)
                    return draw;
        from = to;
    }
    return end;
}
