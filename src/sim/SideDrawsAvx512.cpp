// Side-lottery draws counted 256 at a time with AVX-512.
//
// A round makes the heads of 256 draws: Philox4x32-10 of 32 counters in
// four sets of eight, one counter's word in the low half of each 64-bit
// lane, so that a multiply's 64-bit product is at once the round's high and
// low word (the high halves carry garbage that no multiply reads and the
// packing drops). Words k of sixteen counters then fill one register of 32
// heads, word k of counter c giving the draws 8c + 2k and 8c + 2k + 1. Each
// register is tested as SideDrawsKernel.h says: per sure level a
// subtraction and an unsigned compare find the heads it holds, and a
// population count counts them; the slow heads are found by one look-up,
// the head's hash naming the one slow head it could be
// (HeadTest::slowByHash), and are rare enough to be worked out one by one.
// Philox alone takes about two thirds of the time.
#include "SideDrawsKernel.h"

#if LOTTO_SIDE_AVX512
#include <immintrin.h>

// GCC 12 takes the deliberately undefined source of some intrinsics for an
// uninitialised variable.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#define LOTTO_SIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl,popcnt")))
#define LOTTO_SIDE_INLINE __attribute__((always_inline)) LOTTO_SIDE_TARGET inline

namespace side {

bool processorHasSideAvx512()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq")
           && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("popcnt");
}

namespace {

// Four sets of eight counters in flight: fewer leave the multiplies waiting
// on each other, more run out of registers.
constexpr int Sets = 4;
constexpr std::uint64_t DrawsPerRound = 64 * Sets;
static_assert(DrawsPerRound == Avx512Draws);
constexpr int PhiloxRounds = 10;

// Eight counters, word k in the low half of x[k]'s lanes.
struct Set {
    __m512i x[4];
};

// The round keys {seed, 0} + round * {0x9E3779B9, 0xBB67AE85}, each in
// every lane, and what the first round makes of its constant words: word 0
// is the counter's high word xor first0, word 1 is first1.
struct RoundKeys {
    __m512i k0[PhiloxRounds], k1[PhiloxRounds];
    __m512i first0, first1;
};

LOTTO_SIDE_INLINE void philoxRound(Set& s, __m512i key0, __m512i key1)
{
    const __m512i p0 = _mm512_mul_epu32(s.x[0], _mm512_set1_epi64(0xD2511F53));
    const __m512i p1 = _mm512_mul_epu32(s.x[2], _mm512_set1_epi64(0xCD9E8D57));
    s.x[0] = _mm512_ternarylogic_epi64(_mm512_shuffle_epi32(p1, _MM_PERM_CDAB), s.x[1], key0, 0x96);
    s.x[1] = p1;
    s.x[2] = _mm512_ternarylogic_epi64(_mm512_shuffle_epi32(p0, _MM_PERM_CDAB), s.x[3], key1, 0x96);
    s.x[3] = p0;
}

// The heads of draws 8 block .. 8 block + DrawsPerRound - 1: word k of the
// counters block + 16 p .. block + 16 p + 15 in heads[4 p + k]. The first
// round is written out: its words 2 and 3, the stream and 0, are the same
// in every lane, and so is its product of word 2.
LOTTO_SIDE_INLINE void headsOf(std::uint64_t block, const RoundKeys& keys, __m512i (&heads)[2 * Sets])
{
    const __m512i lanes = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
    Set s[Sets];
#pragma GCC unroll 8
    for (int i = 0; i < Sets; ++i) {
        const __m512i counter = _mm512_add_epi64(_mm512_set1_epi64(static_cast<long long>(block + 8 * i)), lanes);
        const __m512i p0 = _mm512_mul_epu32(counter, _mm512_set1_epi64(0xD2511F53));
        s[i].x[0] = _mm512_xor_si512(_mm512_srli_epi64(counter, 32), keys.first0);
        s[i].x[1] = keys.first1;
        s[i].x[2] = _mm512_shuffle_epi32(p0, _MM_PERM_CDAB); // the key's second word is 0
        s[i].x[3] = p0;
    }
#pragma GCC unroll 10
    for (int round = 1; round < PhiloxRounds; ++round)
#pragma GCC unroll 8
        for (int i = 0; i < Sets; ++i)
            philoxRound(s[i], keys.k0[round], keys.k1[round]);
    // Dwords 0, 2, ..., 14 of two sets: the low halves of their lanes.
    const __m512i lowHalves = _mm512_set_epi32(30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2, 0);
#pragma GCC unroll 8
    for (int p = 0; p < Sets / 2; ++p)
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            heads[4 * p + k] = _mm512_permutex2var_epi32(s[2 * p].x[k], lowHalves, s[2 * p + 1].x[k]);
}

// What a register of heads is tested with.
struct Tests {
    __m512i sureFrom[SureLevels], sureWidth[SureLevels];
    __m512i multiplier, slowLow, slowHigh; // the hash and the slow heads by hash, 32 and 32
};

LOTTO_SIDE_TARGET void addSlowLanes(const HeadTest& test, __m512i heads, std::uint32_t slow, std::uint64_t block,
                                    int word, std::uint64_t* atLeast)
{
    alignas(64) std::uint16_t h[32];
    _mm512_store_si512(h, heads);
    for (; slow != 0; slow &= slow - 1) {
        const int l = __builtin_ctz(slow);
        addSlowDraw(test, 8 * (block + std::uint64_t(l / 2)) + 2 * std::uint64_t(word) + std::uint64_t(l % 2), h[l],
                    atLeast);
    }
}

} // namespace

LOTTO_SIDE_TARGET void countAvx512(const HeadTest& test, std::uint64_t begin, std::uint64_t end, std::uint64_t* atLeast)
{
    RoundKeys keys;
    std::uint32_t k0 = test.seed, k1 = 0;
    for (int round = 0; round < PhiloxRounds; ++round, k0 += 0x9E3779B9, k1 += 0xBB67AE85) {
        keys.k0[round] = _mm512_set1_epi64(k0);
        keys.k1[round] = _mm512_set1_epi64(k1);
    }
    const std::uint64_t product = std::uint64_t(headStream(test.game)) * 0xCD9E8D57;
    keys.first0 = _mm512_set1_epi64(static_cast<long long>((product >> 32) ^ test.seed));
    keys.first1 = _mm512_set1_epi64(static_cast<long long>(product & 0xFFFFFFFF));
    Tests t;
    for (int r = 0; r < SureLevels; ++r) {
        t.sureFrom[r] = _mm512_set1_epi16(static_cast<short>(test.sureFrom[r]));
        t.sureWidth[r] = _mm512_set1_epi16(static_cast<short>(test.sureWidth[r]));
    }
    t.multiplier = _mm512_set1_epi16(static_cast<short>(test.hashMultiplier));
    t.slowLow = _mm512_loadu_si512(test.slowByHash);
    t.slowHigh = _mm512_loadu_si512(test.slowByHash + 32);
    std::uint64_t sure[SureLevels] = {};
    for (std::uint64_t first = begin; first < end; first += DrawsPerRound) {
        const std::uint64_t block = first / 8;
        __m512i heads[2 * Sets];
        headsOf(block, keys, heads);
        __mmask32 slow[2 * Sets];
#pragma GCC unroll 8
        for (int reg = 0; reg < 2 * Sets; ++reg) {
            const __m512i h = heads[reg];
#pragma GCC unroll 4
            for (int r = 0; r < SureLevels; ++r) {
                const __mmask32 held = _mm512_cmplt_epu16_mask(_mm512_sub_epi16(h, t.sureFrom[r]), t.sureWidth[r]);
                sure[r] += static_cast<std::uint64_t>(__builtin_popcount(held));
            }
            const __m512i hash = _mm512_srli_epi16(_mm512_mullo_epi16(h, t.multiplier), 16 - HashBits);
            slow[reg] = _mm512_cmpeq_epu16_mask(h, _mm512_permutex2var_epi16(t.slowLow, hash, t.slowHigh));
        }
        __mmask32 anySlow = 0;
#pragma GCC unroll 8
        for (const __mmask32 s : slow)
            anySlow |= s;
        if (anySlow != 0) [[unlikely]]
            for (int reg = 0; reg < 2 * Sets; ++reg)
                if (slow[reg] != 0)
                    addSlowLanes(test, heads[reg], slow[reg], block + 16 * std::uint64_t(reg / 4), reg % 4, atLeast);
    }
    for (int r = 0; r < SureLevels; ++r)
        atLeast[r + 1] += sure[r];
}

} // namespace side

#endif
