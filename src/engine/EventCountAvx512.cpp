// Many tips' events counted in 512-bit registers (sweep::CountEvents), for
// both AVX-512 tunings alike: the rounds wait for no mask chain.
//
// Overview. A round takes sixteen events of a lane and counts, for each
// number of right numbers R the call counts, each tip's events with R right,
// and of those the ones with the Zusatzzahl on the tip, in four operations
// per R:
//
//  1. The events' dwords are sorted into three registers, a dword an event:
//     its step, its planes 0 and 1 (right[0], right[1]) and its plane 2 and
//     Zusatzzahl plane. Their bytes are then laid out by group: byte 16g + e
//     of a plane register is a byte of event e's plane, the low byte (tips 0
//     to 7) for even g and the high byte (tips 8 to 15) for odd g.
//  2. A ternary operation of the three planes is the set of tips with R
//     right, in every group at once; groups 2 and 3 of the plane it is
//     and-ed with (`kept`) are the Zusatzzahl planes, groups 0 and 1 all
//     ones, and every byte of an event that does not count is zero.
//  3. One affine transform over GF(2) per qword, with the qword as its
//     matrix, turns the qword's eight bytes, eight events of one group, so
//     that byte i holds bit i of each: a tip's column becomes a byte.
//  4. A byte popcount is then that tip's count in the eight events, added to
//     a byte counter.
//
// Invariants:
//  - Every byte counter gains at most 8 a round, so they are moved to words
//    every 31 rounds (248 < 256), and the words, which gain at most 248 each
//    time, to the 64-bit counts every 256 times (63488 < 65536).
//  - An event that does not count (outside its lane's steps, past the
//    lane's end, or left to the caller) is zero in `kept`, so it is in no
//    tip's set: every R is at least 1, and the plane and-ed with `kept` is
//    one whose bit in R is set.
//  - The bits of tips past task.tipCount are counted too but never read.
//
// Registers: a round's three dword registers (step; planes 0 and 1; plane 2
// and the Zusatzzahl plane), the three plane registers by group, `kept`, and
// for each R counted a register of byte counters and two of word counters
// (Counter).
#include "Avx512.h"
#include "LaneSweep.h"

#if LOTTO_VECTOR_PATHS
#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

namespace sweep {
namespace {

constexpr int Round = 16; // events a round
constexpr int Groups = 4; // of Round bytes in a plane register
constexpr int EventDwords = sizeof(LaneEvent) / 4;
static_assert(Groups * Round == 64 && EventDwords == 3 && EventDwords * Round == 48);
// The bytes of groups 1 (tips 8 to 15, of the right numbers), 0 and 1, and
// a round's mask of events repeated in every group.
constexpr std::uint64_t GroupOneBytes = 0xFFFF0000u;
constexpr std::uint64_t RightGroupBytes = 0xFFFFFFFFu;
constexpr std::uint64_t EveryGroup = 0x0001000100010001u;
constexpr int ByteRounds = 31;
constexpr int WordFlushes = 256;
static_assert(ByteRounds * 8 < 256 && ByteRounds * 8 * WordFlushes < 65536);
static_assert(sizeof(LaneEvent) == 12 && offsetof(LaneEvent, right) == 4 && offsetof(LaneEvent, zusatzOnTip) == 10
              && MaxTips <= 16);

struct alignas(64) Layout {
    std::int32_t dwordOf[EventDwords][Round]; // the event's dword f, 3e + f
    std::uint8_t low[64];                     // byte 16g + e: byte g % 2 of event e's dword (plane 0, or 2)
    // And byte 2 + g % 2 (plane 1, or the Zusatzzahl plane); + 64 in groups
    // 0 and 1, where `kept` takes a byte of ones (a permute of one register
    // reads bits 0..5 alone).
    std::uint8_t high[64];
    std::uint8_t bitOfByte[64]; // 1 << i at byte i of each qword
};
constexpr Layout makeLayout()
{
    Layout l{};
    for (int f = 0; f < EventDwords; ++f)
        for (int e = 0; e < Round; ++e)
            l.dwordOf[f][e] = EventDwords * e + f;
    for (int g = 0; g < Groups; ++g)
        for (int e = 0; e < Round; ++e) {
            const int b = Round * g + e;
            l.low[b] = static_cast<std::uint8_t>(4 * e + g % 2);
            l.high[b] = static_cast<std::uint8_t>(4 * e + 2 + g % 2 + (g < 2 ? 64 : 0));
            l.bitOfByte[b] = static_cast<std::uint8_t>(1u << (b % 8));
        }
    return l;
}
constexpr Layout layout = makeLayout();
// The dwords of events 11 to 15 (and 10 of dword 2) lie in the third register.
constexpr __mmask16 InThird[3] = {0xF800, 0xF800, 0xFC00};

LOTTO_AVX512_INLINE inline __m512i load(const void* p)
{
    return _mm512_load_si512(p);
}

LOTTO_AVX512_INLINE inline __mmask16 firstDwords(std::uint32_t n) // of 16
{
    return static_cast<__mmask16>(n >= Round ? 0xFFFFu : (1u << n) - 1);
}

template <int Fewest, int SlowFrom>
struct Counter {
    static constexpr int Rights = SlowFrom - Fewest;
    __m512i bytes[Rights], lowWords[Rights], highWords[Rights];
    std::uint64_t (&out)[MaxTips][DrawNumbers + 1][2];
    int tipCount;

    LOTTO_AVX512_INLINE inline void clearBytes()
    {
#pragma GCC unroll 8
        for (int k = 0; k < Rights; ++k)
            bytes[k] = _mm512_setzero_si512();
    }
    LOTTO_AVX512_INLINE inline void clearWords()
    {
#pragma GCC unroll 8
        for (int k = 0; k < Rights; ++k)
            lowWords[k] = highWords[k] = _mm512_setzero_si512();
    }
    LOTTO_AVX512_INLINE inline void bytesToWords()
    {
#pragma GCC unroll 8
        for (int k = 0; k < Rights; ++k) {
            lowWords[k] = _mm512_add_epi16(lowWords[k], _mm512_cvtepu8_epi16(_mm512_castsi512_si256(bytes[k])));
            highWords[k] = _mm512_add_epi16(highWords[k], _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(bytes[k], 1)));
        }
        clearBytes();
    }
    LOTTO_AVX512 void wordsToCounts()
    {
        alignas(64) std::uint16_t words[64];
#pragma GCC unroll 8
        for (int k = 0; k < Rights; ++k) {
            _mm512_store_si512(words, lowWords[k]);
            _mm512_store_si512(words + 32, highWords[k]);
            // Byte 8q + i counted tip i + 8 (g % 2) of group g = q / 2, in
            // its qwords 2g and 2g + 1.
            for (int g = 0; g < Groups; ++g)
                for (int i = 0; i < 8; ++i) {
                    const int tip = i + 8 * (g % 2);
                    if (tip >= tipCount)
                        continue;
                    const std::uint64_t n = words[Round * g + i] + words[Round * g + 8 + i];
                    if (g < 2) {
                        out[tip][Fewest + k][0] += n; // less those with the Zusatzzahl, below
                    } else {
                        out[tip][Fewest + k][1] += n;
                        out[tip][Fewest + k][0] -= n;
                    }
                }
        }
        clearWords();
    }

    // The tips with R right in the planes, where `kept` is set.
    template <int R>
    LOTTO_AVX512_INLINE static inline __m512i withRight(__m512i p2, __m512i p1, __m512i p0, __m512i kept)
    {
        static_assert(R >= 1 && R <= 6);
        if constexpr (R & 1)
            return _mm512_ternarylogic_epi32(p2, p1, _mm512_and_si512(p0, kept), 1 << R);
        else if constexpr (R & 2)
            return _mm512_ternarylogic_epi32(p2, _mm512_and_si512(p1, kept), p0, 1 << R);
        else
            return _mm512_ternarylogic_epi32(_mm512_and_si512(p2, kept), p1, p0, 1 << R);
    }
    template <int... K>
    LOTTO_AVX512_INLINE inline void add(__m512i p2, __m512i p1, __m512i p0, __m512i kept,
                                        std::integer_sequence<int, K...>)
    {
        const __m512i bitOfByte = load(layout.bitOfByte);
        ((bytes[K] = _mm512_add_epi8(bytes[K], _mm512_popcnt_epi8(_mm512_gf2p8affine_epi64_epi8(
                                                   bitOfByte, withRight<Fewest + K>(p2, p1, p0, kept), 0)))),
         ...);
    }

    LOTTO_AVX512 std::uint32_t run(const CountTask& task, std::uint32_t* slow)
    {
        const __m512i dwordOf0 = load(layout.dwordOf[0]), dwordOf1 = load(layout.dwordOf[1]),
                      dwordOf2 = load(layout.dwordOf[2]);
        const __m512i low = load(layout.low), high = load(layout.high);
        const __m512i ones = _mm512_set1_epi8(-1), stepBits = _mm512_set1_epi32(0xFFFF);
        // The tips' bits in groups 0 and 1, for the events left to the caller.
        const unsigned tips = (1u << tipCount) - 1;
        const __m512i tipBytes = _mm512_mask_blend_epi8(_cvtu64_mask64(GroupOneBytes), _mm512_set1_epi8(char(tips)),
                                                        _mm512_set1_epi8(char(tips >> 8)));
        const __m512i tipGroups = _mm512_maskz_mov_epi8(_cvtu64_mask64(RightGroupBytes), tipBytes);
        std::uint32_t slowCount = 0;
        int rounds = 0, flushes = 0;
        clearBytes();
        clearWords();
        for (int j = task.firstLane; j <= task.lastLane; ++j) {
            if (task.from[j] >= task.to[j])
                continue;
            const __m512i from = _mm512_set1_epi32(task.from[j]), to = _mm512_set1_epi32(task.to[j]);
            const std::uint32_t end = task.end[j];
            for (std::uint32_t e = task.begin[j]; e < end; e += Round) {
                const std::uint32_t n = std::min<std::uint32_t>(Round, end - e);
                const std::int32_t* at = reinterpret_cast<const std::int32_t*>(task.events + e);
                const std::uint32_t dwords = EventDwords * n;
                const __m512i a = _mm512_maskz_loadu_epi32(firstDwords(dwords), at);
                const __m512i b = _mm512_maskz_loadu_epi32(firstDwords(dwords > 16 ? dwords - 16 : 0), at + 16);
                const __m512i c = _mm512_maskz_loadu_epi32(firstDwords(dwords > 32 ? dwords - 32 : 0), at + 32);
                const auto field = [&](const __m512i& dwordOf, __mmask16 inThird) LOTTO_AVX512_INLINE {
                    return _mm512_mask_permutexvar_epi32(_mm512_permutex2var_epi32(a, dwordOf, b), inThird, dwordOf, c);
                };
                const __m512i step = _mm512_and_si512(field(dwordOf0, InThird[0]), stepBits);
                const __m512i planes01 = field(dwordOf1, InThird[1]);
                const __m512i planes2z = field(dwordOf2, InThird[2]);
                __mmask16 counted = _mm512_mask_cmp_epu32_mask(
                    _mm512_mask_cmp_epu32_mask(firstDwords(n), step, from, _MM_CMPINT_NLT), step, to, _MM_CMPINT_LT);
                const __m512i p0 = _mm512_permutexvar_epi8(low, planes01);
                const __m512i p1 = _mm512_permutexvar_epi8(high, planes01);
                const __m512i p2 = _mm512_permutexvar_epi8(low, planes2z);
                const auto everyGroup = [](__mmask16 events) LOTTO_AVX512_INLINE {
                    return _cvtu64_mask64(std::uint64_t(_cvtmask16_u32(events)) * EveryGroup);
                };
                if constexpr (SlowFrom < 7) {
                    const __m512i many = _mm512_ternarylogic_epi32(p2, p1, p0, (0xFF << SlowFrom) & 0xFF);
                    const __mmask64 left = _mm512_mask_test_epi8_mask(everyGroup(counted), many, tipGroups);
                    if (!_ktestz_mask64_u8(left, left)) [[unlikely]] {
                        const std::uint64_t bits = _cvtmask64_u64(left);
                        const unsigned events = static_cast<unsigned>((bits | bits >> 16) & 0xFFFF);
                        for (unsigned s = events; s != 0; s &= s - 1)
                            slow[slowCount++] = e + static_cast<std::uint32_t>(std::countr_zero(s));
                        counted = _kandn_mask16(_cvtu32_mask16(events), counted);
                    }
                }
                const __m512i kept = _mm512_maskz_permutex2var_epi8(everyGroup(counted), planes2z, high, ones);
                add(p2, p1, p0, kept, std::make_integer_sequence<int, Rights>{});
                if (++rounds == ByteRounds) {
                    rounds = 0;
                    bytesToWords();
                    if (++flushes == WordFlushes) {
                        flushes = 0;
                        wordsToCounts();
                    }
                }
            }
        }
        bytesToWords();
        wordsToCounts();
        return slowCount;
    }
};

template <int Fewest, int SlowFrom>
LOTTO_AVX512 std::uint32_t countWith(const CountTask& task, EventCounts& counts, std::uint32_t* slow)
{
    Counter<Fewest, SlowFrom> counter{{}, {}, {}, counts.n, task.tipCount};
    return counter.run(task, slow);
}

LOTTO_AVX512 std::uint32_t count16(const CountTask& task, EventCounts& counts, std::uint32_t* slow)
{
    switch (task.fewest * 8 + task.slowFrom) {
    case 2 * 8 + 4: return countWith<2, 4>(task, counts, slow);
    case 2 * 8 + 5: return countWith<2, 5>(task, counts, slow);
    case 2 * 8 + 6: return countWith<2, 6>(task, counts, slow);
    case 2 * 8 + 7: return countWith<2, 7>(task, counts, slow);
    case 3 * 8 + 4: return countWith<3, 4>(task, counts, slow);
    case 3 * 8 + 5: return countWith<3, 5>(task, counts, slow);
    case 3 * 8 + 6: return countWith<3, 6>(task, counts, slow);
    case 3 * 8 + 7: return countWith<3, 7>(task, counts, slow);
    }
    return countEvents(task, counts, slow); // counts no rules ask for
}

} // namespace

CountEvents avx512CountEvents()
{
    return &count16;
}

} // namespace sweep

#else

namespace sweep {
CountEvents avx512CountEvents()
{
    return nullptr;
}
} // namespace sweep

#endif
