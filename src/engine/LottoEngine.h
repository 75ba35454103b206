#pragma once
#include "EnginePath.h"
#include "LottoGame.h"
#include "LottoRandom.h"

#include <atomic>
#include <cstdint>

// The draw, its prize class and the counters: everything the simulation
// computes, with no thread, window or lock, so the worker and the
// command-line simulator run the very same code.
struct LottoEngine {
    static constexpr std::uint64_t RefreshInterval = 20000;

    std::uint64_t Ziehungen = 0;   // draws since the last reset
    std::int32_t Gezogen[60] = {}; // 1 at every drawn number; 0 and 50..59 stay 0
    std::int32_t ZusatzZahl = 0;
    std::int32_t SuperZahl = 0;
    std::int32_t Tip[8] = {}; // 1..6 the numbers, 7 the super number
    std::int32_t GewinnKlasse = 0;
    std::uint64_t Treffer[10] = {}; // 2, 4, 6, 8 also count the draws of 1, 3, 5, 7

    // A new draw from the calling thread's generator.
    void NeueZiehung() { NeueZiehung(threadRandom()); }
    void NeueZiehung(LottoRandom& random);

    // Classifies the current draw against Tip, stores and returns the class 0..8.
    std::int32_t GewinnKlasseErmitteln();

    // Raises the counters of class k (Ziehungen is counted by the caller).
    void TrefferZaehlen(std::int32_t k);

    // Zeroes the counters and the draw; Tip and GewinnKlasse keep their values.
    void Zuruecksetzen();

    // One hit in how many draws, rounded down; 0 while there is no hit.
    static std::uint64_t Quote(std::uint64_t ziehungen, std::uint64_t treffer)
    {
        return treffer == 0 ? 0 : ziehungen / treffer;
    }

    // Why drawUntilEvent returned.
    struct Event {
        bool halted;         // the halt flag was set before a draw; nothing was drawn since
        std::int32_t klasse; // class of the last draw when not halted
    };

    // Draws, counts and classifies until the caller has something to do: a
    // draw of class 1 to 3 (isWorkerEvent), a draw count at a multiple of RefreshInterval, the
    // draw count reaching `until`, or `halt` set before a draw. The worker's
    // inner loop, on the engine's fastest path (drawStream); it writes the
    // fields only on return, bit for bit what drawUntilEventStepByStep leaves.
    Event drawUntilEvent(LottoRandom& random, const std::atomic<bool>& halt, std::uint64_t until = UINT64_MAX);
    // The same on a given path of the engine (tests and benchmarks).
    Event drawUntilEvent(EnginePath path, LottoRandom& random, const std::atomic<bool>& halt,
                         std::uint64_t until = UINT64_MAX);

    // The same loop made of the member routines above, one value and one flag
    // at a time: the reference that drawUntilEvent must equal and outrun.
    Event drawUntilEventStepByStep(LottoRandom& random, const std::atomic<bool>& halt,
                                   std::uint64_t until = UINT64_MAX);
};
