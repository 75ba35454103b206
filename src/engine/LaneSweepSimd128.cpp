// The lane sweep in WebAssembly's 128-bit vectors (sweep::Kernel; see
// LaneSweep.h), for the web page's engine.
#include "LaneSweep.h"
#include "LottoRandom.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

#include <bit>
#include <cstring>

namespace sweep {
namespace {

// Overview. The AVX2 kernel's 32 lanes, its rows and its two passes a group
// (LaneSweepAvx2.cpp), in registers of half its width: each of its 256-bit
// registers of lane state is a pair here (Pair: lanes 0..15, then 16..31),
// so that its rows are the AVX2 kernel's and the scalar kernel's of 32 lanes
// to the bit. Where WebAssembly differs:
//
//  - The generators: every lane's doubled state in a qword, two lanes a
//    register, lane p in register p / 2, qword p % 2. A step is one 64-bit
//    multiply (i64x2.mul, which the browser makes of 32-bit ones where the
//    processor has none). A value's number - 1 is numberIndexOfHigh of the
//    state's high half, four lanes at a time: the four high halves in one
//    register of dwords, their products by the reciprocal as qwords, the
//    fractions' top 16 bits back in dwords, times 49 * 2^8 + 16 in 32 bits,
//    the top byte of which is the number - 1; narrowed twice, 32 dwords make
//    the 32 lanes' bytes in order.
//  - A byte shuffle (i8x16.swizzle) gives 0 for an index of 16 or more
//    where x86's reads the low four bits, so a tip's table is looked up
//    with the code's low four bits alone.
//  - andnot(a, b) is a & ~b, the other way round from x86's: andNot here
//    keeps x86's order.
//
// Registers and invariants: as the AVX2 kernel's (its overview), a byte a
// lane, in pairs.
constexpr int Lanes = Simd128Lanes;
constexpr int RegisterBytes = 16;
constexpr int StateRegisters = Lanes / 2; // two qwords a register
static_assert(Lanes == 2 * RegisterBytes && Lanes <= 32, "a lane is a byte of a pair, and a bit of its bitmask");
static_assert(SuperNext == 0xFF && std::uint8_t(SuperNext + 1) == 0);
static_assert(Lookback + 1 + GroupSteps < SuperNext);
static_assert(History % GroupSteps == 0 && History >= Lookback, "a group's look back stays within the two copies");
static_assert(CodeBits < TagStep);

int codeOf(int number)
{
    return number - 1;
}

// 32 lanes' bytes: lanes 0..15 in `low`, 16..31 in `high`.
struct Pair {
    v128_t low, high;
};

inline Pair load(const void* p)
{
    const auto* v = static_cast<const v128_t*>(p);
    return {wasm_v128_load(v), wasm_v128_load(v + 1)};
}
inline void store(void* p, Pair x)
{
    auto* v = static_cast<v128_t*>(p);
    wasm_v128_store(v, x.low);
    wasm_v128_store(v + 1, x.high);
}
inline Pair bytes(int b)
{
    const v128_t v = wasm_i8x16_splat(static_cast<std::int8_t>(b));
    return {v, v};
}
inline Pair zero()
{
    return bytes(0);
}
inline Pair operator&(Pair x, Pair y)
{
    return {wasm_v128_and(x.low, y.low), wasm_v128_and(x.high, y.high)};
}
inline Pair operator|(Pair x, Pair y)
{
    return {wasm_v128_or(x.low, y.low), wasm_v128_or(x.high, y.high)};
}
inline Pair andNot(Pair notThis, Pair x) // ~notThis & x, as x86's andnot
{
    return {wasm_v128_andnot(x.low, notThis.low), wasm_v128_andnot(x.high, notThis.high)};
}
inline Pair operator+(Pair x, Pair y)
{
    return {wasm_i8x16_add(x.low, y.low), wasm_i8x16_add(x.high, y.high)};
}
inline Pair operator-(Pair x, Pair y)
{
    return {wasm_i8x16_sub(x.low, y.low), wasm_i8x16_sub(x.high, y.high)};
}
inline Pair subSaturated(Pair x, Pair y)
{
    return {wasm_u8x16_sub_sat(x.low, y.low), wasm_u8x16_sub_sat(x.high, y.high)};
}
inline Pair equal(Pair x, Pair y)
{
    return {wasm_i8x16_eq(x.low, y.low), wasm_i8x16_eq(x.high, y.high)};
}
inline Pair greater(Pair x, Pair y) // signed
{
    return {wasm_i8x16_gt(x.low, y.low), wasm_i8x16_gt(x.high, y.high)};
}
inline Pair maxUnsigned(Pair x, Pair y)
{
    return {wasm_u8x16_max(x.low, y.low), wasm_u8x16_max(x.high, y.high)};
}
// Bit p: the top bit of lane p's byte.
inline std::uint64_t bitmask(Pair x)
{
    return std::uint64_t(wasm_i8x16_bitmask(x.low)) | std::uint64_t(wasm_i8x16_bitmask(x.high)) << 16;
}

// Rows t % History and History + t % History both hold step t.
struct Histories {
    alignas(RegisterBytes) std::uint8_t row[2 * History][Lanes];
};

// A tip as a table: byte `low` has bit h set when code 16 h + low is on the tip.
struct TipTable {
    v128_t member = wasm_i8x16_splat(0);
    explicit TipTable(std::uint64_t codes = 0)
    {
        alignas(RegisterBytes) std::uint8_t m[RegisterBytes] = {};
        for (int code = 0; code < 64; ++code)
            if (codes >> code & 1u)
                m[code % 16] = static_cast<std::uint8_t>(m[code % 16] | 1u << (code / 16));
        member = wasm_v128_load(m);
    }
};

// The constants of a step, made once a sweep.
struct StepConstants {
    Pair one, seven, tagStep, lookback, stallFrom, lowNibble, belowThreshold, allOnes;
    v128_t powers; // byte h: 1 << h, for h < 4
};

// 0xFF in the lanes whose code is not on the tip.
inline Pair offTip(const TipTable& tip, Pair codes, const StepConstants& k)
{
    const auto half = [&](v128_t c, v128_t lowNibble) {
        const v128_t member = wasm_i8x16_swizzle(tip.member, wasm_v128_and(c, lowNibble));
        const v128_t bit = wasm_i8x16_swizzle(k.powers, wasm_u8x16_shr(c, 4));
        return wasm_i8x16_eq(wasm_v128_and(member, bit), wasm_i8x16_splat(0));
    };
    return {half(codes.low, k.lowNibble.low), half(codes.high, k.lowNibble.high)};
}

// The lanes' state between steps, a byte a lane (as the AVX2 kernel's Lanes256).
struct LaneState32 {
    Pair offset;   // of the next value in its draw, SuperNext before a Superzahl
    Pair drawn;    // the draw's different values so far; the seventh is its Zusatzzahl
    Pair tag;      // the draw's tag
    Pair superNow; // 0xFF where this step's value is the Superzahl
};

// The lanes' generators (see the overview) and the constants of their step.
struct Generators {
    v128_t state[StateRegisters];
    v128_t multiplier, two; // the doubled state's step: 2S' = A 2S + 2
    v128_t reciprocal;      // for a value's number - 1, as numberIndexOfHigh has it
    v128_t top16, fortyNine;
};

inline void startGenerators(Generators& g, std::uint64_t blockState)
{
    alignas(RegisterBytes) std::uint64_t lanes[Lanes];
    const LottoRandom::Jump segment = LottoRandom::jump(Segment);
    std::uint64_t s = LottoRandom::jump(1)(blockState);
    for (int p = 0; p < Lanes; ++p, s = segment(s))
        lanes[p] = 2 * s;
    for (int r = 0; r < StateRegisters; ++r)
        g.state[r] = wasm_v128_load(lanes + 2 * r);
    g.multiplier = wasm_i64x2_splat(static_cast<std::int64_t>(LottoRandom::Multiplier));
    g.two = wasm_i64x2_splat(2);
    g.reciprocal = wasm_i32x4_splat(static_cast<std::int32_t>(Reciprocal98));
    g.top16 = wasm_i32x4_splat(0xFFFF);
    g.fortyNine = wasm_i32x4_splat(FortyNineRaised);
}

// Four lanes' numbers - 1, a dword each, from registers x and y (lanes 4 q
// to 4 q + 3), which step on.
inline v128_t fourNumbers(Generators& g, v128_t& x, v128_t& y)
{
    const v128_t high = wasm_i32x4_shuffle(x, y, 1, 3, 5, 7);
    x = wasm_i64x2_add(wasm_i64x2_mul(x, g.multiplier), g.two);
    y = wasm_i64x2_add(wasm_i64x2_mul(y, g.multiplier), g.two);
    const v128_t first = wasm_u64x2_shr(wasm_u64x2_extmul_low_u32x4(high, g.reciprocal), FractionTopShift);
    const v128_t second = wasm_u64x2_shr(wasm_u64x2_extmul_high_u32x4(high, g.reciprocal), FractionTopShift);
    const v128_t top = wasm_v128_and(wasm_i32x4_shuffle(first, second, 0, 2, 4, 6), g.top16);
    return wasm_u32x4_shr(wasm_i32x4_mul(top, g.fortyNine), 24);
}

// Every lane's generator one step on; the codes of their values.
inline Pair nextCodes(Generators& g)
{
    v128_t half[2];
    for (int h = 0; h < 2; ++h) {
        v128_t* s = g.state + 8 * h;
        const v128_t a = fourNumbers(g, s[0], s[1]), b = fourNumbers(g, s[2], s[3]);
        const v128_t c = fourNumbers(g, s[4], s[5]), d = fourNumbers(g, s[6], s[7]);
        half[h] = wasm_u8x16_narrow_i16x8(wasm_u16x8_narrow_i32x4(a, b), wasm_u16x8_narrow_i32x4(c, d));
    }
    return {half[0], half[1]};
}

// The group's codes, a row a step.
inline void makeCodes(Generators& g, std::uint8_t (&groupCodes)[GroupSteps][Lanes])
{
    for (int u = 0; u < GroupSteps; ++u)
        store(groupCodes[u], nextCodes(g));
}

// A step's news of the lanes: where a Zusatzzahl came, and where a new
// number of the draw.
struct StepNews {
    Pair zusatz;
    Pair number;
};

// One step of every lane: `codes` the step's, row[u] the history's row of
// the step.
inline StepNews sweepStep(LaneState32& lanes, Pair codes, std::uint8_t (*row)[Lanes], int u, const StepConstants& k)
{
    const Pair tagged = codes | lanes.tag;
    // New to its draw when no value of the last Lookback equals it with its
    // tag and the draw has not gone further in than that.
    Pair repeat = equal(tagged, load(row[u - 1]));
    for (int d = 2; d <= Lookback; ++d)
        repeat = repeat | equal(tagged, load(row[u - d]));
    store(row[u], tagged);
    store(row[u - History], tagged);
    const Pair open = equal(subSaturated(lanes.offset, k.lookback), zero());
    const Pair fresh = andNot(repeat, open);

    // The seventh new value is the Zusatzzahl; after the Superzahl the next
    // draw takes the next tag.
    const Pair drawn = lanes.drawn - fresh;
    const Pair zusatz = equal(drawn, k.seven);
    lanes.drawn = andNot(zusatz, drawn);
    lanes.offset = (lanes.offset + k.one) | zusatz;
    lanes.tag = lanes.tag + (lanes.superNow & k.tagStep);
    lanes.superNow = zusatz;
    return {zusatz, andNot(zusatz, fresh)};
}

// The rows of one tip's step `t`, the u-th of its group: the lanes whose
// draw ends there as an event, and the tip's right numbers and which codes
// are off it for the group's bytes of eventHits.
inline void countOneTip(Rows& rows, int t, int u, Pair codes, StepNews news, const TipTable& tip, Pair& hits,
                        int& eventSteps, std::uint8_t (&groupRight)[GroupSteps][Lanes],
                        std::uint8_t (&groupOff)[GroupSteps][Lanes], const StepConstants& k)
{
    const Pair off = offTip(tip, codes, k);
    hits = hits - andNot(off, news.number);
    const std::uint64_t events = bitmask(news.zusatz & greater(hits, k.belowThreshold));
    rows.eventLanes[t] = events;
    rows.eventSteps[eventSteps] = static_cast<std::uint16_t>(t);
    eventSteps += events != 0;
    store(groupRight[u], hits);
    store(groupOff[u], off);
    hits = andNot(news.zusatz, hits);
}

// Many tips' step `t`: an event for each lane whose draw ends there with
// enough right numbers for some tip. False when the events overflow.
template <int TipSlots>
inline bool countTips(Rows& rows, int t, int tips, Pair codes, StepNews news, const TipTable (&tip)[TipSlots],
                      Pair (&hits)[TipSlots], const StepConstants& k)
{
    std::uint64_t zusatzOnTip[TipSlots];
    Pair events = zero();
    for (int i = 0; i < tips; ++i) {
        const Pair off = offTip(tip[i], codes, k);
        hits[i] = hits[i] - andNot(off, news.number);
        events = events | greater(hits[i], k.belowThreshold);
        zusatzOnTip[i] = bitmask(andNot(off, news.zusatz));
    }
    const std::uint64_t eventLanes = bitmask(news.zusatz & events);
    if (eventLanes) {
        alignas(RegisterBytes) std::uint8_t laneHits[TipSlots][Lanes];
        for (int i = 0; i < tips; ++i)
            store(laneHits[i], hits[i]);
        if (!recordEvents(rows, t, eventLanes, tips, &laneHits[0][0], Lanes, zusatzOnTip))
            return false;
    }
    for (int i = 0; i < tips; ++i)
        hits[i] = andNot(news.zusatz, hits[i]);
    return true;
}

// The bytes of eventHits of one tip's events in the group from step c.
inline void writeEventHits(Rows& rows, int c, int groupEventSteps, int eventSteps,
                           const std::uint8_t (&groupRight)[GroupSteps][Lanes],
                           const std::uint8_t (&groupOff)[GroupSteps][Lanes], std::uint32_t& rowEvents)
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
inline void addZusatzBefore(Rows& rows, int g, Pair groupCount)
{
    const v128_t counts[2] = {groupCount.low, groupCount.high};
    for (int half = 0; half < 2; ++half) {
        std::uint16_t* before = &rows.zusatzBefore[g][16 * half];
        std::uint16_t* after = &rows.zusatzBefore[g + 1][16 * half];
        wasm_v128_store(after, wasm_i16x8_add(wasm_v128_load(before), wasm_u16x8_extend_low_u8x16(counts[half])));
        wasm_v128_store(after + 8,
                        wasm_i16x8_add(wasm_v128_load(before + 8), wasm_u16x8_extend_high_u8x16(counts[half])));
    }
}

// The lanes stalled on a draw that needs more than Lookback values.
inline std::uint64_t stalledLanes(const LaneState32& lanes, const StepConstants& k)
{
    return bitmask(andNot(equal(lanes.offset, k.allOnes), equal(maxUnsigned(lanes.offset, k.stallFrom), lanes.offset)));
}

// Hands the stalled lanes to repairLanes and takes their state back.
template <int TipSlots>
bool repair(const Task& task, const std::uint64_t* tipCodes, Rows& rows, Histories& h, int now, std::uint64_t stalled,
            LaneState32& lanes, Pair (&hits)[TipSlots])
{
    alignas(RegisterBytes) std::uint8_t offsets[Lanes], remainings[Lanes], tags[Lanes], superNow[Lanes],
        laneHits[TipSlots][Lanes];
    store(offsets, lanes.offset);
    const Pair six = bytes(DrawNumbers);
    store(remainings, six - lanes.drawn);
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
    lanes.drawn = six - load(remainings);
    lanes.tag = load(tags);
    lanes.superNow = load(superNow);
    for (int i = 0; i < TipSlots; ++i)
        hits[i] = load(laneHits[i]);
    return true;
}

template <bool OneTip>
Status sweep(const Task& task, Rows& rows)
{
    Generators g;
    startGenerators(g, task.state);
    alignas(RegisterBytes) static constexpr std::uint8_t powers[RegisterBytes] = {1, 2, 4, 8};
    const StepConstants k{
        .one = bytes(1),
        .seven = bytes(DrawNumbers + 1),
        .tagStep = bytes(TagStep),
        .lookback = bytes(Lookback),
        .stallFrom = bytes(Lookback + 1),
        .lowNibble = bytes(0x0F),
        .belowThreshold = bytes(task.threshold - 1),
        .allOnes = bytes(0xFF),
        .powers = wasm_v128_load(powers),
    };

    constexpr int TipSlots = OneTip ? 1 : MaxTips;
    const int tips = OneTip ? 1 : task.tipCount;
    std::uint64_t tipCodes[MaxTips];
    TipTable tip[TipSlots];
    Pair hits[TipSlots];
    for (int i = 0; i < MaxTips; ++i)
        tipCodes[i] = codesOf(task.tipNumbers[i], codeOf);
    for (int i = 0; i < TipSlots; ++i) {
        tip[i] = TipTable(i < tips ? tipCodes[i] : 0);
        hits[i] = zero();
    }
    LaneState32 lanes{zero(), zero(), zero(), zero()};
    Pair groupCount = zero();
    int eventSteps = 0;
    std::uint32_t rowEvents = 0;

    std::memset(rows.zusatzBefore[0], 0, sizeof rows.zusatzBefore[0]);
    Histories h;
    std::memset(h.row, 0xFF, sizeof h.row); // a tag no draw has at first: before the block nothing repeats

    for (int c = 0; c < Steps; c += GroupSteps) {
        if (c % HaltSteps == 0 && task.halt && task.halt->load(std::memory_order_relaxed))
            return Status::Halted;
        std::uint8_t(*const ring)[Lanes] = h.row + History + c % History;
        alignas(RegisterBytes) std::uint8_t groupRight[GroupSteps][Lanes], groupOff[GroupSteps][Lanes];
        const int groupEventSteps = eventSteps;
        alignas(RegisterBytes) std::uint8_t groupCodes[GroupSteps][Lanes];
        makeCodes(g, groupCodes);
        for (int u = 0; u < GroupSteps; ++u) {
            const int t = c + u;
            const Pair codes = load(groupCodes[u]);
            const StepNews news = sweepStep(lanes, codes, ring, u, k);
            groupCount = groupCount - news.zusatz;
            rows.zusatz[t] = bitmask(news.zusatz);
            if (OneTip)
                countOneTip(rows, t, u, codes, news, tip[0], hits[0], eventSteps, groupRight, groupOff, k);
            else if (!countTips(rows, t, tips, codes, news, tip, hits, k))
                return Status::Overflow;
        }
        if (OneTip)
            writeEventHits(rows, c, groupEventSteps, eventSteps, groupRight, groupOff, rowEvents);
        addZusatzBefore(rows, c / GroupSteps, groupCount);
        groupCount = zero();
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

Kernel simd128Kernel()
{
    return &run;
}

} // namespace sweep

#else

// Without WebAssembly's vectors, no kernel. A module that has them links
// this file's build with them (lotto_engine_simd128), whose kernel takes
// the place of this weak one.
#if defined(__wasm__)
#define LOTTO_REPLACEABLE [[gnu::weak]]
#else
#define LOTTO_REPLACEABLE
#endif
namespace sweep {
LOTTO_REPLACEABLE Kernel simd128Kernel()
{
    return nullptr;
}
} // namespace sweep

#endif
