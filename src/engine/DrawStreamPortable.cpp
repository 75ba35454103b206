// drawStream in plain C++, for every processor: the draw lives in bit masks
// and registers, two retries are worked out without a branch, and a tip is
// looked at closely only when it has enough right numbers to win.
#include "DrawStreamPaths.h"

#include <bit>

namespace {

// A draw held in registers, a number as a bit of a mask: number n is bit
// codeOf(n) (see bitOf). The super number is the value of the state the draw
// leaves; it is read only when it counts.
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

constexpr std::int32_t superOf(std::uint64_t twiceState)
{
    return static_cast<std::int32_t>(valueOf(twiceState) % 10u);
}

// value mod 49 as the top six bits of the fraction value * ceil(2^64 / 49)
// mod 2^64: exact for every 31-bit value, and one multiply where % 49 takes
// two. Number n has code (n - 1) * 64 / 49.
constexpr std::uint64_t Reciprocal49 = ~std::uint64_t(0) / 49 + 1;
constexpr int codeOf(int number)
{
    return (number - 1) * 64 / 49;
}

std::uint64_t bitOf(std::uint64_t twiceState)
{
    return std::uint64_t(1) << (valueOf(twiceState) * Reciprocal49 >> 58);
}

// Numbers (bit n - 1) as codes, and back.
std::uint64_t codesOf(std::uint64_t numbers)
{
    std::uint64_t codes = 0;
    for (int n = 1; n <= 49; ++n)
        codes |= (numbers >> (n - 1) & 1u) << codeOf(n);
    return codes;
}
std::uint64_t numbersOf(std::uint64_t codes)
{
    std::uint64_t numbers = 0;
    for (int n = 1; n <= 49; ++n)
        numbers |= (codes >> codeOf(n) & 1u) << (n - 1);
    return numbers;
}

// std::popcount is a library call unless the build may assume the popcnt
// instruction. With at most 15 bits set, the nibble sums never carry.
int countFewBits(std::uint64_t x)
{
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    return static_cast<int>((x * 0x1111111111111111u) >> 60);
}

// Cheaper than counting them, and most draws have fewer right numbers.
bool hasMoreThanOneBit(std::uint64_t x)
{
    return (x & (x - 1)) != 0;
}
bool hasMoreThanTwoBits(std::uint64_t x)
{
    x &= x - 1;
    return hasMoreThanOneBit(x);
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

// Bit s: a draw of state s stops the request for tip i.
std::uint32_t stopStates(const StreamRequest& request, int i)
{
    std::uint32_t states = 0;
    if (request.stopClasses == 0)
        return states;
    const int numbers = numbersPlayed(request.tips[i]);
    for (int s = 0; s < StateSlots; ++s)
        states |= std::uint32_t((classesOfState(request.rules, numbers, s) & request.stopClasses) != 0) << s;
    return states;
}

template <bool fromTwo>
StreamResult drawAll(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                     const std::atomic<bool>& halt)
{
    StreamResult result;
    if (request.maxDraws == 0 || request.maxValues == 0)
        return result;
    if (halt.load(std::memory_order_relaxed)) {
        result.halted = true;
        return result;
    }
    const Counting counting = countingOf(request);
    std::uint64_t counted[MaxTips][StateSlots] = {}; // state 0 is what is left
    std::uint64_t tipCodes[MaxTips];
    std::uint32_t stops[MaxTips];
    for (int i = 0; i < request.tipCount; ++i) {
        tipCodes[i] = codesOf(request.tips[i].numbers);
        stops[i] = stopStates(request, i);
    }
    std::uint64_t twiceState = random.state * 2u;
    std::uint64_t values = 0;
    Draw d;
    int first = 0;
    for (;;) {
        d = drawOnce(twiceState, values);
        ++result.draws;
        bool stop = false;
        for (int i = 0; i < request.tipCount; ++i) {
            const std::uint64_t right = d.mask & tipCodes[i];
            int state = 0;
            if (fromTwo ? hasMoreThanOneBit(right) : hasMoreThanTwoBits(right)) [[unlikely]] {
                const int r = countFewBits(right);
                state = countedState(counting, r, (d.zusatz & tipCodes[i]) != 0,
                                     r >= counting.superFrom && request.tips[i].superZahl == superOf(twiceState));
                ++counted[i][state];
            }
            stop = stop || (stops[i] >> state & 1u) != 0;
            if (i == 0)
                first = state;
        }
        if (stop) {
            result.stoppedOnClass = true;
            break;
        }
        if (result.draws == request.maxDraws || values >= request.maxValues)
            break;
        if (halt.load(std::memory_order_relaxed)) {
            result.halted = true;
            break;
        }
    }
    random.discard(values);
    result.values = values;
    for (int i = 0; i < request.tipCount; ++i) {
        std::uint64_t told = 0;
        for (int s = 1; s < StateSlots; ++s) {
            tallies[i].perState[s] += counted[i][s];
            told += counted[i][s];
        }
        tallies[i].perState[0] += result.draws - told;
    }
    result.last = StreamDraw{numbersOf(d.mask), std::countr_zero(numbersOf(d.zusatz)) + 1, superOf(twiceState),
                             bestClass(classesOfState(request.rules, numbersPlayed(request.tips[0]), first))};
    return result;
}

} // namespace

StreamResult drawStreamPortable(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                                const std::atomic<bool>& halt)
{
    return countingOf(request).fewestRight == 2 ? drawAll<true>(random, request, tallies, halt)
                                                : drawAll<false>(random, request, tallies, halt);
}
