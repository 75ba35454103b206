// The lane sweep in 512-bit registers: 64 lanes, one byte each, in two
// tunings (sweep::Kernel), and the AVX-512 path's listing and sieve of one
// tip's events.
//
// Overview. A sweep (LaneSweep.h says what it computes) steps all 64 lanes
// at once, one value each:
//  1. Generator::codes: the lanes' next values as codes of six bits, one
//     per lottery number, made one step ahead.
//  2. tagged: each code takes its draw's tag in bits 6 and 7, so that values
//     of other draws never equal it; the step's row of codes joins the
//     history.
//  3. Core::fresh: a value is new to its draw when none of the last Lookback
//     rows equals it and the draw has not gone further in than that (else
//     it stalls until its repair).
//  4. Core::zusatz: the seventh new value is the Zusatzzahl. The step's row
//     of them is written, and the lanes' offsets and counts step on.
//  5. One tip (OneTipEvents): the right numbers count in `remaining`, and
//     the draws that end with enough of them make the step's row of events.
//     Many tips (countRight, listStep): the right numbers count in bit
//     planes, and the step's events are listed as LaneEvents.
// After every GroupSteps steps: the Zusatzzahlen per lane before the next
// group (countGroup), and the repair of the lanes that stalled, in plain
// C++ (repair).
//
// Registers; in a lane register, byte j is lane j:
//  - Generator: eight registers of eight qwords, register q, qword l lane
//    8l + q's state without its low 12 bits, which every lane shares.
//  - Lanes512: offset, remaining and tag, and as a mask the lanes whose
//    value is a Superzahl (the last step's Zusatzzahlen).
//  - Planes (many tips): six registers of right numbers, bit sliced.
//  - The history, 2 History rows of tagged codes, stays in memory and is
//    read each step as operands.
//
// The two tunings, a row each in the path table, differ only where their
// processors' costs differ (docs/engine-notes.md has the figures):
//  - IntelCore (Ice Lake, Sapphire Rapids): a byte compare into a mask
//    register feeds the next within a few cycles, so the history test is
//    two chains of masked compares; a value's code is a 52-bit multiply's
//    high half, as a 64-bit multiply takes several operations there.
//  - Zen5Core (AMD Zen 5): an operation that writes a mask register feeds
//    the next only some six cycles later, and the loop waited on chains of
//    them. So the history test is vector operations (an XOR with each row,
//    the minimum of them all) and one test into a mask, the Zusatzzahl's
//    test waits for no mask, a value's code is a 64-bit multiply (which has
//    no accumulator to copy first), and the listing of many tips' events
//    takes its bytes by selectors in memory instead of masks.
//
// Invariants (static_asserts below where they can be checked):
//  - A code is below 63, so the history's first rows, all 0xFF, equal no
//    value: nothing repeats before the block.
//  - A draw's tag steps by TagStep at its Superzahl, which keeps the old
//    one; four tags lie more than Lookback values apart (LaneSweep.h).
//  - An offset of Lookback + 1 or more, SuperNext among them, compares no
//    more: its lane has stalled or takes its Superzahl.
//  - One tip: `remaining` holds the numbers still needed (0..6) in bits
//    0..2 and 8 per right number above them.
//  - Many tips: a listing's store writes EventsPerRegister events and four
//    bytes of the next, so a group needs room for all its lanes' events and
//    EventsPerRegister + 1 more.
#include "Avx512.h"
#include "LaneSweep.h"
#include "LottoRandom.h"

#if LOTTO_VECTOR_PATHS
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace sweep {
namespace {

constexpr int Lanes = Avx512Lanes; // both tunings
static_assert(Lanes == 64, "a lane is a byte of a 512-bit register");

constexpr int EventBytes = sizeof(LaneEvent);
constexpr int EventRightAt = offsetof(LaneEvent, right);
static_assert(offsetof(LaneEvent, step) == 0 && offsetof(LaneEvent, lane) == 2 && EventRightAt == 4
              && offsetof(LaneEvent, zusatzOnTip) == 10 && EventBytes == 12);
// Events a register of LaneEvents holds whole, and four bytes of the next.
constexpr int EventsPerRegister = 64 / EventBytes;
static_assert(EventsPerRegister * EventBytes + 4 == 64);

// The low 12 bits of the doubled state repeat after 2^11 steps.
constexpr int CarryPeriod = 2048;
static_assert(Segment % CarryPeriod == 0);
constexpr int LowBits = 12; // of the doubled state, stepped apart
constexpr std::uint64_t LowMask = (std::uint64_t(1) << LowBits) - 1;

// A register's qword h holds the value v in bits 21..51.
constexpr int ValueAt = 21;
constexpr std::uint64_t ValueBits = ((std::uint64_t(1) << 52) - 1) & ~((std::uint64_t(1) << ValueAt) - 1);
static_assert(ValueAt + 31 == 52 && ValueAt + LowBits == 33, "the value is bits 33..63 of the doubled state");

// Number n is code (n - 1) * 64 / 49, what the multiplies below give.
int codeOf(int number)
{
    return (number - 1) * 64 / 49;
}
static_assert(48 * 64 / 49 < CodeBits, "code 63 never comes, so the first rows equal no value");
static_assert(TagStep == CodeBits + 1 && 3 * TagStep + CodeBits == 0xFF);
static_assert(Lookback + 1 < SuperNext, "a lane at its Superzahl compares no more");
static_assert(DrawNumbers < 8, "one tip's needed numbers fit bits 0..2 of `remaining`");

// The tunings. Each makes a value's code from the qword h by one multiply
// and places it at its lane's byte (Core::join), and tests values against
// the history its own way.
//
// IntelCore: with the bits below the value cleared, the high half of the
// 52-bit product h * ceil(2^57 / 49) is floor(v 2^26 / 49 + e) with 0 <= e
// < 1: its low 26 bits are (v mod 49) 2^26 / 49 + e, rounded down, and their
// top six (bits 20..25) are floor(64 (v mod 49) / 49) = codeOf(v % 49 + 1),
// since e is less than the 2^20 / 49 that at least lie between (v mod 49)
// 2^26 / 49 and the next multiple of 2^20. (Left in, the bits below the
// value would add up to 2^26 / 49.) The product is below 2^52, so bits
// 56..63 are a zero byte. Exact for every 31-bit v, checked for each. The
// value took a multiply of its own and the fraction another before, on the
// port that also steps the registers.
//
// Zen5Core: the low 64 bits of (v 2^21) * ceil(2^43 / 49) are (v mod 49)
// 2^64 / 49 + v 2^21 e mod 2^64, with e = (49 - 2^43 mod 49) / 49 = 47 / 49,
// and v 2^21 e < 2^52 is less than the 2^58 / 49 that at least lie between
// (v mod 49) 2^64 / 49 and the next multiple of 2^58: so bits 58..63 are the
// code, and bits 56..57 below them are the next two bits of the fraction.
// Exact for every 31-bit v, checked for each.
constexpr std::uint64_t Reciprocal49 = (std::uint64_t(1) << 57) / 49 + 1;
static_assert((std::uint64_t(1) << 57) % 49 != 0 && Reciprocal49 < std::uint64_t(1) << 52);
constexpr std::uint64_t Reciprocal49Low = (std::uint64_t(1) << 43) / 49 + 1;
static_assert((std::uint64_t(1) << 43) % 49 == 2, "e = 47 / 49 < 64 / 49");
// Where IntelCore's product holds the code, and a zero byte.
constexpr int IntelCodeAt = 20, IntelZeroByteAt = 56;
static_assert(IntelCodeAt + 6 <= 52 && IntelZeroByteAt >= 52);

struct alignas(64) Constants {
    // IntelCore's multishift controls: byte 8l + q takes the code of qword
    // l (and the two bits above it) in register q's control, and a zero byte
    // elsewhere.
    std::uint8_t place[8][64];
    std::uint8_t codeBits[64];  // CodeBits, which clears the two bits above the code
    std::uint8_t stalled[64];   // a draw this far in compares no more: it waits for its repair
    std::uint8_t unstalled[64]; // per offset, 0xFF below Lookback + 1
    // Byte constants for the kernel with many tips, whose counters take the
    // registers that the one tip's kernel keeps them in.
    std::uint8_t one[64], six[64], seven[64], tagStep[64];
    std::uint8_t neededAndZusatz[64], lowFive[64]; // 8 + 6, and 0x1F
    // Listing a step's events as LaneEvents, five to a register: byte q of
    // the register is byte q % 12 of event q / 12 (see listStep).
    std::uint8_t laneNumber[64];  // j at byte j
    std::uint8_t eventOfByte[64]; // q / 12
    std::uint8_t setOfByte[64];   // 64 where a byte of LaneEvent::right or zusatzOnTip is the second set's
    std::uint8_t stepWords[64];   // 0xFF at the bytes of LaneEvent::step
    // The bytes of the lane and the planes, and of each pair of planes (or
    // of tip bits of the Zusatzzahl), as 0xFF: the Zen 5 listing's selectors.
    std::uint8_t laneAndPlaneBytes[64];
    std::uint8_t planeBytes[4][64];
    // Listing one tip's events as words, sixteen to a register: byte q takes
    // event q / 4's lane or, + 64, its byte of eventHits (see list64).
    std::uint8_t wordBytes[64];
    // Zen 5's join: byte 7 of qword i / 8 of the first register for even
    // i, of the second for odd; 0xFF where i % 8 is 0, 1, 4 or 5, and below 4.
    std::uint8_t topBytes[64], pairLanes[64], quartetLanes[64];
    std::uint64_t words[8]; // the multiplier, ValueBits and Zen 5's reciprocal, for its loads
};

// Byte q of each event in a register of LaneEvents holds a field byte from..to - 1.
constexpr bool isEventByte(int q, int from, int to)
{
    return q % EventBytes >= from && q % EventBytes < to;
}
constexpr std::uint64_t eventBytes(int from, int to)
{
    std::uint64_t bytes = 0;
    for (int q = 0; q < 64; ++q)
        if (isEventByte(q, from, to))
            bytes |= std::uint64_t(1) << q;
    return bytes;
}
constexpr int LaneAt = offsetof(LaneEvent, lane);
constexpr bool isLaneOrPlaneByte(int q)
{
    return isEventByte(q, LaneAt, LaneAt + 1) || isEventByte(q, EventRightAt, EventBytes);
}
constexpr bool isPlaneByte(int q, int pair)
{
    return isEventByte(q, EventRightAt + 2 * pair, EventRightAt + 2 * pair + 2);
}

constexpr Constants makeConstants()
{
    Constants c{};
    c.words[0] = LottoRandom::Multiplier;
    c.words[1] = ValueBits;
    c.words[2] = Reciprocal49Low;
    for (int q = 0; q < 8; ++q)
        for (int i = 0; i < 64; ++i)
            c.place[q][i] = static_cast<std::uint8_t>(i % 8 == q ? IntelCodeAt : IntelZeroByteAt);
    for (int i = 0; i < 64; ++i) {
        c.stalled[i] = Lookback + 1;
        c.unstalled[i] = i <= Lookback ? 0xFF : 0;
        c.topBytes[i] = static_cast<std::uint8_t>(i / 8 * 8 + 7 + (i % 2 ? 64 : 0));
        c.pairLanes[i] = i % 4 < 2 ? 0xFF : 0;
        c.quartetLanes[i] = i % 8 < 4 ? 0xFF : 0;
        c.codeBits[i] = CodeBits;
        c.one[i] = 1;
        c.six[i] = DrawNumbers;
        c.seven[i] = 7;
        c.tagStep[i] = TagStep;
        c.neededAndZusatz[i] = 8 + DrawNumbers;
        c.lowFive[i] = 0x1F;
        c.laneNumber[i] = static_cast<std::uint8_t>(i);
        c.eventOfByte[i] = static_cast<std::uint8_t>(i / EventBytes);
        c.setOfByte[i] = i % EventBytes >= EventRightAt && i % 2 == 1 ? 64 : 0;
        c.stepWords[i] = i % EventBytes < 2 ? 0xFF : 0;
        c.laneAndPlaneBytes[i] = isLaneOrPlaneByte(i) ? 0xFF : 0;
        for (int pair = 0; pair < 4; ++pair)
            c.planeBytes[pair][i] = isPlaneByte(i, pair) ? 0xFF : 0;
        c.wordBytes[i] = static_cast<std::uint8_t>(i % 4 == 0 ? i / 4 : 64 + i / 4); // all but bytes 0 and 3 masked
    }
    return c;
}

LOTTO_AVX512_INLINE inline __m512i constant(const void* p)
{
    return _mm512_load_si512(p);
}

// A row holds a code in the low six bits of each lane's byte and, above it,
// its draw's tag (see retag). Rows t % History and History + t % History both
// hold step t, so that the last Lookback rows are at fixed distances from a
// pointer.
struct Histories {
    alignas(64) std::uint8_t row[2 * History][Lanes];
};
using Row = std::uint8_t[Lanes];

// The lowest of the values x[From] .. x[From + Count - 1], as a balanced tree.
template <int From, int Count, int N>
LOTTO_AVX512_INLINE inline __m512i minimum(const __m512i (&x)[N])
{
    if constexpr (Count == 1)
        return x[From];
    else
        return _mm512_min_epu8(minimum<From, Count / 2>(x), minimum<From + Count / 2, Count - Count / 2>(x));
}

struct IntelCore {
    static constexpr std::uint64_t Reciprocal = Reciprocal49;
    LOTTO_AVX512_INLINE static __m512i product(__m512i value, __m512i reciprocal)
    {
        return _mm512_madd52hi_epu64(_mm512_setzero_si512(), value, reciprocal);
    }
    // A multishift a register places each code, with two bits of the value
    // / 49 above it, which tagged clears.
    template <class Product>
    LOTTO_AVX512_INLINE static __m512i join(const Product& product, __m512i h0, __m512i h1, __m512i h2, __m512i h3,
                                            __m512i h4, __m512i h5, __m512i h6, __m512i h7, const Constants* k)
    {
        const auto code = [&](__m512i h, int q) LOTTO_AVX512_INLINE {
            return _mm512_multishift_epi64_epi8(constant(k->place[q]), product(h));
        };
        __m512i c = _mm512_ternarylogic_epi64(code(h0, 0), code(h1, 1), code(h2, 2), 0xFE);
        c = _mm512_ternarylogic_epi64(c, code(h3, 3), code(h4, 4), 0xFE);
        c = _mm512_ternarylogic_epi64(c, code(h5, 5), code(h6, 6), 0xFE);
        return _mm512_or_si512(c, code(h7, 7));
    }
    // The codes with their draws' tags.
    LOTTO_AVX512_INLINE static __m512i tagged(__m512i codes, __m512i tag, const Constants* k)
    {
        return _mm512_ternarylogic_epi64(codes, tag, constant(k->codeBits), 0xEC); // a & c | b
    }
    // Two chains of compares, for a shorter wait; the far one starts where
    // the draw has not stalled. Row u is the step's.
    LOTTO_AVX512_INLINE static __mmask64 fresh(__m512i codes, const Row* row, int u, __m512i offset, const Constants* k)
    {
        __mmask64 near = _mm512_cmpneq_epi8_mask(codes, _mm512_load_si512(row[u - 1]));
        __mmask64 far = _mm512_mask_cmpneq_epi8_mask(_mm512_cmplt_epu8_mask(offset, constant(k->stalled)), codes,
                                                     _mm512_load_si512(row[u - Lookback / 2 - 1]));
#pragma GCC unroll 4
        for (int d = 2; d <= Lookback / 2; ++d)
            near = _mm512_mask_cmpneq_epi8_mask(near, codes, _mm512_load_si512(row[u - d]));
#pragma GCC unroll 6
        for (int d = Lookback / 2 + 2; d <= Lookback; ++d)
            far = _mm512_mask_cmpneq_epi8_mask(far, codes, _mm512_load_si512(row[u - d]));
        return _kand_mask64(near, far);
    }
    LOTTO_AVX512_INLINE static __mmask64 zusatz(__mmask64 fresh, __m512i remaining, __m512i seven)
    {
        return _mm512_mask_testn_epi8_mask(fresh, remaining, seven);
    }
    // Each of the three pairs of planes, and the Zusatzzahl's tip bits, read
    // at the lanes that `x` names by a permute that keeps x's other bytes.
    LOTTO_AVX512_INLINE static __m512i readPlanes(__m512i x, const __m512i (&plane)[2][3], const __m512i (&onTip)[2],
                                                  const Constants*)
    {
        constexpr std::uint64_t pairBytes[4] = {
            eventBytes(EventRightAt, EventRightAt + 2), eventBytes(EventRightAt + 2, EventRightAt + 4),
            eventBytes(EventRightAt + 4, EventRightAt + 6), eventBytes(EventRightAt + 6, EventRightAt + 8)};
        // Unrolled, so that the planes stay in registers (see countRight).
#pragma GCC unroll 3
        for (int b = 0; b < 3; ++b)
            x = _mm512_mask2_permutex2var_epi8(plane[0][b], x, _cvtu64_mask64(pairBytes[b]), plane[1][b]);
        return _mm512_mask2_permutex2var_epi8(onTip[0], x, _cvtu64_mask64(pairBytes[3]), onTip[1]);
    }
    static constexpr bool ListLate = false;        // see Zen5Core
    static constexpr bool SparesRegisters = false; // see Zen5Core
    LOTTO_AVX512_INLINE static __m512i compress(__mmask64 bytes, __m512i from)
    {
        return _mm512_maskz_compress_epi8(bytes, from);
    }
    LOTTO_AVX512_INLINE static __m512i laneAndPlaneIndex(__m512i event, __m512i lanes, const Constants*)
    {
        constexpr std::uint64_t laneAndPlanes = eventBytes(LaneAt, LaneAt + 1) | eventBytes(EventRightAt, EventBytes);
        return _mm512_maskz_permutexvar_epi8(_cvtu64_mask64(laneAndPlanes), event, lanes);
    }
};

// The affine transform over GF(2) that shifts a byte right by 2: bit i of
// the result is the parity of x and the matrix's byte 7 - i.
constexpr std::uint64_t ShiftRight2 = 0x0408102040800000;
struct Zen5Core {
    static constexpr std::uint64_t Reciprocal = Reciprocal49Low;
    LOTTO_AVX512_INLINE static __m512i product(__m512i value, __m512i reciprocal)
    {
        return _mm512_mullo_epi64(value, reciprocal);
    }
    // Byte 7 of each product's qword holds its code times 4 and two bits of
    // the fraction below it: four two-table permutes gather them, each a
    // pair of registers' (one index serves all), three selects join the
    // pairs, and an affine transform over GF(2) shifts each byte right by 2.
    template <class Product>
    LOTTO_AVX512_INLINE static __m512i join(const Product& product, __m512i h0, __m512i h1, __m512i h2, __m512i h3,
                                            __m512i h4, __m512i h5, __m512i h6, __m512i h7, const Constants* k)
    {
        const __m512i p0 = product(h0), p1 = product(h1), p2 = product(h2), p3 = product(h3);
        const __m512i p4 = product(h4), p5 = product(h5), p6 = product(h6), p7 = product(h7);
        const __m512i top = constant(k->topBytes);
        const __m512i pairs = constant(k->pairLanes);
        const __m512i c01 = _mm512_permutex2var_epi8(p0, top, p1), c23 = _mm512_permutex2var_epi8(p2, top, p3);
        const __m512i c45 = _mm512_permutex2var_epi8(p4, top, p5), c67 = _mm512_permutex2var_epi8(p6, top, p7);
        const __m512i c = _mm512_ternarylogic_epi64(_mm512_ternarylogic_epi64(c01, c23, pairs, 0xE4),
                                                    _mm512_ternarylogic_epi64(c45, c67, pairs, 0xE4),
                                                    constant(k->quartetLanes), 0xE4); // c ? a : b
        return _mm512_gf2p8affine_epi64_epi8(c, _mm512_set1_epi64(static_cast<long long>(ShiftRight2)), 0);
    }
    // The codes' bits 6 and 7 are clear.
    LOTTO_AVX512_INLINE static __m512i tagged(__m512i codes, __m512i tag, const Constants*)
    {
        return _mm512_or_si512(codes, tag);
    }
    // A byte of codes ^ row is zero where the row holds the value, so their
    // minimum is non-zero where none does; one test of it against the lanes
    // that compare (a lookup of the offset: 0xFF below Lookback + 1, 0 where
    // the draw has stalled or the value is a Superzahl) makes the fresh
    // lanes. The offset, which waits for the last step's Zusatzzahlen, comes
    // in last.
    LOTTO_AVX512_INLINE static __mmask64 fresh(__m512i codes, const Row* row, int u, __m512i offset, const Constants* k)
    {
        __m512i differs[Lookback];
#pragma GCC unroll 11
        for (int d = 1; d <= Lookback; ++d)
            differs[d - 1] = _mm512_xor_si512(codes, _mm512_load_si512(row[u - d]));
        const __m512i unstalled = _mm512_permutex2var_epi8(constant(k->unstalled), offset, _mm512_setzero_si512());
        return _mm512_test_epi8_mask(minimum<0, Lookback>(differs), unstalled);
    }
    // Tested apart and and-ed in, so that the test waits for no mask.
    LOTTO_AVX512_INLINE static __mmask64 zusatz(__mmask64 fresh, __m512i remaining, __m512i seven)
    {
        return _kand_mask64(fresh, _mm512_testn_epi8_mask(remaining, seven));
    }
    // The permutes write every byte, and the constants in memory select
    // theirs: a mask made from a constant would take a general register and
    // an operation on the mask pipes each.
    LOTTO_AVX512_INLINE static __m512i readPlanes(__m512i x, const __m512i (&plane)[2][3], const __m512i (&onTip)[2],
                                                  const Constants* k)
    {
        __m512i pair[4];
#pragma GCC unroll 3
        for (int b = 0; b < 3; ++b)
            pair[b] = _mm512_permutex2var_epi8(plane[0][b], x, plane[1][b]);
        pair[3] = _mm512_permutex2var_epi8(onTip[0], x, onTip[1]);
#pragma GCC unroll 4
        for (int b = 0; b < 4; ++b)
            x = _mm512_ternarylogic_epi64(pair[b], x, constant(k->planeBytes[b]), 0xE4); // c ? a : b
        return x;
    }
    // Many tips' events are listed a step late, when their counters and the
    // tip bits of their Zusatzzahl (from the history) have long been made,
    // and not at the end of the step's longest chain.
    static constexpr bool ListLate = true;
    // Many tips' counters take six registers: registers are spared for
    // them where an operation or two a group can spare one (see sweep).
    static constexpr bool SparesRegisters = true;
    // A compress waits for the register it writes, zeroed or not: it gets
    // one that a zeroing idiom has just freed from any wait.
    LOTTO_AVX512_INLINE static __m512i compress(__mmask64 bytes, __m512i from)
    {
        __m512i to;
        asm("vpxord %0, %0, %0" : "=v"(to));
        return _mm512_mask_compress_epi8(to, bytes, from);
    }
    LOTTO_AVX512_INLINE static __m512i laneAndPlaneIndex(__m512i event, __m512i lanes, const Constants* k)
    {
        return _mm512_and_si512(_mm512_permutexvar_epi8(event, lanes), constant(k->laneAndPlaneBytes));
    }
};

constexpr Constants constants = makeConstants();

// The generator of every lane. Register q, qword l: lane 8l + q's state T =
// 2 S, the state of the value it takes next, without its low 12 bits: high
// = T >> 12, kept modulo 2^52 by the 52-bit multiplies. The low 12 bits step
// on their own, T' mod 2^12 = (A T + 2) mod 2^12, and since the lanes start
// multiples of 2^11 values apart they are the same in every lane. So a step
// is T_high' = A T_high + carry, carry = (A T_low + 2) >> 12 a number per
// step for all lanes (carries, period CarryPeriod), and the value, bits
// 33..63 of T, is bits 21..51 of T_high, whose code one multiply makes.
using Carries = std::uint64_t[CarryPeriod];
struct Generator {
    __m512i h0, h1, h2, h3, h4, h5, h6, h7;

    LOTTO_AVX512_INLINE inline void start(std::uint64_t state, Carries& carries)
    {
        alignas(64) std::uint64_t lanes[Lanes];
        const LottoRandom::Jump segment = LottoRandom::jump(Segment);
        std::uint64_t s = LottoRandom::jump(1)(state);
        std::uint64_t low = (2 * s) & LowMask;
        for (int j = 0; j < Lanes; ++j, s = segment(s))
            lanes[(j % 8) * 8 + j / 8] = (2 * s) >> LowBits;
        h0 = _mm512_load_si512(lanes);
        h1 = _mm512_load_si512(lanes + 8);
        h2 = _mm512_load_si512(lanes + 16);
        h3 = _mm512_load_si512(lanes + 24);
        h4 = _mm512_load_si512(lanes + 32);
        h5 = _mm512_load_si512(lanes + 40);
        h6 = _mm512_load_si512(lanes + 48);
        h7 = _mm512_load_si512(lanes + 56);
        for (std::uint64_t& carry : carries) {
            const std::uint64_t next = LottoRandom::Multiplier * low + 2;
            carry = next >> LowBits;
            low = next & LowMask;
        }
    }

    // The codes of step t, without their tags (Core::join places them at
    // their lanes' bytes), and the registers stepped on. The registers step
    // on only after every code is made: stepped beside each code, GCC placed
    // the last code later.
    template <class Core, bool WordsFromMemory = false>
    LOTTO_AVX512_INLINE inline __m512i codes(const Carries& carries, int t, const Constants* k)
    {
        // WordsFromMemory: loaded anew each step, not kept in registers.
        const std::uint64_t* word = k->words;
        if (WordsFromMemory)
            asm("" : "+r"(word));
        const auto wordOf = [&](int i, std::uint64_t value) LOTTO_AVX512_INLINE {
            return _mm512_set1_epi64(static_cast<long long>(WordsFromMemory ? word[i] : value));
        };
        const __m512i multiplier = wordOf(0, LottoRandom::Multiplier);
        const __m512i valueBits = wordOf(1, ValueBits);
        const __m512i reciprocal = wordOf(2, Core::Reciprocal);
        const __m512i carry = _mm512_set1_epi64(static_cast<long long>(carries[t % CarryPeriod]));
        const auto product = [&](const __m512i& high) LOTTO_AVX512_INLINE {
            return Core::product(_mm512_and_si512(high, valueBits), reciprocal);
        };
        const __m512i c = Core::join(product, h0, h1, h2, h3, h4, h5, h6, h7, k);
        h0 = _mm512_madd52lo_epu64(carry, h0, multiplier);
        h1 = _mm512_madd52lo_epu64(carry, h1, multiplier);
        h2 = _mm512_madd52lo_epu64(carry, h2, multiplier);
        h3 = _mm512_madd52lo_epu64(carry, h3, multiplier);
        h4 = _mm512_madd52lo_epu64(carry, h4, multiplier);
        h5 = _mm512_madd52lo_epu64(carry, h5, multiplier);
        h6 = _mm512_madd52lo_epu64(carry, h6, multiplier);
        h7 = _mm512_madd52lo_epu64(carry, h7, multiplier);
        return c;
    }
};

// The lanes' state between steps, one byte per lane.
struct Lanes512 {
    // The offset of the next value in its draw, SuperNext before a Superzahl.
    __m512i offset;
    // The different numbers the draw still needs before its Zusatzzahl; with
    // one tip, + 8 per right number; with many where the tuning spares
    // registers, + 8 per Zusatzzahl of the group so far (see sweep).
    __m512i remaining;
    __m512i tag; // the draw's tag
    __mmask64 zusatzBefore = 0;
};

// Hands the stalled lanes to repairLanes and takes their state back. The
// repaired lanes' draws get a new tag, and the values they drew so far too.
template <int TipSlots>
LOTTO_AVX512 bool repairIn(const Task& task, const std::uint64_t* tipCodes, Rows& rows, Histories& h, int now,
                           std::uint64_t stalled, Lanes512& lanes, __m512i (&hits)[TipSlots]);

// The lanes' state goes to the repair as copies, so that the compiler can
// keep the originals in registers.
template <int TipSlots>
LOTTO_AVX512_INLINE inline bool repair(const Task& task, const std::uint64_t* tipCodes, Rows& rows, Histories& h,
                                       int now, std::uint64_t stalled, Lanes512& lanes, __m512i (&hits)[TipSlots])
{
    Lanes512 l = lanes;
    __m512i x[TipSlots];
    for (int i = 0; i < TipSlots; ++i)
        x[i] = hits[i];
    const __m512i seven = _mm512_set1_epi8(7);
    if (TipSlots == 1) {
        // One tip's right numbers ride in `remaining`.
        x[0] = _mm512_and_si512(_mm512_srli_epi16(l.remaining, 3), seven);
        l.remaining = _mm512_and_si512(l.remaining, seven);
    }
    const bool ok = repairIn(task, tipCodes, rows, h, now, stalled, l, x);
    recountRepaired(rows, stalled, now);
    if (TipSlots == 1)
        l.remaining = _mm512_or_si512(l.remaining, _mm512_slli_epi16(x[0], 3));
    lanes = l;
    for (int i = 0; i < TipSlots; ++i)
        hits[i] = x[i];
    return ok;
}

template <int TipSlots>
[[gnu::noinline]] LOTTO_AVX512 bool repairIn(const Task& task, const std::uint64_t* tipCodes, Rows& rows, Histories& h,
                                             int now, std::uint64_t stalled, Lanes512& lanes, __m512i (&hits)[TipSlots])
{
    alignas(64) std::uint8_t offsets[Lanes], remainings[Lanes], tags[Lanes], laneHits[TipSlots][Lanes];
    _mm512_store_si512(offsets, lanes.offset);
    _mm512_store_si512(remainings, lanes.remaining);
    _mm512_store_si512(tags, lanes.tag);
    for (int i = 0; i < TipSlots; ++i)
        _mm512_store_si512(laneHits[i], hits[i]);
    if (!repairLanes(task, tipCodes, rows, &h.row[0][0], Lanes, now, stalled,
                     LaneBytes{offsets, remainings, &laneHits[0][0], Lanes}))
        return false;
    // The Superzahl still takes the old tag.
    const std::uint64_t superNext = retag(stalled, offsets, tags, &h.row[0][0], Lanes, now);
    lanes.offset = _mm512_load_si512(offsets);
    lanes.remaining = _mm512_load_si512(remainings);
    lanes.tag = _mm512_load_si512(tags);
    lanes.zusatzBefore = _kor_mask64(lanes.zusatzBefore, _cvtu64_mask64(superNext));
    for (int i = 0; i < TipSlots; ++i)
        hits[i] = _mm512_load_si512(laneHits[i]);
    return true;
}

// With more tips than one, the right numbers are counted in bit planes:
// plane[s][b], lane j, bit i holds bit b of the count of tip 8 s + i. A
// value adds its byte of tip bits (a table lookup of its code) to all
// counters at once by a ripple add, where a compare and an add per tip would
// take some five operations a tip.
constexpr int PlaneSets = (MaxTips + 7) / 8;
using Planes = __m512i[PlaneSets][3];

// Bit i of each lane: the three planes of a set, read as a number, are
// `least` or more.
LOTTO_AVX512_INLINE inline __m512i atLeast(const __m512i (&p)[3], int least)
{
    switch (least) {
    case 0: return _mm512_set1_epi8(-1);
    case 1: return _mm512_ternarylogic_epi64(p[2], p[1], p[0], 0xFE);
    case 2: return _mm512_or_si512(p[2], p[1]);
    case 3: return _mm512_ternarylogic_epi64(p[2], p[1], p[0], 0xF8);
    case 4: return p[2];
    case 5: return _mm512_ternarylogic_epi64(p[2], p[1], p[0], 0xE0);
    case 6: return _mm512_and_si512(p[2], p[1]);
    case 7: return _mm512_ternarylogic_epi64(p[2], p[1], p[0], 0x80);
    }
    return _mm512_setzero_si512();
}

// The repairs take a byte per tip and lane.
LOTTO_AVX512_INLINE inline void planesToHits(const Planes& plane, __m512i (&hits)[MaxTips])
{
    for (int i = 0; i < MaxTips; ++i) {
        const __m512i bit = _mm512_set1_epi8(static_cast<char>(1 << i % 8));
        hits[i] = _mm512_setzero_si512();
        for (int b = 0; b < 3; ++b)
            hits[i] = _mm512_mask_add_epi8(hits[i], _mm512_test_epi8_mask(plane[i / 8][b], bit), hits[i],
                                           _mm512_set1_epi8(static_cast<char>(1 << b)));
    }
}

LOTTO_AVX512_INLINE inline void hitsToPlanes(const __m512i (&hits)[MaxTips], Planes& plane)
{
    for (int s = 0; s < PlaneSets; ++s)
        for (int b = 0; b < 3; ++b)
            plane[s][b] = _mm512_setzero_si512();
    for (int i = 0; i < MaxTips; ++i)
        for (int b = 0; b < 3; ++b)
            plane[i / 8][b] = _mm512_mask_add_epi8(
                plane[i / 8][b], _mm512_test_epi8_mask(hits[i], _mm512_set1_epi8(static_cast<char>(1 << b))),
                plane[i / 8][b], _mm512_set1_epi8(static_cast<char>(1 << i % 8)));
}

// Lists a step's events as LaneEvents, in the order of their lanes, five to
// a register: the events' lanes by one compress, then each pair of planes
// (or of tip bits of the Zusatzzahl) read at them by a two-table byte
// permute (Core::readPlanes). A store writes four bytes past its fifth
// event, which the next store or nothing reads. Most steps have an event
// or two, so a step without any writes its register all the same instead
// of guessing a branch.
static_assert(PlaneSets == 2, "a LaneEvent's planes are two bytes, one per set");
template <class Core>
LOTTO_AVX512_INLINE inline void listStep(Rows& rows, int step, std::uint64_t eventLanes, const Planes& plane,
                                         const __m512i (&onTip)[PlaneSets], const Constants* k)
{
    const int count = std::popcount(eventLanes);
    const __m512i lanes = _mm512_maskz_compress_epi8(_cvtu64_mask64(eventLanes), constant(k->laneNumber));
    const __m512i stepBytes = _mm512_and_si512(_mm512_set1_epi16(static_cast<short>(step)), constant(k->stepWords));
    __m512i event = constant(k->eventOfByte);
    LaneEvent* const out = rows.events + rows.eventCount;
    for (int listed = 0;;) {
        // Each byte of the event's fields after its step: its lane, + 64
        // where the byte is the second set's.
        __m512i x = _mm512_or_si512(Core::laneAndPlaneIndex(event, lanes, k), constant(k->setOfByte));
        x = Core::readPlanes(x, plane, onTip, k);
        _mm512_storeu_si512(out + listed, _mm512_or_si512(x, stepBytes));
        listed += EventsPerRegister;
        if (listed >= count) [[likely]]
            break;
        event = _mm512_add_epi8(event, _mm512_set1_epi8(EventsPerRegister));
    }
    rows.eventCount += static_cast<std::uint32_t>(count);
}

// The byte constants of a step: with one tip in registers, with many in
// memory, as operands, where the counters take the registers.
struct StepBytes {
    __m512i one, six, seven, tagStep;
};

// One tip's step of the events: about every seventh step ends some lane's
// draw with an event, at random, so a row costs less than a guessed branch.
// The right numbers count in eights in `remaining`, which a Zusatzzahl
// leaves at 8 times them. What a number adds is one lookup of its code
// (numberStep) and one add, where a bit test, a mask and two adds would
// lengthen the chain from one step's `remaining` to the next.
struct OneTipEvents {
    const std::uint8_t* numberStep; // per code: 8 - 1 on the tip (bit 7 clear), else -1
    __m512i belowThreshold;         // 8 times the right numbers an event needs, - 1
    __m512i flag;                   // ZusatzOnTip in every byte
    int eventSteps = 0;
    std::uint32_t rowEvents = 0;

    LOTTO_AVX512_INLINE inline void step(Rows& rows, int t, __m512i codes, __mmask64 number, __mmask64 zusatz,
                                         __m512i& remaining)
    {
        const __m512i step = _mm512_permutexvar_epi8(codes, constant(numberStep));
        remaining = _mm512_mask_add_epi8(remaining, number, remaining, step);
        const std::uint64_t events = _cvtmask64_u64(_mm512_mask_cmpgt_epu8_mask(zusatz, remaining, belowThreshold));
        rows.eventLanes[t] = events;
        rows.eventSteps[eventSteps] = static_cast<std::uint16_t>(t);
        eventSteps += events != 0;
        // The events' bytes of eventHits; bit 7: this value, the Zusatzzahl,
        // is on the tip (remaining | ~step & flag).
        _mm512_storeu_si512(
            rows.eventHits + rowEvents,
            _mm512_maskz_compress_epi8(_cvtu64_mask64(events), _mm512_ternarylogic_epi64(remaining, step, flag, 0xF2)));
        rowEvents += static_cast<std::uint32_t>(std::popcount(events));
    }
};

// Many tips' step of the counters: the ripple add of each set's tip bits,
// for the lanes whose value is one of the draw's numbers; returns the lanes
// with `threshold` right numbers or more for some tip, as bytes: after the
// step's value, or (TestBefore) before it, which is the same for the lanes
// at their Zusatzzahl, as it adds nothing, and waits for no add. Every loop
// over the planes is unrolled, here and in listStep: as loops, GCC 12 kept
// the planes in memory and read them in a loop of permutes each step.
//
// A lane's counters start anew at its Superzahl, the step after the
// Zusatzzahl that listed them: the ripple add's operations clear them
// there, where `kept` is 0 and the value adds nothing, one operation a step
// for what took six after the listing. A repair that ends a draw leaves its
// lane with counters of 0 already.
template <bool TestBefore>
LOTTO_AVX512_INLINE inline __m512i
countRight(Planes& plane, __m512i (&onTip)[PlaneSets], __m512i codes, __mmask64 number, __mmask64 superNow,
           const std::uint8_t (&member)[PlaneSets][64], bool secondSet, int threshold)
{
    const __m512i kept = _mm512_movm_epi8(_knot_mask64(superNow));
    __m512i enough = _mm512_setzero_si512();
#pragma GCC unroll 2
    for (int s = 0; s < PlaneSets; ++s) {
        if (s > 0 && !secondSet) {
            onTip[s] = _mm512_setzero_si512();
            continue;
        }
        // The table as an operand, like the rows.
        const std::uint8_t* table = member[s];
        asm("" : "+r"(table));
        onTip[s] = _mm512_permutexvar_epi8(codes, constant(table));
        if (TestBefore)
            enough = _mm512_or_si512(enough, atLeast(plane[s], threshold));
        const __m512i add = _mm512_maskz_mov_epi8(number, onTip[s]);
        const __m512i carry = _mm512_and_si512(plane[s][0], add);
        const __m512i carryOn = _mm512_ternarylogic_epi64(plane[s][1], plane[s][0], add, 0x80); // a & b & c
        plane[s][2] = _mm512_ternarylogic_epi64(plane[s][2], kept, carryOn, 0xEA);              // a & b | c
        plane[s][1] = _mm512_ternarylogic_epi64(plane[s][1], kept, carry, 0x6A);                // a & b ^ c
        plane[s][0] = _mm512_ternarylogic_epi64(plane[s][0], kept, add, 0x6A);
        if (!TestBefore)
            enough = _mm512_or_si512(enough, atLeast(plane[s], threshold));
    }
    return enough;
}

// Each set's tip bits of the codes.
LOTTO_AVX512_INLINE inline void tipBitsOf(__m512i (&onTip)[PlaneSets], __m512i codes,
                                          const std::uint8_t (&member)[PlaneSets][64], bool secondSet)
{
#pragma GCC unroll 2
    for (int s = 0; s < PlaneSets; ++s) {
        const std::uint8_t* table = member[s];
        asm("" : "+r"(table));
        onTip[s] = s > 0 && !secondSet ? _mm512_setzero_si512() : _mm512_permutexvar_epi8(codes, constant(table));
    }
}

// The Zusatzzahlen before the next group, from those before group c /
// GroupSteps and the group's count per lane.
LOTTO_AVX512_INLINE inline void countGroup(Rows& rows, int c, __m512i groupCount)
{
    const int g = c / GroupSteps;
    _mm512_storeu_si512(&rows.zusatzBefore[g + 1][0],
                        _mm512_add_epi16(_mm512_loadu_si512(&rows.zusatzBefore[g][0]),
                                         _mm512_cvtepu8_epi16(_mm512_castsi512_si256(groupCount))));
    _mm512_storeu_si512(&rows.zusatzBefore[g + 1][32],
                        _mm512_add_epi16(_mm512_loadu_si512(&rows.zusatzBefore[g][32]),
                                         _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(groupCount, 1))));
}

// The events of step t, which ended with the codes of `row`, listed a step
// late: from the counters as they stand before the next step's value, and
// the tip bits of those codes.
template <class Core>
LOTTO_AVX512_INLINE inline void listLate(Rows& rows, int t, const Row& row, std::uint64_t events, const Planes& plane,
                                         const std::uint8_t (&member)[PlaneSets][64], bool secondSet,
                                         const Constants* k)
{
    __m512i onTip[PlaneSets];
    tipBitsOf(onTip, _mm512_load_si512(row), member, secondSet);
    listStep<Core>(rows, t, events, plane, onTip, k);
}

// Many tips' step: the counters (countRight) and the events, listed now or,
// where the tuning lists them late, the last step's now and this step's
// kept for the next.
template <class Core>
LOTTO_AVX512_INLINE inline void manyTipsStep(Rows& rows, int t, const Row& before, __m512i codes, __mmask64 number,
                                             __mmask64 zusatz, __mmask64 superNow, Planes& plane,
                                             std::uint64_t& eventsBefore, const std::uint8_t (&member)[PlaneSets][64],
                                             bool secondSet, int threshold, const Constants* k)
{
    if constexpr (Core::ListLate)
        listLate<Core>(rows, t - 1, before, eventsBefore, plane, member, secondSet, k);
    __m512i onTip[PlaneSets];
    const __m512i enough =
        countRight<Core::ListLate>(plane, onTip, codes, number, superNow, member, secondSet, threshold);
    const std::uint64_t events = _cvtmask64_u64(_mm512_mask_test_epi8_mask(zusatz, enough, enough));
    if constexpr (Core::ListLate)
        eventsBefore = events;
    else
        listStep<Core>(rows, t, events, plane, onTip, k);
}

// Least: the threshold, fixed for the thresholds the blocks ask for, so that
// the test for it is one operation; 0 takes task.threshold.
template <class Core, bool OneTip, int Least>
LOTTO_AVX512 Status sweep(const Task& task, Rows& rows)
{
    // The tables stay in memory, as operands: in registers they would crowd
    // out the lanes' state, and the compiler would rebuild byte constants
    // from general registers on the shuffle port.
    const Constants* k = &constants;
    asm("" : "+r"(k));

    // With many tips, where the tuning spares registers for the counters,
    // the generator's words come from memory each step.
    constexpr bool WordsFromMemory = Core::SparesRegisters && !OneTip;
    // And a group's Zusatzzahlen count in bits 3..7 of `remaining`, above the
    // numbers still needed.
    constexpr bool CountInRemaining = Core::SparesRegisters && !OneTip;
    Generator generator;
    alignas(64) Carries carries;
    generator.start(task.state, carries);
    const StepBytes oneTipBytes{_mm512_set1_epi8(1), _mm512_set1_epi8(DrawNumbers), _mm512_set1_epi8(7),
                                _mm512_set1_epi8(static_cast<char>(TagStep))};
    const __m512i superNext = _mm512_set1_epi8(static_cast<char>(SuperNext));

    const int tips = OneTip ? 1 : task.tipCount;
    std::uint64_t tipCodes[MaxTips];
    alignas(64) std::uint8_t numberStep[64];
    alignas(64) std::uint8_t member[PlaneSets][64] = {}; // per code, bit i: on tip 8 s + i
    for (int i = 0; i < MaxTips; ++i) {
        tipCodes[i] = i < tips ? codesOf(task.tipNumbers[i], codeOf) : 0;
        for (int code = 0; code < 64; ++code)
            member[i / 8][code] = static_cast<std::uint8_t>(member[i / 8][code] | (tipCodes[i] >> code & 1u) << i % 8);
    }
    // What a number adds to `remaining`: one number less needed, and 8 more
    // when it is on the tip (bit 7 is clear then and set otherwise, which
    // tells the Zusatzzahl's bit of eventHits).
    for (int code = 0; code < 64; ++code)
        numberStep[code] = static_cast<std::uint8_t>(tipCodes[0] >> code & 1u ? 8 - 1 : -1);
    OneTipEvents oneTip{numberStep, _mm512_set1_epi8(static_cast<char>(8 * task.threshold - 1)),
                        _mm512_set1_epi8(static_cast<char>(ZusatzOnTip))};
    __m512i oneTipHits[1] = {_mm512_setzero_si512()}; // unused: one tip's right numbers ride in `remaining`
    Planes plane;
    for (auto& set : plane)
        for (__m512i& p : set)
            p = _mm512_setzero_si512();
    const bool secondSet = tips > 8;
    const int threshold = Least != 0 ? Least : task.threshold;
    Lanes512 lanes{_mm512_setzero_si512(), oneTipBytes.six, _mm512_setzero_si512()};
    __m512i groupCount = _mm512_setzero_si512();
    std::uint64_t eventsBefore = 0; // the last step's events, when they are listed a step late

    std::memset(rows.zusatzBefore[0], 0, sizeof rows.zusatzBefore[0]);
    Histories h;
    std::memset(h.row, 0xFF, sizeof h.row); // a tag no draw has at first: before the block nothing repeats

    // Each step makes the next one's codes, so that its compares need not
    // wait for its own.
    __m512i pending = generator.codes<Core, WordsFromMemory>(carries, 0, k);
    for (int c = 0; c < Steps; c += GroupSteps) {
        if (c % HaltSteps == 0 && task.halt && task.halt->load(std::memory_order_relaxed))
            return Status::Halted;
        if (!OneTip
            && rows.eventCapacity - rows.eventCount < (GroupSteps + Core::ListLate) * Lanes + EventsPerRegister + 1) {
            // Maybe too little room for the group's events: full, so that the
            // block is swept again with more room. With some room left it
            // would count as failed, and every block drawn one value at a
            // time until a repair happened to fill the list exactly.
            rows.eventCount = rows.eventCapacity;
            return Status::Overflow;
        }
        Row* const ring = h.row + History + c % History;
        // Not unrolled: a step is some 800 bytes of code, and sixteen of them
        // are more than the decoded-instruction cache keeps.
#pragma GCC unroll 1
        for (int u = 0; u < GroupSteps; ++u) {
            const int t = c + u;
            // The rows are loaded anew each step: kept in registers they
            // would crowd out the lanes' state.
            Row* row = ring;
            asm("" : "+r"(row));
            const StepBytes bytes =
                OneTip ? oneTipBytes
                       : StepBytes{constant(k->one), constant(k->six), constant(k->seven), constant(k->tagStep)};
            const __m512i codes = Core::tagged(pending, lanes.tag, k);
            const __mmask64 superNow = lanes.zusatzBefore; // the lanes whose value is a Superzahl
            // After the Superzahl the next draw takes the next tag. Stepped
            // here, before this step's Zusatzzahlen are found, the last
            // step's mask is free for them (later, GCC copied it through a
            // general register: two operations a step).
            lanes.tag = _mm512_mask_add_epi8(lanes.tag, superNow, lanes.tag, bytes.tagStep);
            pending = generator.codes<Core, WordsFromMemory>(carries, t + 1, k);

            const __mmask64 fresh = Core::fresh(codes, row, u, lanes.offset, k);
            _mm512_store_si512(row[u], codes);
            _mm512_store_si512(row[u - History], codes);

            // The seventh new value is the Zusatzzahl.
            const __mmask64 zusatz = Core::zusatz(fresh, lanes.remaining, bytes.seven);
            const __mmask64 number = _kandn_mask64(zusatz, fresh);
            if (!OneTip)
                lanes.remaining = _mm512_mask_sub_epi8(lanes.remaining, number, lanes.remaining, bytes.one);
            lanes.offset = _mm512_mask_mov_epi8(_mm512_add_epi8(lanes.offset, bytes.one), zusatz, superNext);
            lanes.zusatzBefore = zusatz;
            if (!CountInRemaining)
                groupCount = _mm512_mask_add_epi8(groupCount, zusatz, groupCount, bytes.one);
            rows.zusatz[t] = _cvtmask64_u64(zusatz);

            if (OneTip)
                oneTip.step(rows, t, codes, number, zusatz, lanes.remaining);
            else
                manyTipsStep<Core>(rows, t, row[u - 1], codes, number, zusatz, superNow, plane, eventsBefore, member,
                                   secondSet, threshold, k);
            if (CountInRemaining) // six needed, and a Zusatzzahl more above them
                lanes.remaining =
                    _mm512_mask_add_epi8(lanes.remaining, zusatz, lanes.remaining, constant(k->neededAndZusatz));
            else
                lanes.remaining = _mm512_mask_mov_epi8(lanes.remaining, zusatz, bytes.six);
        }
        if (CountInRemaining) {
            groupCount = _mm512_and_si512(_mm512_srli_epi16(lanes.remaining, 3), constant(k->lowFive));
            lanes.remaining = _mm512_and_si512(lanes.remaining, constant(k->seven));
        }
        countGroup(rows, c, groupCount);
        groupCount = _mm512_setzero_si512();

        // A lane stalls on a draw that needs more than Lookback values; it
        // waits at most GroupSteps steps here before its repair, the last at
        // the block's end.
        const __mmask64 stalled = _kand_mask64(_mm512_cmpge_epu8_mask(lanes.offset, constant(k->stalled)),
                                               _mm512_cmpneq_epi8_mask(lanes.offset, superNext));
        if (stalled) {
            bool repaired;
            const int now = c + GroupSteps;
            if (OneTip) {
                repaired = repair(task, tipCodes, rows, h, now, _cvtmask64_u64(stalled), lanes, oneTipHits);
            } else {
                __m512i hits[MaxTips];
                planesToHits(plane, hits);
                repaired = repair(task, tipCodes, rows, h, now, _cvtmask64_u64(stalled), lanes, hits);
                hitsToPlanes(hits, plane);
            }
            if (!repaired)
                return Status::Overflow;
        }
    }
    if (Core::ListLate && !OneTip)
        listLate<Core>(rows, Steps - 1, h.row[History + (Steps - 1) % History], eventsBefore, plane, member, secondSet,
                       k);
    rows.eventStepCount = oneTip.eventSteps;
    rows.rowEventCount = oneTip.rowEvents;
    return Status::Done;
}

template <class Core>
Status run(const Task& task, Rows& rows)
{
    if (task.tipCount == 1)
        return sweep<Core, true, 0>(task, rows);
    switch (task.threshold) {
    case 2: return sweep<Core, false, 2>(task, rows);
    case 3: return sweep<Core, false, 3>(task, rows);
    }
    return sweep<Core, false, 0>(task, rows);
}

// A step's event lanes by one compress, and sixteen words at a time by one
// byte permute from them and the step's bytes of eventHits.
static_assert(ListedStepShift == 8 && ListedHitsShift == 24, "a listed word's bytes: lane, step, step, hits");
constexpr int WordsPerRegister = 16;
constexpr std::uint64_t LaneAndHitsBytes = 0x9999999999999999u; // bytes 0 and 3 of each word
template <class Core>
LOTTO_AVX512 std::uint32_t list64(const Rows& rows, std::uint32_t* listed)
{
    const Constants& k = constants;
    const __m512i lanesInOrder = constant(k.laneNumber);
    const __m512i wordBytes = constant(k.wordBytes);
    const __mmask64 laneAndHits = _cvtu64_mask64(LaneAndHitsBytes);
    const __m512i nextWords = _mm512_set1_epi8(WordsPerRegister);
    std::uint32_t n = 0;
    for (int s = 0; s < rows.eventStepCount; ++s) {
        const std::uint32_t t = rows.eventSteps[s];
        const __mmask64 lanes = _cvtu64_mask64(rows.eventLanes[t]);
        const __m512i step = _mm512_set1_epi32(static_cast<int>(t << ListedStepShift));
        const __m512i laneBytes = Core::compress(lanes, lanesInOrder);
        const __m512i hitBytes = _mm512_loadu_si512(rows.eventHits + n);
        const int count = std::popcount(_cvtmask64_u64(lanes));
        __m512i pickNext = wordBytes;
        for (int c = 0;; c += WordsPerRegister) {
            _mm512_storeu_si512(listed + n + c, _mm512_or_si512(step, _mm512_maskz_permutex2var_epi8(
                                                                          laneAndHits, laneBytes, pickNext, hitBytes)));
            if (c + WordsPerRegister >= count) [[likely]]
                break;
            pickNext = _mm512_add_epi8(pickNext, nextWords);
        }
        n += static_cast<std::uint32_t>(count);
    }
    return n;
}

// The qword of 64 at `index` (0..63), from eight registers in order: a
// two-table permute reads bits 0..3, bit 4 picks the pair of registers and
// bit 5 the half.
constexpr int SecondPairBit = 16, UpperHalfBit = 32;
LOTTO_AVX512_INLINE inline __m512i lookup64(const __m512i (&table)[8], __m512i index)
{
    const __m512i low = _mm512_permutex2var_epi64(table[0], index, table[1]);
    const __m512i lowMiddle = _mm512_permutex2var_epi64(table[2], index, table[3]);
    const __m512i highMiddle = _mm512_permutex2var_epi64(table[4], index, table[5]);
    const __m512i high = _mm512_permutex2var_epi64(table[6], index, table[7]);
    const __mmask8 second = _mm512_test_epi64_mask(index, _mm512_set1_epi64(SecondPairBit));
    const __mmask8 upper = _mm512_test_epi64_mask(index, _mm512_set1_epi64(UpperHalfBit));
    return _mm512_mask_blend_epi64(upper, _mm512_mask_blend_epi64(second, low, lowMiddle),
                                   _mm512_mask_blend_epi64(second, highMiddle, high));
}

// The sieve eight events a round, a 64-bit lane each, without a gather
// (on some processors one costs as much as twenty other operations): the
// lanes' starts stay in eight registers, and the jumps of a round's steps
// are read sixteen steps at once. The rounds do not wait for each other.
//
// A round is bound by the two ports that take 512-bit operations, so it
// spends few of them (some 33, where it took 47: three rule sets 3 % faster,
// the current rules 2 %, on an Ice Lake server core):
// - the permutes read only an index's low bits, so the words themselves
//   index the lanes' starts, and their steps less the first step, with the
//   right numbers still above them, index the jumps;
// - the list is in the order of its steps, so the first and the last word
//   tell whether all steps lie within the sixteen a read serves, which in
//   a list as dense as the later rules make they nearly always do;
// - the Superzahl's offset rides in the multiply's addend;
// - the words are kept as they came, 32 bits each, and not narrowed again.
constexpr int SieveRound = 8;    // events a round, a 64-bit lane each
constexpr int JumpsPerRead = 16; // steps whose jumps one two-table permute serves
LOTTO_AVX512 std::uint32_t sieve8(const SieveTask& task, const std::uint32_t* listed, std::uint32_t count,
                                  std::uint32_t* out)
{
    // The value x's Superzahl is right when y = x + 10 - superZahl is a
    // multiple of ten. y ceil(2^52 / 10) mod 2^52 is (y mod 10) 2^52 / 10 +
    // 0.4 y, and 0.4 y < 2^44 for every 31-bit x: so its bits 44..51 are all
    // zero exactly then. The multiply adds its low 52 bits to (10 -
    // superZahl) ceil(2^52 / 10); bits from 52 up, where the sum may carry,
    // do not matter.
    constexpr std::uint64_t Reciprocal10 = (std::uint64_t(1) << 52) / 10 + 1;
    static_assert((std::uint64_t(1) << 52) % 10 != 0);
    const __m512i reciprocal10 = _mm512_set1_epi64(static_cast<long long>(Reciprocal10));
    const __m512i toMultiple = _mm512_set1_epi64(
        static_cast<long long>(std::uint64_t(10 - task.superZahl) * Reciprocal10 & ((std::uint64_t(1) << 52) - 1)));
    const __m512i above = _mm512_set1_epi64(static_cast<long long>(std::uint64_t(0xFF) << 44));
    const __m512i valueBits = _mm512_set1_epi64(0x7FFFFFFF); // LottoRandom::valueOf's
    const __m256i superRightBit = _mm256_set1_epi32(ListedSuperRight);
    // `alone` right or more: bits 3..5 of the byte of eventHits, read as a number.
    const __m256i rightBits = _mm256_set1_epi32(0x38 << ListedHitsShift);
    const __m256i aloneHits = _mm256_set1_epi32(8 * task.alone << ListedHitsShift);
    __m512i laneStart[8];
    for (int r = 0; r < 8; ++r)
        laneStart[r] = _mm512_loadu_si512(task.laneStart + 8 * r);
    std::uint32_t kept = 0;
    for (std::uint32_t e = 0; e < count; e += SieveRound) {
        const std::uint32_t n = std::min<std::uint32_t>(count - e, SieveRound);
        const __mmask8 valid = static_cast<__mmask8>((1u << n) - 1);
        const __m256i words = _mm256_maskz_loadu_epi32(valid, listed + e);
        const __m512i word = _mm512_cvtepu32_epi64(words);
        // Each step less the first, in the low bits.
        const __m512i steps = _mm512_srli_epi64(word, ListedStepShift);
        const __m512i later = _mm512_sub_epi64(steps, _mm512_broadcastq_epi64(_mm512_castsi512_si128(steps)));
        const int first = listedStep(listed[e]);
        const std::uint64_t* mul = task.jumps->mul + first + NextDrawAfterZusatz;
        const std::uint64_t* add = task.jumps->add + first + NextDrawAfterZusatz;
        __m512i m = _mm512_permutex2var_epi64(_mm512_loadu_si512(mul), later, _mm512_loadu_si512(mul + 8));
        __m512i a = _mm512_permutex2var_epi64(_mm512_loadu_si512(add), later, _mm512_loadu_si512(add + 8));
        if (listedStep(listed[e + n - 1]) - first >= JumpsPerRead) [[unlikely]] {
            // The steps further on, sixteen from the first not yet served,
            // which each pass serves at least: the loop ends, whatever the
            // order of the words.
            const __m512i step =
                _mm512_and_si512(steps, _mm512_set1_epi64((1 << (ListedHitsShift - ListedStepShift)) - 1));
            __mmask8 todo = _mm512_mask_cmpge_epu64_mask(valid, _mm512_sub_epi64(step, _mm512_set1_epi64(first)),
                                                         _mm512_set1_epi64(JumpsPerRead));
            while (todo != 0) {
                const int next = listedStep(listed[e + static_cast<unsigned>(std::countr_zero(_cvtmask8_u32(todo)))]);
                const __m512i further = _mm512_sub_epi64(step, _mm512_set1_epi64(next));
                const __mmask8 near = _mm512_mask_cmplt_epu64_mask(todo, further, _mm512_set1_epi64(JumpsPerRead));
                mul = task.jumps->mul + next + NextDrawAfterZusatz;
                add = task.jumps->add + next + NextDrawAfterZusatz;
                m = _mm512_mask_mov_epi64(
                    m, near, _mm512_permutex2var_epi64(_mm512_loadu_si512(mul), further, _mm512_loadu_si512(mul + 8)));
                a = _mm512_mask_mov_epi64(
                    a, near, _mm512_permutex2var_epi64(_mm512_loadu_si512(add), further, _mm512_loadu_si512(add + 8)));
                todo = _kandn_mask8(near, todo);
            }
        }
        const __m512i state = _mm512_add_epi64(_mm512_mullo_epi64(lookup64(laneStart, word), m), a);
        const __m512i value = _mm512_and_si512(_mm512_srli_epi64(state, 32), valueBits);
        const __mmask8 superRight =
            _mm512_testn_epi64_mask(_mm512_madd52lo_epu64(toMultiple, value, reciprocal10), above);
        const __mmask8 keep = _kand_mask8(
            valid, _kor_mask8(superRight, _mm256_cmpge_epu32_mask(_mm256_and_si256(words, rightBits), aloneHits)));
        const __m256i marked = _mm256_mask_or_epi32(words, superRight, words, superRightBit);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + kept), _mm256_maskz_compress_epi32(keep, marked));
        kept += static_cast<std::uint32_t>(std::popcount(static_cast<unsigned>(keep)));
    }
    return kept;
}

} // namespace

Kernel avx512Kernel()
{
    return &run<IntelCore>;
}

Kernel avx512Zen5Kernel()
{
    return &run<Zen5Core>;
}

ListEvents avx512ListEvents()
{
    return &list64<IntelCore>;
}

ListEvents avx512Zen5ListEvents()
{
    return &list64<Zen5Core>;
}

Sieve avx512Sieve()
{
    return &sieve8;
}

} // namespace sweep

#else

namespace sweep {
Kernel avx512Kernel()
{
    return nullptr;
}
Kernel avx512Zen5Kernel()
{
    return nullptr;
}
ListEvents avx512ListEvents()
{
    return nullptr;
}
ListEvents avx512Zen5ListEvents()
{
    return nullptr;
}
Sieve avx512Sieve()
{
    return nullptr;
}
} // namespace sweep

#endif
