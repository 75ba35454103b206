// The lane sweep in 256-bit registers (sweep::Kernel; see LaneSweep.h).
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

// Overview. 32 lanes, lane p in byte p of every register of lane state.
// Without AVX-512 there are no mask registers, no 64-bit multiply and no
// byte compares but for equality: masks are bytes of 0 or 0xFF, the 64-bit
// multiply is made of 32-bit ones, and a value's code is its number - 1. A
// round of the sweep is one group of GroupSteps steps, in two passes, each
// a loop of its own (the generator's registers and the lanes' state
// together are more than sixteen, and one loop kept spilling and reloading
// them; neither loop is unrolled: unrolled, they are too long for the
// decoded-instruction cache):
//
//  1. makeCodes: every lane's generator steps GroupSteps times, and each
//     value's code goes to a row of the group's codes, a byte a lane
//     (nextCodes: the state's step in 32-bit multiplies, the number by
//     numberIndexOfHigh's reciprocal, gathered from eight registers of four
//     lanes into one of 32).
//  2. sweepStep, a step at a time: each lane's code, with its draw's tag,
//     is compared with the lane's last Lookback values in the history
//     rows; a value new to its draw is one of its numbers, the seventh new
//     one its Zusatzzahl, the value after that its Superzahl. The Zusatzzahl
//     writes the lane's bit of rows.zusatz, and an event where some tip has
//     task.threshold right numbers or more: with one tip a row of event
//     lanes (countOneTip, and after the group their bytes of eventHits,
//     writeEventHits), with many a LaneEvent each (countTips).
//
// After each group the lanes' Zusatzzahlen are added up (addZusatzBefore)
// and the lanes that stalled are repaired (repair), so that a stalled lane
// waits at most a group.
//
// Registers:
//  - state[r] (Generators): four lanes' generators, twice the state in each
//    qword, so that the top 31 bits of its high half are the lane's value;
//    lane p in register r, qword l where orderOf(p) = 4 r + l.
//  - Lanes256, a byte a lane: offset (of the next value in the lane's draw,
//    SuperNext before its Superzahl), drawn (the draw's different values so
//    far), tag (the draw's, in the bits above the code) and superNow (0xFF
//    where this step's value is a Superzahl); hits[i], tip i's right numbers
//    in the draw so far.
//  - History rows: a row a step of tagged codes, a byte a lane, step t in
//    rows t % History and History + t % History, so that the look back from
//    any step of a group reads rows in a row.
//
// Invariants:
//  - A code is below 64 and a tag a multiple of TagStep, so that within the
//    look back a tagged code equals another only for the same number of the
//    same draw (see retag).
//  - After the Zusatzzahl the offset is SuperNext (the Zusatzzahl's mask
//    or-ed in), and at the Superzahl it steps on to 0: the next draw.
//  - A stalled lane's offset grows at most a group past Lookback before its
//    repair, and stays below SuperNext.
//  - A mask subtracted from a count adds one where it is set.
constexpr int Lanes = Avx2Lanes;
constexpr int RegisterBytes = 32;
constexpr int StateRegisters = Lanes / 4; // four qwords a register
constexpr int Quartets = StateRegisters / 4;
constexpr int LanesPerHalf = Lanes / 2; // a 128-bit half's bytes, widened to a register of words
static_assert(Lanes == RegisterBytes, "a lane is a byte of a register, and a movemask's bit");
static_assert(SuperNext == 0xFF && std::uint8_t(SuperNext + 1) == 0);
static_assert(Lookback + 1 + GroupSteps < SuperNext);
static_assert(History % GroupSteps == 0 && History >= Lookback, "a group's look back stays within the two copies");
static_assert(CodeBits < TagStep);

int codeOf(int number)
{
    return number - 1;
}

// Rows t % History and History + t % History both hold step t.
struct Histories {
    alignas(RegisterBytes) std::uint8_t row[2 * History][Lanes];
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
constexpr bool orderIsAPermutation()
{
    std::uint64_t seen = 0;
    for (int p = 0; p < Lanes; ++p)
        seen |= std::uint64_t(1) << orderOf(p);
    return seen == (std::uint64_t(1) << Lanes) - 1;
}
static_assert(orderIsAPermutation());
struct Gather {
    alignas(RegisterBytes) std::uint8_t select[Quartets][RegisterBytes]; // 0x80 makes a zero byte
    // The multiply's 49, raised: an operand in memory like the selects (as a
    // constant in a register, GCC built it anew every step).
    alignas(RegisterBytes) std::uint16_t fortyNine[RegisterBytes / 2];
};
constexpr Gather makeGather()
{
    Gather g{};
    for (std::uint16_t& f : g.fortyNine)
        f = FortyNineRaised;
    for (int q = 0; q < Quartets; ++q)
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
    alignas(RegisterBytes) std::uint8_t member[RegisterBytes] = {};
    explicit TipTable(std::uint64_t codes = 0)
    {
        for (int code = 0; code < 64; ++code)
            if (codes >> code & 1u)
                member[code % 16] = member[16 + code % 16] |= static_cast<std::uint8_t>(1u << (code / 16));
    }
};

// The constants of a step, made once a sweep.
struct StepConstants {
    __m256i one, seven, tagStep, lookback, stallFrom, lowNibble, powers, belowThreshold, allOnes;
};

// 0xFF in the lanes whose code is not on the tip.
LOTTO_AVX2 inline __m256i offTip(const TipTable& tip, __m256i codes, const StepConstants& k)
{
    // A code is below 64: the shuffle reads its low nibble as it is.
    const __m256i member = _mm256_shuffle_epi8(load(tip.member), codes);
    const __m256i bit = _mm256_shuffle_epi8(k.powers, _mm256_and_si256(_mm256_srli_epi16(codes, 4), k.lowNibble));
    return _mm256_cmpeq_epi8(_mm256_and_si256(member, bit), _mm256_setzero_si256());
}

// The lanes' state between steps, a byte a lane.
struct Lanes256 {
    __m256i offset; // of the next value in its draw, SuperNext before a Superzahl
    // The draw's different values so far; the seventh is its Zusatzzahl,
    // which starts the count again. Counted up, it tells the Zusatzzahl by
    // one compare where the numbers still needed took a test and a mask.
    __m256i drawn;
    __m256i tag;      // the draw's tag
    __m256i superNow; // 0xFF where this step's value is the Superzahl
};

// The lanes' generators (see the overview) and the constants of their step.
struct Generators {
    __m256i state[StateRegisters];
    // S' = A S + 1 with A = lo + 2^32 hi; the doubled state takes + 2.
    __m256i lo, hi, two;
    __m256i reciprocal; // for a value's number - 1, as numberIndexOfHigh has it
};

LOTTO_AVX2_INLINE inline void startGenerators(Generators& g, std::uint64_t blockState)
{
    alignas(RegisterBytes) std::uint64_t lanes[Lanes];
    const LottoRandom::Jump segment = LottoRandom::jump(Segment);
    std::uint64_t s = LottoRandom::jump(1)(blockState);
    for (int p = 0; p < Lanes; ++p, s = segment(s))
        lanes[orderOf(p)] = 2 * s;
    for (int r = 0; r < StateRegisters; ++r)
        g.state[r] = load(lanes + 4 * r);
    g.lo = _mm256_set1_epi64x(static_cast<long long>(LottoRandom::Multiplier & 0xFFFFFFFFu));
    g.hi = _mm256_set1_epi64x(static_cast<long long>(LottoRandom::Multiplier >> 32));
    g.two = _mm256_set1_epi64x(2);
    g.reciprocal = _mm256_set1_epi64x(Reciprocal98);
}

// Every lane's generator one step on; the codes of their values.
LOTTO_AVX2_INLINE inline __m256i nextCodes(Generators& g, const Gather* gathering)
{
    __m256i codes = _mm256_setzero_si256();
    // A register's product by the reciprocal; the register steps on.
    const auto product = [&](__m256i& x) LOTTO_AVX2_INLINE {
        // The high half, copied to the low one by a shuffle, serves the
        // number and the next state alike.
        const __m256i high = _mm256_shuffle_epi32(x, 0xF5);
        const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(high, g.lo), _mm256_mul_epu32(x, g.hi));
        x = _mm256_add_epi64(_mm256_add_epi64(_mm256_mul_epu32(x, g.lo), g.two), _mm256_slli_epi64(cross, 32));
        return _mm256_mul_epu32(high, g.reciprocal);
    };
    // Word w of each qword takes the fraction's top from register w.
    constexpr int toWord0 = FractionTopShift, toWord1 = FractionTopShift - 16;
    constexpr int toWord2 = 32 - FractionTopShift, toWord3 = 48 - FractionTopShift;
    static_assert(toWord1 > 0 && toWord2 > 0, "words 0 and 1 shift right, words 2 and 3 left");
#pragma GCC unroll 2
    for (int q = 0; q < Quartets; ++q) {
        __m256i* quartet = g.state + 4 * q;
        const __m256i words =
            _mm256_blend_epi16(_mm256_blend_epi16(_mm256_srli_epi64(product(quartet[0]), toWord0),
                                                  _mm256_srli_epi64(product(quartet[1]), toWord1), 0x22),
                               _mm256_blend_epi16(_mm256_slli_epi64(product(quartet[2]), toWord2),
                                                  _mm256_slli_epi64(product(quartet[3]), toWord3), 0x88),
                               0xCC);
        codes = _mm256_or_si256(codes, _mm256_shuffle_epi8(_mm256_mulhi_epu16(words, load(gathering->fortyNine)),
                                                           load(gathering->select[q])));
    }
    return codes;
}

// The group's codes, a row a step.
LOTTO_AVX2_INLINE inline void makeCodes(Generators& g, std::uint8_t (&groupCodes)[GroupSteps][Lanes])
{
#pragma GCC unroll 1
    for (int u = 0; u < GroupSteps; ++u) {
        // The shuffles' controls stay operands in memory: in registers they
        // would crowd out the generator's.
        const Gather* gathering = &gather;
        asm("" : "+r"(gathering));
        store(groupCodes[u], nextCodes(g, gathering));
    }
}

// A step's news of the lanes: where a Zusatzzahl came, and where a new
// number of the draw.
struct StepNews {
    __m256i zusatz;
    __m256i number;
};

// One step of every lane: `codes` the step's, row[u] the history's row of
// the step.
LOTTO_AVX2_INLINE inline StepNews sweepStep(Lanes256& lanes, __m256i codes, std::uint8_t (*row)[Lanes], int u,
                                            const StepConstants& k)
{
    const __m256i tagged = _mm256_or_si256(codes, lanes.tag);
    // New to its draw when no value of the last Lookback equals it with its
    // tag and the draw has not gone further in than that.
    __m256i repeat = _mm256_cmpeq_epi8(tagged, load(row[u - 1]));
#pragma GCC unroll Lookback - 1
    for (int d = 2; d <= Lookback; ++d)
        repeat = _mm256_or_si256(repeat, _mm256_cmpeq_epi8(tagged, load(row[u - d])));
    store(row[u], tagged);
    store(row[u - History], tagged);
    const __m256i open = _mm256_cmpeq_epi8(_mm256_subs_epu8(lanes.offset, k.lookback), _mm256_setzero_si256());
    const __m256i fresh = _mm256_andnot_si256(repeat, open);

    // The seventh new value is the Zusatzzahl; after the Superzahl the next
    // draw takes the next tag.
    const __m256i drawn = _mm256_sub_epi8(lanes.drawn, fresh);
    const __m256i zusatz = _mm256_cmpeq_epi8(drawn, k.seven);
    lanes.drawn = _mm256_andnot_si256(zusatz, drawn);
    lanes.offset = _mm256_or_si256(_mm256_add_epi8(lanes.offset, k.one), zusatz);
    lanes.tag = _mm256_add_epi8(lanes.tag, _mm256_and_si256(lanes.superNow, k.tagStep));
    lanes.superNow = zusatz;
    return {zusatz, _mm256_andnot_si256(zusatz, fresh)};
}

// The rows of one tip's step `t`, the u-th of its group: the lanes whose
// draw ends there as an event, and the tip's right numbers and which codes
// are off it for the group's bytes of eventHits.
LOTTO_AVX2_INLINE inline void countOneTip(Rows& rows, int t, int u, __m256i codes, StepNews news, const TipTable& tip,
                                          __m256i& hits, int& eventSteps, std::uint8_t (&groupRight)[GroupSteps][Lanes],
                                          std::uint8_t (&groupOff)[GroupSteps][Lanes], const StepConstants& k)
{
    const __m256i off = offTip(tip, codes, k);
    hits = _mm256_sub_epi8(hits, _mm256_andnot_si256(off, news.number));
    const std::uint64_t events = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_and_si256(news.zusatz, _mm256_cmpgt_epi8(hits, k.belowThreshold))));
    rows.eventLanes[t] = events;
    rows.eventSteps[eventSteps] = static_cast<std::uint16_t>(t);
    eventSteps += events != 0;
    store(groupRight[u], hits);
    store(groupOff[u], off);
    hits = _mm256_andnot_si256(news.zusatz, hits);
}

// Many tips' step `t`: an event for each lane whose draw ends there with
// enough right numbers for some tip. False when the events overflow.
template <int TipSlots>
LOTTO_AVX2_INLINE inline bool countTips(Rows& rows, int t, int tips, __m256i codes, StepNews news,
                                        const TipTable (&tip)[TipSlots], __m256i (&hits)[TipSlots],
                                        const StepConstants& k)
{
    std::uint64_t zusatzOnTip[TipSlots];
    __m256i events = _mm256_setzero_si256();
    for (int i = 0; i < tips; ++i) {
        const __m256i off = offTip(tip[i], codes, k);
        hits[i] = _mm256_sub_epi8(hits[i], _mm256_andnot_si256(off, news.number));
        events = _mm256_or_si256(events, _mm256_cmpgt_epi8(hits[i], k.belowThreshold));
        zusatzOnTip[i] = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_andnot_si256(off, news.zusatz)));
    }
    const std::uint64_t eventLanes =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(news.zusatz, events)));
    if (eventLanes) {
        alignas(RegisterBytes) std::uint8_t laneHits[TipSlots][Lanes];
        for (int i = 0; i < tips; ++i)
            store(laneHits[i], hits[i]);
        if (!recordEvents(rows, t, eventLanes, tips, &laneHits[0][0], Lanes, zusatzOnTip))
            return false;
    }
    for (int i = 0; i < tips; ++i)
        hits[i] = _mm256_andnot_si256(news.zusatz, hits[i]);
    return true;
}

// The bytes of eventHits of one tip's events in the group from step c,
// which AVX2 has no compress for: one loop a group costs less than a branch
// a step.
LOTTO_AVX2_INLINE inline void writeEventHits(Rows& rows, int c, int groupEventSteps, int eventSteps,
                                             const std::uint8_t (&groupRight)[GroupSteps][Lanes],
                                             const std::uint8_t (&groupOff)[GroupSteps][Lanes],
                                             std::uint32_t& rowEvents)
{
    for (; groupEventSteps < eventSteps; ++groupEventSteps) {
        const int u = rows.eventSteps[groupEventSteps] - c;
        for (std::uint64_t l = rows.eventLanes[c + u]; l != 0; l &= l - 1) {
            const int j = std::countr_zero(l);
            rows.eventHits[rowEvents++] = eventHitsOf(groupRight[u][j], groupOff[u][j] == 0);
        }
    }
}

// The Zusatzzahlen before group g + 1: those before g and the group's.
LOTTO_AVX2_INLINE inline void addZusatzBefore(Rows& rows, int g, __m256i groupCount)
{
    for (int half = 0; half < Lanes / LanesPerHalf; ++half) {
        const __m128i counts = half == 0 ? _mm256_castsi256_si128(groupCount) : _mm256_extracti128_si256(groupCount, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&rows.zusatzBefore[g + 1][LanesPerHalf * half]),
                            _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                                 &rows.zusatzBefore[g][LanesPerHalf * half])),
                                             _mm256_cvtepu8_epi16(counts)));
    }
}

// The lanes stalled on a draw that needs more than Lookback values.
LOTTO_AVX2_INLINE inline std::uint64_t stalledLanes(const Lanes256& lanes, const StepConstants& k)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_andnot_si256(_mm256_cmpeq_epi8(lanes.offset, k.allOnes),
                            _mm256_cmpeq_epi8(_mm256_max_epu8(lanes.offset, k.stallFrom), lanes.offset))));
}

// Hands the stalled lanes to repairLanes and takes their state back.
template <int TipSlots>
LOTTO_AVX2 bool repair(const Task& task, const std::uint64_t* tipCodes, Rows& rows, Histories& h, int now,
                       std::uint64_t stalled, Lanes256& lanes, __m256i (&hits)[TipSlots])
{
    alignas(RegisterBytes) std::uint8_t offsets[Lanes], remainings[Lanes], tags[Lanes], superNow[Lanes],
        laneHits[TipSlots][Lanes];
    store(offsets, lanes.offset);
    const __m256i six = _mm256_set1_epi8(DrawNumbers);
    store(remainings, _mm256_sub_epi8(six, lanes.drawn));
    store(tags, lanes.tag);
    store(superNow, lanes.superNow);
    for (int i = 0; i < TipSlots; ++i)
        store(laneHits[i], hits[i]);
    if (!repairLanes(task, tipCodes, rows, &h.row[0][0], Lanes, now, stalled,
                     LaneBytes{offsets, remainings, &laneHits[0][0], Lanes}))
        return false;
    recountRepaired(rows, stalled, now);
    const std::uint64_t superNext = retag(stalled, offsets, tags, &h.row[0][0], Lanes, now);
    for (int j = 0; j < Lanes; ++j)
        if (superNext >> j & 1u)
            superNow[j] = 0xFF;
    lanes.offset = load(offsets);
    lanes.drawn = _mm256_sub_epi8(six, load(remainings));
    lanes.tag = load(tags);
    lanes.superNow = load(superNow);
    for (int i = 0; i < TipSlots; ++i)
        hits[i] = load(laneHits[i]);
    return true;
}

template <bool OneTip>
LOTTO_AVX2 Status sweep(const Task& task, Rows& rows)
{
    Generators g;
    startGenerators(g, task.state);
    const StepConstants k{
        .one = _mm256_set1_epi8(1),
        .seven = _mm256_set1_epi8(DrawNumbers + 1),
        .tagStep = _mm256_set1_epi8(TagStep),
        .lookback = _mm256_set1_epi8(Lookback),
        .stallFrom = _mm256_set1_epi8(Lookback + 1),
        .lowNibble = _mm256_set1_epi8(0x0F),
        .powers = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0, //
                                   1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0),
        .belowThreshold = _mm256_set1_epi8(static_cast<char>(task.threshold - 1)),
        .allOnes = _mm256_set1_epi8(-1),
    };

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

    for (int c = 0; c < Steps; c += GroupSteps) {
        if (c % HaltSteps == 0 && task.halt && task.halt->load(std::memory_order_relaxed))
            return Status::Halted;
        std::uint8_t(*const ring)[Lanes] = h.row + History + c % History;
        // With one tip, every lane's right numbers and whether its value is
        // off the tip, for the bytes of eventHits of the group's events.
        alignas(RegisterBytes) std::uint8_t groupRight[GroupSteps][Lanes], groupOff[GroupSteps][Lanes];
        const int groupEventSteps = eventSteps;
        alignas(RegisterBytes) std::uint8_t groupCodes[GroupSteps][Lanes];
        makeCodes(g, groupCodes);
#pragma GCC unroll 1
        for (int u = 0; u < GroupSteps; ++u) {
            const int t = c + u;
            std::uint8_t(*row)[Lanes] = ring;
            asm("" : "+r"(row));
            const __m256i codes = load(groupCodes[u]);
            const StepNews news = sweepStep(lanes, codes, row, u, k);
            groupCount = _mm256_sub_epi8(groupCount, news.zusatz);
            rows.zusatz[t] = static_cast<std::uint32_t>(_mm256_movemask_epi8(news.zusatz));
            if (OneTip)
                countOneTip(rows, t, u, codes, news, tip[0], hits[0], eventSteps, groupRight, groupOff, k);
            else if (!countTips(rows, t, tips, codes, news, tip, hits, k))
                return Status::Overflow;
        }
        if (OneTip)
            writeEventHits(rows, c, groupEventSteps, eventSteps, groupRight, groupOff, rowEvents);
        addZusatzBefore(rows, c / GroupSteps, groupCount);
        groupCount = _mm256_setzero_si256();
        // The last group's stalled lanes are repaired at the block's end.
        const std::uint64_t stalled = stalledLanes(lanes, k);
        if (stalled && !repair(task, tipCodes, rows, h, c + GroupSteps, stalled, lanes, hits))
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
