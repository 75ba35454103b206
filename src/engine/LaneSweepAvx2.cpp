// The lane sweep in 256-bit registers: 32 lanes, one byte each. Without
// AVX-512 there are no mask registers, no 64-bit multiply and no byte
// compares but for equality: masks are bytes of 0 or 0xFF, the 64-bit
// multiply is made of 32-bit ones, and a value's code is its number - 1.
#include "LaneSweep.h"
#include "LottoRandom.h"
#include "VectorPaths.h"

#if LOTTO_VECTOR_PATHS
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstring>

#define LOTTO_AVX2 LOTTO_TARGET(LOTTO_AVX2_FEATURES)
#define LOTTO_AVX2_INLINE __attribute__((always_inline)) LOTTO_AVX2

namespace sweep {
namespace {

constexpr int Lanes = Avx2Lanes;
static_assert(Lanes == 32, "a lane is a byte of a 256-bit register");

int codeOf(int number)
{
    return number - 1;
}

// A row holds a code and above it its draw's tag (see retag).

// Rows t % History and History + t % History both hold step t.
struct Histories {
    alignas(32) std::uint8_t row[2 * History][Lanes];
};

LOTTO_AVX2 inline __m256i load(const void* p)
{
    return _mm256_load_si256(static_cast<const __m256i*>(p));
}

LOTTO_AVX2 inline void store(void* p, __m256i v)
{
    _mm256_store_si256(static_cast<__m256i*>(p), v);
}

// The eight registers of four qwords go in two quartets. Each register of
// a quartet shifts its fraction's top 16 bits (see numberIndexOfHigh) to
// its own word of every qword, three word blends join the quartet's sixteen
// into one register, and one 16-bit multiply makes their numbers - 1, each
// in its word's high byte. A byte shuffle per quartet takes those to their
// lanes' bytes, and an or joins the two. Lane p sits in register r, qword l
// where orderOf(p) = 4 r + l: in its 128-bit half p / 16, bits 0..1 of p %
// 16 the register in the quartet (the word), bit 2 the qword in the half,
// bit 3 the quartet.
constexpr int orderOf(int p)
{
    const int i = p % 16;
    const int r = 4 * (i / 8) + i % 4, l = 2 * (p / 16) + i % 8 / 4;
    return 4 * r + l;
}
struct Gather {
    alignas(32) std::uint8_t select[2][32]; // per quartet; 0x80 makes a zero byte
    // The multiply's 49, raised: an operand in memory like the selects (as a
    // constant in a register, GCC built it anew every step).
    alignas(32) std::uint16_t fortyNine[16];
};
constexpr Gather makeGather()
{
    Gather g{};
    for (std::uint16_t& f : g.fortyNine)
        f = FortyNineRaised;
    for (int q = 0; q < 2; ++q)
        for (int p = 0; p < Lanes; ++p) {
            const int i = p % 16;
            g.select[q][p] = i / 8 == q ? static_cast<std::uint8_t>(8 * (i % 8 / 4) + 2 * (i % 4) + 1) : 0x80;
        }
    return g;
}
constexpr Gather gather = makeGather();

// A tip as a table: byte `low` (in each half) has bit h set when code
// 16 h + low is on the tip.
struct TipTable {
    alignas(32) std::uint8_t member[32] = {};
    explicit TipTable(std::uint64_t codes = 0)
    {
        for (int code = 0; code < 64; ++code)
            if (codes >> code & 1u)
                member[code % 16] = member[16 + code % 16] |= static_cast<std::uint8_t>(1u << (code / 16));
    }
};

// 0xFF in the lanes whose code is not on the tip.
LOTTO_AVX2 inline __m256i offTip(const TipTable& tip, __m256i codes, __m256i lowNibble, __m256i powers)
{
    // A code is below 64: the shuffle reads its low nibble as it is.
    const __m256i member = _mm256_shuffle_epi8(load(tip.member), codes);
    const __m256i bit = _mm256_shuffle_epi8(powers, _mm256_and_si256(_mm256_srli_epi16(codes, 4), lowNibble));
    return _mm256_cmpeq_epi8(_mm256_and_si256(member, bit), _mm256_setzero_si256());
}

// The lanes' state between steps, one byte per lane.
struct Lanes256 {
    __m256i offset; // of the next value in its draw, SuperNext before a Superzahl
    // The draw's different values so far; the seventh is its Zusatzzahl,
    // which starts the count again. Counted up, it tells the Zusatzzahl by
    // one compare where the numbers still needed took a test and a mask.
    __m256i drawn;
    __m256i tag; // the draw's tag
    __m256i zusatzBefore;
};

template <int TipSlots>
LOTTO_AVX2 bool repair(const Task& task, const std::uint64_t* tipCodes, Rows& rows, Histories& h, int now,
                       std::uint64_t stalled, Lanes256& lanes, __m256i (&hits)[TipSlots])
{
    alignas(32) std::uint8_t offsets[Lanes], remainings[Lanes], tags[Lanes], before[Lanes], laneHits[TipSlots][Lanes];
    store(offsets, lanes.offset);
    const __m256i six = _mm256_set1_epi8(DrawNumbers);
    store(remainings, _mm256_sub_epi8(six, lanes.drawn));
    store(tags, lanes.tag);
    store(before, lanes.zusatzBefore);
    for (int i = 0; i < TipSlots; ++i)
        store(laneHits[i], hits[i]);
    if (!repairLanes(task, tipCodes, rows, &h.row[0][0], Lanes, now, stalled,
                     LaneBytes{offsets, remainings, &laneHits[0][0], Lanes}))
        return false;
    recountRepaired(rows, stalled, now);
    const std::uint64_t superNext = retag(stalled, offsets, tags, &h.row[0][0], Lanes, now);
    for (int j = 0; j < Lanes; ++j)
        if (superNext >> j & 1u)
            before[j] = 0xFF;
    lanes.offset = load(offsets);
    lanes.drawn = _mm256_sub_epi8(six, load(remainings));
    lanes.tag = load(tags);
    lanes.zusatzBefore = load(before);
    for (int i = 0; i < TipSlots; ++i)
        hits[i] = load(laneHits[i]);
    return true;
}

template <bool OneTip>
LOTTO_AVX2 Status sweep(const Task& task, Rows& rows)
{
    __m256i state[8]; // register r, qword l: twice the generator state of the lane at byte p, orderOf(p) = 4 r + l
    {
        alignas(32) std::uint64_t lanes[Lanes];
        const LottoRandom::Jump segment = LottoRandom::jump(Segment);
        std::uint64_t s = LottoRandom::jump(1)(task.state);
        for (int p = 0; p < Lanes; ++p, s = segment(s))
            lanes[orderOf(p)] = 2 * s;
        for (int r = 0; r < 8; ++r)
            state[r] = load(lanes + 4 * r);
    }
    // S' = A S + 1 with A = lo + 2^32 hi; the doubled state takes + 2.
    const __m256i lo = _mm256_set1_epi64x(static_cast<long long>(LottoRandom::Multiplier & 0xFFFFFFFFu));
    const __m256i hi = _mm256_set1_epi64x(static_cast<long long>(LottoRandom::Multiplier >> 32));
    // A value's number - 1 as numberIndexOfHigh has it.
    const __m256i two = _mm256_set1_epi64x(2), reciprocal = _mm256_set1_epi64x(Reciprocal98);
    const __m256i one = _mm256_set1_epi8(1), seven = _mm256_set1_epi8(DrawNumbers + 1);
    const __m256i tagStep = _mm256_set1_epi8(TagStep);
    const __m256i lookback = _mm256_set1_epi8(Lookback), stallFrom = _mm256_set1_epi8(Lookback + 1);
    const __m256i lowNibble = _mm256_set1_epi8(0x0F);
    const __m256i powers = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0, //
                                            1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i belowThreshold = _mm256_set1_epi8(static_cast<char>(task.threshold - 1));
    const __m256i superNext = _mm256_set1_epi8(-1);

    constexpr int TipSlots = OneTip ? 1 : MaxTips;
    const int tips = OneTip ? 1 : task.tipCount;
    std::uint64_t tipCodes[MaxTips];
    TipTable tip[TipSlots];
    __m256i hits[TipSlots];
    for (int i = 0; i < MaxTips; ++i)
        tipCodes[i] = codesOf(task.tipNumbers[i], codeOf);
    for (int i = 0; i < TipSlots; ++i) {
        tip[i] = TipTable(i < tips ? tipCodes[i] : 0);
        hits[i] = _mm256_setzero_si256();
    }
    Lanes256 lanes{_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    __m256i groupCount = _mm256_setzero_si256();
    int eventSteps = 0;
    std::uint32_t rowEvents = 0;

    std::memset(rows.zusatzBefore[0], 0, sizeof rows.zusatzBefore[0]);
    Histories h;
    std::memset(h.row, 0xFF, sizeof h.row); // a tag no draw has at first: before the block nothing repeats

    for (int c = 0; c < Steps; c += 16) {
        if (c % 1024 == 0 && task.halt && task.halt->load(std::memory_order_relaxed))
            return Status::Halted;
        std::uint8_t(*const ring)[Lanes] = h.row + History + c % History;
        // With one tip, every lane's right numbers and whether its value is
        // off the tip, for the bytes of eventHits of the group's events.
        alignas(32) std::uint8_t groupRight[GroupSteps][Lanes], groupOff[GroupSteps][Lanes];
        int groupEventSteps = eventSteps;
        // The group's codes are made before it is swept, in a loop of their
        // own: the generator's registers and the lanes' state together are
        // more than sixteen, and one loop kept spilling and reloading them
        // (apart, about 1.1 times faster). Neither loop is unrolled:
        // unrolled, they are too long for the decoded-instruction cache.
        alignas(32) std::uint8_t groupCodes[GroupSteps][Lanes];
#pragma GCC unroll 1
        for (int u = 0; u < GroupSteps; ++u) {
            // The shuffles' controls stay operands in memory: in registers
            // they would crowd out the generator's.
            const Gather* gathering = &gather;
            asm("" : "+r"(gathering));
            __m256i codes = _mm256_setzero_si256();
            // A register's product by the reciprocal; the register steps on.
            const auto product = [&](__m256i& x) LOTTO_AVX2_INLINE {
                // The high half, copied to the low one by a shuffle, serves
                // the number and the next state alike.
                const __m256i high = _mm256_shuffle_epi32(x, 0xF5);
                const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(high, lo), _mm256_mul_epu32(x, hi));
                x = _mm256_add_epi64(_mm256_add_epi64(_mm256_mul_epu32(x, lo), two), _mm256_slli_epi64(cross, 32));
                return _mm256_mul_epu32(high, reciprocal);
            };
            // Word w of each qword takes the fraction's top from register w.
            constexpr int toWord0 = FractionTopShift, toWord1 = FractionTopShift - 16;
            constexpr int toWord2 = 32 - FractionTopShift, toWord3 = 48 - FractionTopShift;
            static_assert(toWord1 > 0 && toWord2 > 0, "words 0 and 1 shift right, words 2 and 3 left");
#pragma GCC unroll 2
            for (int q = 0; q < 2; ++q) {
                __m256i* quartet = state + 4 * q;
                const __m256i words =
                    _mm256_blend_epi16(_mm256_blend_epi16(_mm256_srli_epi64(product(quartet[0]), toWord0),
                                                          _mm256_srli_epi64(product(quartet[1]), toWord1), 0x22),
                                       _mm256_blend_epi16(_mm256_slli_epi64(product(quartet[2]), toWord2),
                                                          _mm256_slli_epi64(product(quartet[3]), toWord3), 0x88),
                                       0xCC);
                codes =
                    _mm256_or_si256(codes, _mm256_shuffle_epi8(_mm256_mulhi_epu16(words, load(gathering->fortyNine)),
                                                               load(gathering->select[q])));
            }
            store(groupCodes[u], codes);
        }
#pragma GCC unroll 1
        for (int u = 0; u < GroupSteps; ++u) {
            const int t = c + u;
            std::uint8_t(*row)[Lanes] = ring;
            asm("" : "+r"(row));
            const __m256i codes = load(groupCodes[u]);
            const __m256i tagged = _mm256_or_si256(codes, lanes.tag);

            // New to its draw when no value of the last Lookback equals it
            // with its tag and the draw has not gone further in than that.
            __m256i repeat = _mm256_cmpeq_epi8(tagged, load(row[u - 1]));
#pragma GCC unroll 9
            for (int d = 2; d <= Lookback; ++d)
                repeat = _mm256_or_si256(repeat, _mm256_cmpeq_epi8(tagged, load(row[u - d])));
            store(row[u], tagged);
            store(row[u - History], tagged);
            const __m256i open = _mm256_cmpeq_epi8(_mm256_subs_epu8(lanes.offset, lookback), _mm256_setzero_si256());
            const __m256i fresh = _mm256_andnot_si256(repeat, open);

            // The seventh new value is the Zusatzzahl; after the Superzahl
            // the next draw takes the next tag.
            const __m256i drawn = _mm256_sub_epi8(lanes.drawn, fresh);
            const __m256i zusatz = _mm256_cmpeq_epi8(drawn, seven);
            const __m256i number = _mm256_andnot_si256(zusatz, fresh);
            lanes.drawn = _mm256_andnot_si256(zusatz, drawn);
            lanes.offset = _mm256_or_si256(_mm256_add_epi8(lanes.offset, one), zusatz);
            lanes.tag = _mm256_add_epi8(lanes.tag, _mm256_and_si256(lanes.zusatzBefore, tagStep));
            lanes.zusatzBefore = zusatz;
            groupCount = _mm256_sub_epi8(groupCount, zusatz);
            rows.zusatz[t] = static_cast<std::uint32_t>(_mm256_movemask_epi8(zusatz));

            if (OneTip) {
                const __m256i off = offTip(tip[0], codes, lowNibble, powers);
                hits[0] = _mm256_sub_epi8(hits[0], _mm256_andnot_si256(off, number));
                const std::uint64_t events = static_cast<std::uint32_t>(
                    _mm256_movemask_epi8(_mm256_and_si256(zusatz, _mm256_cmpgt_epi8(hits[0], belowThreshold))));
                rows.eventLanes[t] = events;
                rows.eventSteps[eventSteps] = static_cast<std::uint16_t>(t);
                eventSteps += events != 0;
                store(groupRight[u], hits[0]);
                store(groupOff[u], off);
                hits[0] = _mm256_andnot_si256(zusatz, hits[0]);
            } else {
                std::uint64_t zusatzOnTip[TipSlots];
                __m256i events = _mm256_setzero_si256();
                for (int i = 0; i < tips; ++i) {
                    const __m256i off = offTip(tip[i], codes, lowNibble, powers);
                    hits[i] = _mm256_sub_epi8(hits[i], _mm256_andnot_si256(off, number));
                    events = _mm256_or_si256(events, _mm256_cmpgt_epi8(hits[i], belowThreshold));
                    zusatzOnTip[i] = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_andnot_si256(off, zusatz)));
                }
                const std::uint64_t eventLanes =
                    static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(zusatz, events)));
                if (eventLanes) {
                    alignas(32) std::uint8_t laneHits[TipSlots][Lanes];
                    for (int i = 0; i < tips; ++i)
                        store(laneHits[i], hits[i]);
                    if (!recordEvents(rows, t, eventLanes, tips, &laneHits[0][0], Lanes, zusatzOnTip))
                        return Status::Overflow;
                }
                for (int i = 0; i < tips; ++i)
                    hits[i] = _mm256_andnot_si256(zusatz, hits[i]);
            }
        }
        // The group's events' bytes of eventHits, which AVX2 has no
        // compress for: one loop a group costs less than a branch a step.
        // Bit 7: the Zusatzzahl is on the tip.
        if (OneTip)
            for (; groupEventSteps < eventSteps; ++groupEventSteps) {
                const int u = rows.eventSteps[groupEventSteps] - c;
                for (std::uint64_t l = rows.eventLanes[c + u]; l != 0; l &= l - 1) {
                    const int j = std::countr_zero(l);
                    rows.eventHits[rowEvents++] =
                        static_cast<std::uint8_t>(groupRight[u][j] << 3 | (groupOff[u][j] != 0 ? 0 : ZusatzOnTip));
                }
            }
        // The Zusatzzahlen before the next group.
        static_assert(GroupSteps == 16);
        const int g = c / GroupSteps;
        for (int half = 0; half < 2; ++half) {
            const __m128i counts =
                half == 0 ? _mm256_castsi256_si128(groupCount) : _mm256_extracti128_si256(groupCount, 1);
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(&rows.zusatzBefore[g + 1][16 * half]),
                _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(&rows.zusatzBefore[g][16 * half])),
                                 _mm256_cvtepu8_epi16(counts)));
        }
        groupCount = _mm256_setzero_si256();

        // A lane stalls on a draw that needs more than Lookback values; it
        // waits at most 16 steps here before its repair, the last at the
        // block's end.
        const std::uint64_t stalled = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_andnot_si256(_mm256_cmpeq_epi8(lanes.offset, superNext),
                                _mm256_cmpeq_epi8(_mm256_max_epu8(lanes.offset, stallFrom), lanes.offset))));
        if (stalled && !repair(task, tipCodes, rows, h, c + 16, stalled, lanes, hits))
            return Status::Overflow;
    }
    rows.eventStepCount = eventSteps;
    rows.rowEventCount = rowEvents;
    return Status::Done;
}

Status run(const Task& task, Rows& rows)
{
    return task.tipCount == 1 ? sweep<true>(task, rows) : sweep<false>(task, rows);
}

} // namespace

Kernel avx2Kernel()
{
    return &run;
}

} // namespace sweep

#else

namespace sweep {
Kernel avx2Kernel()
{
    return nullptr;
}
} // namespace sweep

#endif
