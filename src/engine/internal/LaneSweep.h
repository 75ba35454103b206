#pragma once
#include "DrawStream.h"
#include "LottoRandom.h"

#include <atomic>
#include <cstdint>

// The lane sweep, the vector paths' core.
//
// The stream's draws take a varying number of values (eight, and one more
// for every number drawn again), so where a draw starts is known only once
// the draws before it are made. A block of MaxLanes * Segment values is cut
// into segments of Segment values, one per lane, and all lanes draw side by
// side, one value per step. Lane 0 starts at a true draw; every other lane
// starts as if a draw began at its segment's start, which is almost never
// true.
//
// Why lanes converge: where a draw starts decides where every later one
// starts, because a draw is a function of the values from its start. So
// once a lane starts a draw at the very value where the true sequence starts
// one, all its later draws are true ones. A lane's guessed draws and the
// true ones meet that way after about 190 values on average (two cuts of one
// stream into pieces of eight or nine values soon cut at the same place).
// Each lane goes on Overlap values into the next segment, so that lane j - 1,
// true by then, meets lane j there (BlockIndex::join).
//
// Why the overlap suffices: exactness never rests on it. A lane that lane
// j - 1 has not met within the overlap is walked on one draw at a time from
// lane j - 1's last draw (BlockIndex::walkOn), and a block whose lanes never
// meet is drawn by the portable path. The overlap only keeps that walk rare;
// its length is the trade of work thrown away against walks.
//
// A lane holds its draw in a few bytes of vector registers (how far into the
// draw it is, how many numbers it still needs, the right numbers per tip). A
// sweep writes down, per step, which lanes reached their Zusatzzahl, and
// every draw with enough right numbers for some tip (an event); the block
// joins the lanes' true draws into the one sequence and counts them
// (DrawBlock.h).
namespace sweep {

// Values a lane owns, its segment. A multiple of 2^11: the AVX-512 kernel's
// lanes share the generator's low bits (its CarryPeriod). Longer segments
// waste less on the overlap and the block's fixed costs but need larger
// rows: 32768 keeps the rows a sweep writes (some 600 KB) within the
// second-level cache (what that gained: docs/engine-notes.md); 65536 steps
// would not fit a listed word's step.
constexpr int Segment = 32768;
// Values a lane goes on into the next lane's segment, about sixty draws.
// Counted over two million starts in one stream, about one lane in twelve
// has not met the true draws by then (the longest took some 3000 values);
// the block walks those on alone, which costs less than a longer overlap
// for every lane.
constexpr int Overlap = 512;
constexpr int Steps = Segment + Overlap;
// Steps between the kernels' counts of Zusatzzahlen per lane (zusatzBefore)
// and their checks for stalled lanes: a stalled lane waits at most this long
// for its repair. Sixteen steps are one round of the vector kernels' loops.
constexpr int GroupSteps = 16;
constexpr int Groups = Steps / GroupSteps;
constexpr int MaxLanes = 64; // the bits of a row of Zusatzzahlen (Rows::zusatz)
// Steps between two looks at the halt flag: a few microseconds.
constexpr int HaltSteps = 1024;
static_assert(HaltSteps % GroupSteps == 0);

// A draw: DrawNumbers different numbers, then the Zusatzzahl, the first value
// whose number is not among them, then the Superzahl, the value after it. So
// the next draw starts NextDrawAfterZusatz values after the Zusatzzahl.
constexpr int DrawNumbers = 6;
constexpr int NextDrawAfterZusatz = 2;

// A lane compares each value of a draw with the draw's values before it, at
// most the last Lookback. A draw whose Zusatzzahl comes later than Lookback
// values after its start stalls its lane until a repair (repairLane)
// finishes it from the History rows the sweep keeps. Each value of the
// look-back costs a compare per step; with eleven, one draw in about 14700
// stalls (with ten, one in 2100), and a compare more would cost more than
// the repairs it saves.
constexpr int Lookback = 11;
// Rows of codes a kernel keeps for repairs: a stalled draw is repaired at
// most GroupSteps steps after it stalls, so History >= Lookback + 1 +
// GroupSteps would do; 64 lets a repaired draw stall again, and a power of
// two makes t % History a mask.
constexpr int History = 64;
static_assert(History >= Lookback + 1 + GroupSteps && (History & (History - 1)) == 0);
static_assert(Steps % GroupSteps == 0);

// A kernel keeps each value as a code of six bits, one per lottery number;
// which code stands for which number is the kernel's own choice. The two
// bits above the code in a kernel's rows are its own, too.
constexpr std::uint8_t CodeBits = 63;
using CodeOf = int (*)(int number);
std::uint64_t codesOf(std::uint64_t numbers, CodeOf code); // a set of numbers (bit n - 1) as a set of codes

// The AVX2 kernel's way to a value's number - 1 from the high half h of the
// doubled state, whose top 31 bits are the value v: v mod 49 = floor(49 *
// frac(h / 98)), because h mod 98 = 2 (v mod 49) + (h & 1). The fraction is
// h * ceil(2^38 / 98) mod 2^38, too large by at most h * 52 / 2^38 / 98,
// which adds less than 0.41 to 49 times it. Its top 16 bits are enough for
// the floor: a 16-bit multiply by 49 * 2^8, raised by 16 so that the bits
// the fraction loses never take a whole number below it (for the smallest h
// they would), leaves the number - 1 in its high byte. A 16-bit multiply
// serves sixteen values where a 32-bit one serves four. Exact for all 2^32
// h (checked for every one; a raise of 5 to 24 would do).
constexpr std::uint32_t Reciprocal98 = static_cast<std::uint32_t>(((std::uint64_t(1) << 38) + 97) / 98);
constexpr int FractionTopShift = 22; // the fraction's top 16 bits in the product
constexpr std::uint16_t FortyNineRaised = 49 * 256 + 16;
constexpr int numberIndexOfHigh(std::uint32_t high)
{
    const std::uint32_t top = (std::uint64_t(high) * Reciprocal98 >> FractionTopShift) & 0xFFFFu;
    return static_cast<int>((top * FortyNineRaised >> 16) >> 8);
}

// A draw with at least `threshold` right numbers for some tip. Its tips'
// right numbers are bit sliced, bit i for tip i, as the AVX-512 kernel counts
// them: a counter of three bits per tip and lane costs that kernel a few
// operations per step for all twelve tips, and the block then visits only
// the tips with enough right numbers.
struct LaneEvent {
    std::uint16_t step; // where its Zusatzzahl came
    std::uint8_t lane;
    std::uint8_t unused;
    std::uint16_t right[3];    // bit i of right[b]: bit b of tip i's right numbers
    std::uint16_t zusatzOnTip; // bit i: the Zusatzzahl is on tip i
};
static_assert(sizeof(LaneEvent) == 12 && MaxTips <= 16);
constexpr std::uint8_t ZusatzOnTip = 0x80;
// Tip i's right numbers, + ZusatzOnTip when the Zusatzzahl is on the tip.
// The four planes as one word, its bits 0, 16, 32 and 48 for the tip; a
// multiply gathers them in bits 45..48 (no two of its products share a
// bit, so nothing carries).
constexpr std::uint8_t hitsOf(const LaneEvent& e, int tip)
{
    const std::uint64_t planes = e.right[0] | std::uint64_t(e.right[1]) << 16 | std::uint64_t(e.right[2]) << 32
                                 | std::uint64_t(e.zusatzOnTip) << 48;
    constexpr std::uint64_t gather = std::uint64_t(1) << 45 | std::uint64_t(1) << 30 | std::uint64_t(1) << 15 | 1;
    const unsigned bits = static_cast<unsigned>((planes >> tip & 0x0001000100010001u) * gather >> 45);
    return static_cast<std::uint8_t>((bits & 7) | (bits & 8) << 4);
}
// Adds tip i's `hits` (as hitsOf gives them) to the event's planes.
constexpr void setHits(LaneEvent& e, int tip, std::uint8_t hits)
{
    for (int b = 0; b < 3; ++b)
        e.right[b] = static_cast<std::uint16_t>(e.right[b] | (hits >> b & 1) << tip);
    e.zusatzOnTip = static_cast<std::uint16_t>(e.zusatzOnTip | (hits >> 7 & 1) << tip);
}
// Bit i: plane bit i of the three planes, read as a number, is `least` or more.
constexpr unsigned atLeast(unsigned r0, unsigned r1, unsigned r2, int least)
{
    switch (least) {
    case 0: return ~0u;
    case 1: return r0 | r1 | r2;
    case 2: return r1 | r2;
    case 3: return r2 | (r1 & r0);
    case 4: return r2;
    case 5: return r2 & (r1 | r0);
    case 6: return r2 & r1;
    case 7: return r2 & r1 & r0;
    }
    return 0;
}
// A byte of Rows::eventHits: the right numbers from EventHitsRightShift up,
// and ZusatzOnTip when the Zusatzzahl is on the tip.
constexpr int EventHitsRightShift = 3;
constexpr std::uint8_t eventHitsOf(int right, bool zusatzOnTip)
{
    return static_cast<std::uint8_t>(right << EventHitsRightShift | (zusatzOnTip ? ZusatzOnTip : 0));
}
// LaneEvent hits from a byte of Rows::eventHits.
constexpr std::uint8_t hitsOfRow(std::uint8_t b)
{
    return static_cast<std::uint8_t>((b >> EventHitsRightShift & 7) | (b & ZusatzOnTip));
}
static_assert(hitsOfRow(eventHitsOf(DrawNumbers, true)) == (DrawNumbers | ZusatzOnTip));

struct Task {
    std::uint64_t state = 0;                // the generator's state before the value at the block's position 0
    std::uint64_t tipNumbers[MaxTips] = {}; // number n as bit n - 1
    int tipCount = 1;
    int threshold = 3;
    const std::atomic<bool>* halt = nullptr; // looked at every HaltSteps steps
};

enum class Status : unsigned char {
    Done,
    Halted,   // the halt flag was seen; the rows are incomplete
    Overflow, // a draw longer than History values, or more events than room: the rows are unusable
};

struct Rows {
    std::uint64_t zusatz[Steps];                      // bit j: lane j's Zusatzzahl came at this step
    std::uint16_t zusatzBefore[Groups + 1][MaxLanes]; // per group of steps and lane, the Zusatzzahlen before it
    LaneEvent* events = nullptr;                      // each lane's in the order of their steps
    std::uint32_t eventCount = 0;
    std::uint32_t eventCapacity = 0;

    // With one tip the sweep writes its events as rows instead, without a
    // branch.
    std::uint64_t eventLanes[Steps]; // bit j: lane j's draw ending here is an event
    // Per event of the rows, in the order of their steps and then lanes,
    // its right numbers and whether the Zusatzzahl is on the tip
    // (eventHitsOf; hitsOfRow undoes it): a few bytes a step, which stay in
    // the cache where a row of every lane would not. A kernel may write up to
    // EventHitsSlack bytes past the last.
    static constexpr int EventHitsSlack = 64;
    std::uint8_t eventHits[Steps * MaxLanes + EventHitsSlack];
    std::uint16_t eventSteps[Steps]; // the steps with events
    int eventStepCount = 0;
    std::uint32_t rowEventCount = 0; // events in the rows
};

// A kernel sweeps one block of as many lanes as it says. The vector ones
// exist where the build has their path (else nullptr); the scalar one, with
// the lanes of either, exists everywhere and does in plain C++ what they do,
// lane by lane, with the same stalls and repairs: its rows are theirs.
using Kernel = Status (*)(const Task&, Rows&);
Kernel avx512Kernel();
constexpr int Avx512Lanes = 64; // a byte of a 512-bit register each
Kernel avx512Zen5Kernel();      // the same sweep of as many lanes, tuned for AMD's Zen 5
Kernel avx2Kernel();
constexpr int Avx2Lanes = 32;    // a byte of a 256-bit register each
Kernel simd128Kernel();          // WebAssembly's (LaneSweepSimd128.cpp)
constexpr int Simd128Lanes = 32; // a byte of a pair of 128-bit registers each: the AVX2 kernel's lanes
Kernel scalarKernel(int lanes);  // for the vector kernels' lane counts; nullptr for others

// One lane's state between two steps, as the kernels keep it in bytes.
struct LaneState {
    std::uint8_t offset;    // of the next value in its draw; 0xFF: the next value is the Superzahl
    std::uint8_t remaining; // different numbers the draw still needs before its Zusatzzahl
    std::uint8_t hits[MaxTips];
};
constexpr std::uint8_t SuperNext = 0xFF;

// Finishes a stalled draw of `lane` from the last History rows of codes
// (row t % History holds step t; byte `lane` of a row at stride `rowBytes`)
// and any draws after it up to step `now`, writes their Zusatzzahlen and
// events into `rows`, and leaves `state` as the lane's state before step
// `now`. `tipCodes` are the tips as sets of the kernel's codes. False when
// the draw began too long ago or the events overflow.
bool repairLane(const Task& task, const std::uint64_t* tipCodes, Rows& rows, const std::uint8_t* history, int rowBytes,
                int lane, int now, LaneState& state);

// The kernels' lane states as bytes, lane j at index j of each row.
struct LaneBytes {
    std::uint8_t* offset;
    std::uint8_t* remaining;
    std::uint8_t* hits; // tip i's row at hits + i * stride
    int stride;
};

// repairLane for every lane in `stalled`; false as soon as one fails.
bool repairLanes(const Task& task, const std::uint64_t* tipCodes, Rows& rows, const std::uint8_t* history, int rowBytes,
                 int now, std::uint64_t stalled, const LaneBytes& lanes);

// The vector kernels tag each value in their rows (the bits above CodeBits)
// with its lane's draw, TagStep more with every draw, so that values of
// other draws never equal it. Two bits make four tags, so the last draw
// with the same tag is four back: three whole draws of at least eight values
// lie between, more than Lookback, so a compare never reaches it. After repairLanes, gives each repaired lane's draw a
// new tag, in `tags` (a byte per lane) and in the rows of the values it drew
// so far: in both copies of a history of 2 History rows, step t in rows
// t % History and History + t % History. Returns the lanes whose next value
// is a Superzahl: it still takes the old tag, and the new one comes after it.
constexpr std::uint8_t TagStep = 64;
static_assert(TagStep == CodeBits + 1 && 3 * (DrawNumbers + NextDrawAfterZusatz) > Lookback);
std::uint64_t retag(std::uint64_t repaired, const std::uint8_t* offsets, std::uint8_t* tags, std::uint8_t* history,
                    int rowBytes, int now);

// The Zusatzzahlen of `lane` at steps from..to - 1.
int zusatzCount(const Rows& rows, int lane, int from, int to);

// After repairs of `lanes` at step `now`, a multiple of GroupSteps with the
// rows of zusatzBefore up to now / GroupSteps written: counts again the
// Zusatzzahlen of the groups the repairs may have changed.
void recountRepaired(Rows& rows, std::uint64_t lanes, int now);

// Appends an event for every lane in `lanes`, whose draw ends at `step`,
// with its right numbers per tip (tip i's row at hits + i * stride) and
// whether its Zusatzzahl is on the tip (bit j of zusatzOnTip[i]). False when
// the events overflow.
bool recordEvents(Rows& rows, int step, std::uint64_t lanes, int tips, const std::uint8_t* hits, int stride,
                  const std::uint64_t* zusatzOnTip);

// One tip's events from the rows, listed in the order of their steps as
// words: the lane in the low bits, the step from ListedStepShift up and the
// event's byte of eventHits from ListedHitsShift up, so that the words alone
// serve the sieve and the marking (the rows are too large for the cache by
// then). Returns how many. The list needs room for ListSlack words more than
// the rows have events. The vector one exists where the build has the
// AVX-512 path (else nullptr); both list the same.
constexpr int ListedStepShift = 8;
constexpr int ListedHitsShift = 24;
constexpr std::uint32_t ListSlack = 16;
using ListEvents = std::uint32_t (*)(const Rows&, std::uint32_t* listed);
std::uint32_t listEvents(const Rows& rows, std::uint32_t* listed);
ListEvents avx512ListEvents();
ListEvents avx512Zen5ListEvents();

// Under rules that pay two right numbers only with the Superzahl, most
// events (those with two right) count only when it is right, about one in
// ten, so they are sieved before they are marked.
constexpr std::uint32_t ListedSuperRight = 0x80; // added by the sieve
static_assert(MaxLanes <= ListedSuperRight && ListedSuperRight < 1u << ListedStepShift
              && Steps <= 1 << (ListedHitsShift - ListedStepShift));
constexpr std::uint32_t listedWord(int step, int lane, std::uint8_t hitsRow)
{
    return std::uint32_t(step) << ListedStepShift | std::uint32_t(lane) | std::uint32_t(hitsRow) << ListedHitsShift;
}
constexpr int listedLane(std::uint32_t word)
{
    return static_cast<int>(word & (MaxLanes - 1));
}
constexpr int listedStep(std::uint32_t word)
{
    return static_cast<int>(word >> ListedStepShift & ((1u << (ListedHitsShift - ListedStepShift)) - 1));
}
constexpr std::uint8_t listedHits(std::uint32_t word) // as hitsOf gives them
{
    return hitsOfRow(static_cast<std::uint8_t>(word >> ListedHitsShift));
}
// The jump to each step of a lane's sweep and past its last Superzahl,
// the multipliers and the additions apart, so that a vector reads sixteen
// steps' of either at once; Pad more after the last, for a read that
// begins there.
struct StepJumps {
    static constexpr int Count = Steps + NextDrawAfterZusatz;
    static constexpr int Pad = 16;
    std::uint64_t mul[Count + Pad];
    std::uint64_t add[Count + Pad];
    StepJumps();
    LottoRandom::Jump operator[](int step) const { return {mul[step], add[step]}; }
};
const StepJumps& stepJumps(); // made once
// The Superzahl of the draw whose Zusatzzahl came at `step` of a lane whose
// segment begins at generator state `laneStart`: the value of the state the
// draw leaves.
inline int superZahlAfter(const StepJumps& jumps, std::uint64_t laneStart, int step)
{
    return static_cast<int>(LottoRandom::valueOf(jumps[step + NextDrawAfterZusatz](laneStart)) % 10);
}
struct SieveTask {
    const std::uint64_t* laneStart; // the generator's state where each lane's segment begins
    const StepJumps* jumps;
    int superZahl; // the tip's
    int alone;     // right numbers that count without the Superzahl
};
// Copies, in order, the listed events with task.alone right numbers or more
// or with the Superzahl right to `kept`, each with ListedSuperRight when the
// Superzahl is right; returns how many it kept. `kept` needs room for
// ListSlack words more. The vector one exists where the build has the
// AVX-512 path (else nullptr); both keep the same.
using Sieve = std::uint32_t (*)(const SieveTask&, const std::uint32_t* listed, std::uint32_t count,
                                std::uint32_t* kept);
std::uint32_t sieve(const SieveTask& task, const std::uint32_t* listed, std::uint32_t count, std::uint32_t* kept);
Sieve avx512Sieve();

// Many tips' events counted where they lie, without marking each draw:
// under rules that need no Superzahl below some number of right numbers
// (the classic rules: below six), a call's count is, per tip, how many of its
// true events have each number right and the Zusatzzahl on the tip or not.
// The events are those of the block by lane, lane j's at begin[j] to end[j]
// - 1 in any order; of lane j only those at steps from[j] to to[j] - 1
// count, for j from firstLane to lastLane.
struct CountTask {
    const LaneEvent* events;
    const std::uint32_t* begin;
    const std::uint32_t* end;
    const std::uint16_t* from;
    const std::uint16_t* to;
    int firstLane;
    int lastLane;
    int fewest;   // right numbers a tip needs to count
    int slowFrom; // an event with a tip this many right or more is left to the caller (4 to 7)
    int tipCount;
};
struct EventCounts {
    std::uint64_t n[MaxTips][DrawNumbers + 1][2]; // [tip][right][Zusatzzahl on the tip]
};
// Adds the call's events to `counts`, apart from those left to the caller,
// whose indices into task.events it writes to `slow` (room for all of the
// lanes' events) and whose number it returns. The vector one exists where
// the build has the AVX-512 path (else nullptr); both count the same.
using CountEvents = std::uint32_t (*)(const CountTask&, EventCounts& counts, std::uint32_t* slow);
std::uint32_t countEvents(const CountTask& task, EventCounts& counts, std::uint32_t* slow);
CountEvents avx512CountEvents();

} // namespace sweep
