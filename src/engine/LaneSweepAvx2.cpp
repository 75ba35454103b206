// The lane sweep in 256-bit registers: 32 lanes, one byte each. Without
// AVX-512 there are no mask registers, no 64-bit multiply and no byte
// shuffles across a register: masks are bytes of 0 or 0xFF, the 64-bit
// multiply is made of 32-bit ones, and a value's code is its number - 1.
#include "LaneSweep.h"
#include "LottoRandom.h"
#include "VectorPaths.h"

#if LOTTO_VECTOR_PATHS
#include <immintrin.h>

#include <cstring>

#define LOTTO_AVX2 __attribute__((target("avx2,popcnt")))

namespace sweep {
namespace {

constexpr int Lanes = 32;

// floor(x / 49) = x * ceil(2^37 / 49) >> 37, exact for every 31-bit x.
constexpr std::uint32_t Reciprocal49 = static_cast<std::uint32_t>(((std::uint64_t(1) << 37) + 48) / 49);

int codeOf(int number)
{
    return number - 1;
}

// The offset before a Superzahl: it saturates offset + room below, and the
// increment after it wraps to 0 within the low seven bits.
constexpr std::uint8_t SuperNextHere = 0x7F;

struct Histories {
    alignas(32) std::uint8_t row[History][Lanes];
};

// A tip as the codes of its numbers, for comparing a row against each.
struct TipCodes {
    __m256i code[6];
    int count;
};

LOTTO_AVX2 __m256i onTip(const TipCodes& tip, __m256i codes)
{
    __m256i on = _mm256_setzero_si256();
    for (int i = 0; i < tip.count; ++i)
        on = _mm256_or_si256(on, _mm256_cmpeq_epi8(codes, tip.code[i]));
    return on;
}

template <int TipSlots>
LOTTO_AVX2 bool repair(const Task& task, const std::uint64_t* tipCodes, Rows& rows, const Histories& h, int now,
                       std::uint64_t stalled, __m256i& offset, __m256i& remaining, __m256i (&hits)[TipSlots])
{
    alignas(32) std::uint8_t offsets[Lanes], remainings[Lanes], laneHits[TipSlots][Lanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), offset);
    _mm256_store_si256(reinterpret_cast<__m256i*>(remainings), remaining);
    for (int i = 0; i < TipSlots; ++i)
        _mm256_store_si256(reinterpret_cast<__m256i*>(laneHits[i]), hits[i]);
    if (!repairLanes(task, tipCodes, rows, &h.row[0][0], Lanes, now, stalled,
                     LaneBytes{offsets, remainings, &laneHits[0][0], Lanes}))
        return false;
    for (std::uint8_t& o : offsets)
        if (o == SuperNext)
            o = SuperNextHere;
    offset = _mm256_load_si256(reinterpret_cast<const __m256i*>(offsets));
    remaining = _mm256_load_si256(reinterpret_cast<const __m256i*>(remainings));
    for (int i = 0; i < TipSlots; ++i)
        hits[i] = _mm256_load_si256(reinterpret_cast<const __m256i*>(laneHits[i]));
    return true;
}

template <bool OneTip>
LOTTO_AVX2 Status sweep(const Task& task, Rows& rows)
{
    __m256i state[8]; // register q, qword l: lane 8l + q, twice its generator state
    {
        alignas(32) std::uint64_t lanes[Lanes];
        const LottoRandom::Jump segment = LottoRandom::jump(Segment);
        std::uint64_t s = LottoRandom::jump(1)(task.state);
        for (int j = 0; j < Lanes; ++j, s = segment(s))
            lanes[(j % 8) * 4 + j / 8] = 2 * s;
        for (int q = 0; q < 8; ++q)
            state[q] = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes + 4 * q));
    }
    // S' = A S + 1 with A = lo + 2^32 hi; the doubled state takes + 2.
    const __m256i lo = _mm256_set1_epi64x(static_cast<long long>(LottoRandom::Multiplier & 0xFFFFFFFFu));
    const __m256i hi = _mm256_set1_epi64x(static_cast<long long>(LottoRandom::Multiplier >> 32));
    const __m256i two = _mm256_set1_epi64x(2), reciprocal = _mm256_set1_epi64x(Reciprocal49);
    const __m256i fortyNine = _mm256_set1_epi64x(49);
    const __m256i one = _mm256_set1_epi8(1), six = _mm256_set1_epi8(6), sixteen = _mm256_set1_epi8(16);
    const __m256i lowSeven = _mm256_set1_epi8(0x7F), noRepeat = _mm256_set1_epi8(16 - (Lookback + 1));
    const __m256i belowThreshold = _mm256_set1_epi8(static_cast<char>(task.threshold - 1));

    constexpr int TipSlots = OneTip ? 1 : MaxTips;
    const int tips = OneTip ? 1 : task.tipCount;
    std::uint64_t tipCodes[MaxTips];
    TipCodes tip[TipSlots];
    __m256i hits[TipSlots];
    for (int i = 0; i < MaxTips; ++i)
        tipCodes[i] = codesOf(task.tipNumbers[i], codeOf);
    for (int i = 0; i < TipSlots; ++i) {
        tip[i].count = 0;
        for (int n = 1; n <= 49 && i < tips; ++n)
            if (task.tipNumbers[i] >> (n - 1) & 1u)
                tip[i].code[tip[i].count++] = _mm256_set1_epi8(static_cast<char>(codeOf(n)));
        hits[i] = _mm256_setzero_si256();
    }
    // The offset of the next value in its draw, or SuperNextHere.
    __m256i offset = _mm256_setzero_si256();
    __m256i remaining = six;
    __m256i groupCount = _mm256_setzero_si256();
    int eventSteps = 0;
    std::uint32_t rowEvents = 0;

    Histories h;
    std::memset(h.row, 0xFF, sizeof h.row); // before the block nothing repeats

    for (int c = 0; c < Steps; c += 16) {
        if (c % 1024 == 0 && task.halt && task.halt->load(std::memory_order_relaxed))
            return Status::Halted;
#pragma GCC unroll 16
        for (int u = 0; u < 16; ++u) {
            const int t = c + u;
            __m256i codes = _mm256_setzero_si256();
#pragma GCC unroll 8
            for (int q = 0; q < 8; ++q) {
                const __m256i x = _mm256_srli_epi64(state[q], 33);
                const __m256i quotient = _mm256_srli_epi64(_mm256_mul_epu32(x, reciprocal), 37);
                const __m256i code = _mm256_sub_epi64(x, _mm256_mul_epu32(quotient, fortyNine));
                codes = _mm256_or_si256(codes, _mm256_slli_epi64(code, 8 * q));
                const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(state[q], 32), lo),
                                                       _mm256_mul_epu32(state[q], hi));
                state[q] = _mm256_add_epi64(_mm256_add_epi64(_mm256_mul_epu32(state[q], lo), two),
                                            _mm256_slli_epi64(cross, 32));
            }

            // 16 minus the distance to the last equal value, 16 - (Lookback
            // + 1) when none; the nearer distance wins.
            __m256i room = noRepeat;
#pragma GCC unroll 10
            for (int d = Lookback; d >= 1; --d) {
                const __m256i equal = _mm256_cmpeq_epi8(
                    codes, _mm256_load_si256(reinterpret_cast<const __m256i*>(h.row[(t - d) & (History - 1)])));
                room = _mm256_max_epu8(room, _mm256_and_si256(equal, _mm256_set1_epi8(static_cast<char>(16 - d))));
            }
            _mm256_store_si256(reinterpret_cast<__m256i*>(h.row[t & (History - 1)]), codes);

            // New to its draw when the distance exceeds the offset; the
            // seventh new value is the Zusatzzahl.
            const __m256i fresh = _mm256_cmpgt_epi8(sixteen, _mm256_adds_epi8(offset, room));
            const __m256i zusatz = _mm256_and_si256(fresh, _mm256_cmpeq_epi8(remaining, _mm256_setzero_si256()));
            const __m256i number = _mm256_andnot_si256(zusatz, fresh);
            remaining = _mm256_add_epi8(_mm256_add_epi8(remaining, number), _mm256_and_si256(zusatz, six));
            offset = _mm256_or_si256(_mm256_and_si256(_mm256_add_epi8(offset, one), lowSeven),
                                     _mm256_and_si256(zusatz, lowSeven));
            groupCount = _mm256_sub_epi8(groupCount, zusatz);
            rows.zusatz[t] = static_cast<std::uint32_t>(_mm256_movemask_epi8(zusatz));

            if (OneTip) {
                const __m256i on = onTip(tip[0], codes);
                hits[0] = _mm256_sub_epi8(hits[0], _mm256_and_si256(number, on));
                const std::uint64_t events = static_cast<std::uint32_t>(
                    _mm256_movemask_epi8(_mm256_and_si256(zusatz, _mm256_cmpgt_epi8(hits[0], belowThreshold))));
                rows.eventLanes[t] = events;
                rows.eventSteps[eventSteps] = static_cast<std::uint16_t>(t);
                eventSteps += events != 0;
                rowEvents += static_cast<std::uint32_t>(__builtin_popcountll(events));
                rows.zusatzOnTip[t] = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(zusatz, on)));
                _mm256_store_si256(reinterpret_cast<__m256i*>(rows.laneHits[t]), hits[0]);
                hits[0] = _mm256_andnot_si256(zusatz, hits[0]);
            } else {
                std::uint64_t zusatzOnTip[TipSlots];
                __m256i events = _mm256_setzero_si256();
                for (int i = 0; i < tips; ++i) {
                    const __m256i on = onTip(tip[i], codes);
                    hits[i] = _mm256_sub_epi8(hits[i], _mm256_and_si256(number, on));
                    events = _mm256_or_si256(events, _mm256_cmpgt_epi8(hits[i], belowThreshold));
                    zusatzOnTip[i] = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(zusatz, on)));
                }
                const std::uint64_t eventLanes =
                    static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(zusatz, events)));
                if (eventLanes) {
                    alignas(32) std::uint8_t laneHits[TipSlots][Lanes];
                    for (int i = 0; i < tips; ++i)
                        _mm256_store_si256(reinterpret_cast<__m256i*>(laneHits[i]), hits[i]);
                    if (!recordEvents(rows, t, eventLanes, tips, &laneHits[0][0], Lanes, zusatzOnTip))
                        return Status::Overflow;
                }
                for (int i = 0; i < tips; ++i)
                    hits[i] = _mm256_andnot_si256(zusatz, hits[i]);
            }
        }
        if ((c + 16) % GroupSteps == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows.groupCount[c / GroupSteps]), groupCount);
            groupCount = _mm256_setzero_si256();
        }

        // A lane stalls on a draw that needs more than Lookback values; it
        // waits at most 16 steps here before its repair.
        const std::uint64_t stalled = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpgt_epi8(offset, _mm256_set1_epi8(23)), _mm256_cmpgt_epi8(lowSeven, offset))));
        if (stalled && !repair(task, tipCodes, rows, h, c + 16, stalled, offset, remaining, hits))
            return Status::Overflow;
    }
    // Draws still stalled at the end may have found their Zusatzzahl before it.
    const std::uint64_t stalled = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpgt_epi8(offset, _mm256_set1_epi8(Lookback)), _mm256_cmpgt_epi8(lowSeven, offset))));
    if (stalled && !repair(task, tipCodes, rows, h, Steps, stalled, offset, remaining, hits))
        return Status::Overflow;
    rows.eventStepCount = eventSteps;
    rows.rowEventCount = rowEvents;
    return Status::Done;
}

// The Zusatzzahlen before each group, per lane.
LOTTO_AVX2 void countBefore(Rows& rows)
{
    recountRepaired(rows);
    __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
    for (int g = 0;; ++g) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&rows.zusatzBefore[g][0]), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&rows.zusatzBefore[g][16]), high);
        if (g == Groups)
            break;
        low = _mm256_add_epi16(
            low, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&rows.groupCount[g][0]))));
        high = _mm256_add_epi16(
            high, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&rows.groupCount[g][16]))));
    }
}

Status run(const Task& task, Rows& rows)
{
    const Status status = task.tipCount == 1 ? sweep<true>(task, rows) : sweep<false>(task, rows);
    if (status == Status::Done)
        countBefore(rows);
    return status;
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
