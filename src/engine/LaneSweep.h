#pragma once
#include "DrawStream.h"

#include <atomic>
#include <cstdint>

// The lane sweep, the vector paths' core. A block of the value stream is cut
// into stretches of Segment values, one per lane, and all lanes draw side by
// side, one value per step: a lane holds its draw in a few bytes of vector
// registers (how far into the draw it is, how many numbers it still needs,
// the right numbers per tip). Only lane 0 starts at a true draw; every other
// lane starts as if a draw began at its stretch and goes on Overlap values
// into the next stretch, where its draws soon meet those of the next lane
// (see DrawBlock). A sweep writes down, per step, which lanes reached their
// Zusatzzahl, and every draw with enough right numbers for some tip.
namespace sweep {

constexpr int Segment = 16384; // values a lane owns
constexpr int Overlap = 512;   // values it goes on into the next lane's stretch
constexpr int Steps = Segment + Overlap;
constexpr int GroupSteps = 16;
constexpr int Groups = Steps / GroupSteps;
constexpr int MaxLanes = 64;

// A lane compares each value of a draw with the draw's values before it, at
// most the last Lookback. A draw whose Zusatzzahl comes later than Lookback
// values after its start stalls its lane until a repair (repairLane)
// finishes it from the History rows the sweep keeps.
constexpr int Lookback = 11;
constexpr int History = 64;
static_assert(Steps % 16 == 0 && Steps % GroupSteps == 0);

// A kernel keeps each value as a code of six bits, one per lottery number;
// which code stands for which number is the kernel's own choice. The two
// bits above the code in a kernel's rows are its own, too.
constexpr std::uint8_t CodeBits = 63;
using CodeOf = int (*)(int number);
std::uint64_t codesOf(std::uint64_t numbers, CodeOf code); // a set of numbers (bit n - 1) as a set of codes

// A draw with at least `threshold` right numbers for some tip.
struct LaneEvent {
    std::uint16_t step; // where its Zusatzzahl came
    std::uint8_t lane;
    std::uint8_t unused;
    std::uint8_t hits[MaxTips]; // per tip: right numbers, + ZusatzOnTip when the Zusatzzahl is on the tip
};
constexpr std::uint8_t ZusatzOnTip = 0x80;
// LaneEvent::hits from a byte of Rows::laneHits.
constexpr std::uint8_t hitsOfRow(std::uint8_t b)
{
    return static_cast<std::uint8_t>((b >> 3 & 7) | (b & ZusatzOnTip));
}
static_assert(sizeof(LaneEvent) == 4 + MaxTips);

struct Task {
    std::uint64_t state = 0;                // the generator's state before the value at the block's position 0
    std::uint64_t tipNumbers[MaxTips] = {}; // number n as bit n - 1
    int tipCount = 1;
    int threshold = 3;
    const std::atomic<bool>* halt = nullptr; // looked at every 1024 steps
};

enum class Status : unsigned char {
    Done,
    Halted,   // the halt flag was seen; the rows are incomplete
    Overflow, // a draw longer than History values, or more events than room: the rows are unusable
};

struct Rows {
    std::uint64_t zusatz[Steps];                      // bit j: lane j's Zusatzzahl came at this step
    std::uint16_t zusatzBefore[Groups + 1][MaxLanes]; // per group of steps and lane, the Zusatzzahlen before it
    LaneEvent* events = nullptr;                      // in the order they were found
    std::uint32_t eventCount = 0;
    std::uint32_t eventCapacity = 0;

    // With one tip the sweep writes its events as rows instead, without a
    // branch.
    std::uint64_t eventLanes[Steps]; // bit j: lane j's draw ending here is an event
    // Per lane, 8 times the right numbers of the draw ending here, +
    // ZusatzOnTip when the value is on the tip (hitsOfRow undoes that).
    alignas(64) std::uint8_t laneHits[Steps][MaxLanes];
    std::uint16_t eventSteps[Steps]; // the steps with events
    int eventStepCount = 0;
    std::uint32_t rowEventCount = 0; // events in the rows
};

using Kernel = Status (*)(const Task&, Rows&);
Kernel avx512Kernel(); // nullptr where this build has no such path
Kernel avx2Kernel();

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

// The kernels tag each value in their rows (the bits above CodeBits) with
// its lane's draw, TagStep more with every draw, so that values of other
// draws never equal it. After repairLanes, gives each repaired lane's draw a
// new tag, in `tags` (a byte per lane) and in the rows of the values it drew
// so far: in both copies of a history of 2 History rows, step t in rows
// t % History and History + t % History. Returns the lanes whose next value
// is a Superzahl: it still takes the old tag, and the new one comes after it.
constexpr std::uint8_t TagStep = 64;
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

} // namespace sweep
