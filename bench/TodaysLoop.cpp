// The engine's loop as it was before it had paths (it is the portable path's
// core now): the yardstick that the portable path must keep up with. Kept as
// it was, so that the comparison stays honest; nothing but bench_engine uses it.
#include "TodaysLoop.h"

#include <algorithm>
#include <bit>

namespace {

// A draw held in registers. Number n is bit n - 1 of a mask. The super
// number is the value of the state the draw leaves; it is read only when it
// counts, for six right numbers.
struct Draw {
    std::uint64_t mask;   // the six numbers
    std::uint64_t zusatz; // the Zusatzzahl
};

// The draw follows 2 S instead of the state S: 2 S(n+k) = A^k 2 S(n) + 2 C(k)
// modulo 2^64, and bits 33 to 63 of 2 S are the value, one shift without a
// mask. The top bit of S that the doubling drops never reaches a value; the
// caller recomputes the state from the number of values taken.
constexpr LottoRandom::Jump doubled(unsigned k)
{
    const LottoRandom::Jump j = LottoRandom::jump(k);
    return {j.mul, j.add * 2u};
}
constexpr LottoRandom::Jump ahead[11] = {
    doubled(0), doubled(1), doubled(2), doubled(3), doubled(4),  doubled(5),
    doubled(6), doubled(7), doubled(8), doubled(9), doubled(10),
};
constexpr std::uint32_t valueOf(std::uint64_t twiceState)
{
    return static_cast<std::uint32_t>(twiceState >> 33);
}

constexpr std::uint32_t superOf(std::uint64_t twiceState)
{
    return valueOf(twiceState) % 10u;
}

std::uint64_t bitOf(std::uint64_t twiceState)
{
    return std::uint64_t(1) << (valueOf(twiceState) % 49u);
}

// std::popcount is a library call unless the build may assume the popcnt
// instruction. With at most 15 bits set, the nibble sums never carry.
int countFewBits(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    return static_cast<int>((x * 0x1111111111111111u) >> 60);
}

// Cheaper than counting them, and 98 draws in 100 have at most two right.
bool hasMoreThanTwoBits(std::uint64_t x)
{
    x &= x - 1;
    x &= x - 1;
    return x != 0;
}

// a when c, else b. Written as arithmetic because the compiler turns a
// conditional into a branch, which would guess wrong for a third of all draws.
std::uint64_t pick(bool c, std::uint64_t a, std::uint64_t b)
{
    return b ^ ((a ^ b) & (std::uint64_t(0) - c));
}

unsigned hit(std::uint64_t a, std::uint64_t b)
{
    return (a & b) != 0;
}
unsigned miss(std::uint64_t a, std::uint64_t b)
{
    return (a & b) == 0;
}

// The draw one value at a time, for the few draws with more than two retries.
[[gnu::noinline]] Draw drawStepByStep(std::uint64_t& twiceState, std::uint64_t& values)
{
    std::uint64_t t = twiceState;
    const auto next = [&] {
        t = ahead[1](t);
        ++values;
        return t;
    };
    Draw d{0, 0};
    for (int found = 0; found < 6;) {
        const std::uint64_t bit = bitOf(next());
        found += (d.mask & bit) == 0;
        d.mask |= bit;
    }
    do
        d.zusatz = bitOf(next());
    while (d.mask & d.zusatz);
    twiceState = next();
    return d;
}

// A draw takes eight values when nothing repeats, one more for every retry.
// Up to two retries, 98 draws in 100, it is worked out without a branch:
// the nine numbers and three states it may need come from the state by
// independent multiplies, and masks tell which of them the draw takes. The
// next draw waits for that choice, so its steps run side by side.
inline Draw drawOnce(std::uint64_t& twiceState, std::uint64_t& values)
{
    const std::uint64_t s = twiceState;
    std::uint64_t b[10];
#pragma GCC unroll 9
    for (int j = 1; j <= 9; ++j)
        b[j] = bitOf(ahead[j](s));

    // The numbers drawn up to value j.
    const std::uint64_t p2 = b[1] | b[2];
    const std::uint64_t p3 = p2 | b[3];
    const std::uint64_t p4 = p2 | (b[3] | b[4]);
    const std::uint64_t p5 = p4 | b[5];
    const std::uint64_t p6 = p4 | (b[5] | b[6]);
    const std::uint64_t p7 = p6 | b[7];
    const std::uint64_t p8 = p6 | (b[7] | b[8]);

    // Each value among the first six that repeats a number pushes the sixth
    // number one value on, to value 6 + late.
    const unsigned repeats6 = (hit(b[1], b[2]) + hit(p2, b[3])) + (hit(p3, b[4]) + hit(p4, b[5])) + hit(p5, b[6]);
    const unsigned repeats7 = repeats6 + hit(p6, b[7]);
    const unsigned repeats8 = repeats7 + hit(p7, b[8]);
    const unsigned late = unsigned(repeats6 > 0) + unsigned(repeats7 > 1);

    // The Zusatzzahl is the first value after the sixth number whose number
    // is not drawn: bit i of `free` stands for value 7 + i, worked out for
    // every end of the six numbers at once.
    const unsigned freeFor = (miss(p6, b[7]) | miss(p6, b[8]) << 1 | miss(p6, b[9]) << 2)
                             | (miss(p7, b[8]) << 1 | miss(p7, b[9]) << 2) << 4 | (miss(p8, b[9]) << 2) << 8;
    const unsigned free = (freeFor >> (4 * late) & 15u) | 8u;
    const int retries = std::countr_zero(free);
    if (repeats8 > 2 || retries > 2) [[unlikely]]
        return drawStepByStep(twiceState, values);

    twiceState = pick(retries == 0, ahead[8](s), pick(retries == 1, ahead[9](s), ahead[10](s)));
    values += 8 + retries;
    return {pick(late == 0, p6, pick(late == 1, p7, p8)), pick(retries == 0, b[7], pick(retries == 1, b[8], b[9]))};
}

// Class by right numbers and one flag: for six right the super number missed,
// otherwise the Zusatzzahl on the tip.
constexpr std::int8_t klasseOfRight[14] = {0, 0, 0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 1, 2};

// The tip as a mask; false when a number stands on it twice, which only the
// step-by-step classification counts right. Entries outside 1..49 never match.
bool tipMaskOf(const std::int32_t* tip, std::uint64_t& mask)
{
    mask = 0;
    for (int i = 1; i <= 6; ++i) {
        if (tip[i] < 1 || tip[i] > 49)
            continue;
        const std::uint64_t bit = std::uint64_t(1) << (tip[i] - 1);
        if (mask & bit)
            return false;
        mask |= bit;
    }
    return true;
}

} // namespace

LottoEngine::Event todaysDrawUntilEvent(LottoEngine& e, LottoRandom& random, const std::atomic<bool>& halt,
                                        std::uint64_t until)
{
    if (halt.load(std::memory_order_relaxed) || e.Ziehungen >= until)
        return {true, e.GewinnKlasse};

    std::uint64_t tipMask;
    if (!tipMaskOf(e.Tip, tipMask))
        return e.drawUntilEventStepByStep(random, halt, until);
    const std::int32_t tipSuper = e.Tip[7];
    std::uint64_t left =
        std::min(LottoEngine::RefreshInterval - e.Ziehungen % LottoEngine::RefreshInterval, until - e.Ziehungen);
    std::uint64_t perKlasse[9] = {};
    std::uint64_t twiceState = random.state * 2u;
    std::uint64_t values = 0;
    std::uint64_t drawn = 0;
    Draw d;
    std::int32_t k;
    bool halted = false;
    for (;;) {
        d = drawOnce(twiceState, values);
        ++drawn;
        k = 0;
        if (const std::uint64_t right = d.mask & tipMask; hasMoreThanTwoBits(right)) [[unlikely]] {
            const int count = countFewBits(right);
            const bool flag =
                count == 6 ? static_cast<std::int32_t>(superOf(twiceState)) != tipSuper : (d.zusatz & tipMask) != 0;
            k = klasseOfRight[2 * count + flag];
            ++perKlasse[k];
            if (k <= 3) // the caller's event
                break;
        }
        if (--left == 0)
            break;
        if (halt.load(std::memory_order_relaxed)) {
            halted = true;
            break;
        }
    }

    // Leave every field as the step-by-step loop would have.
    random.discard(values);
    e.Ziehungen += drawn;
    e.Gezogen[0] = 0;
    for (int n = 1; n < 60; ++n)
        e.Gezogen[n] = static_cast<std::int32_t>(d.mask >> (n - 1) & 1u);
    e.ZusatzZahl = std::countr_zero(d.zusatz) + 1;
    e.SuperZahl = static_cast<std::int32_t>(superOf(twiceState));
    e.GewinnKlasse = k;
    for (int odd = 1; odd < 9; odd += 2) {
        e.Treffer[odd] += perKlasse[odd];
        e.Treffer[odd + 1] += perKlasse[odd] + perKlasse[odd + 1];
    }
    return {halted, k};
}
