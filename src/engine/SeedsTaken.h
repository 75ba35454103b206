#pragma once
#include <cstdint>
#include <set>

// The seeds this process has given its generators. The clock's second is the
// seed, and at today's speed a jackpot often comes within the second that
// started its sequence: seeded from the clock again, the worker would draw
// and count that very sequence a second time. The worker asks here for a
// fresh seed instead.
class SeedsTaken {
public:
    void note(std::uint32_t seed) { seeds_.insert(seed); }
    bool contains(std::uint32_t seed) const { return seeds_.contains(seed); }

    // `second` itself if no generator has had it, else the next second after
    // it (wrapping past 2^32 - 1) that none has had: what the clock would
    // give a moment later. Noted as taken.
    std::uint32_t takeFresh(std::uint32_t second);

private:
    // One seed a jackpot, and a jackpot is followed by five seconds of rest:
    // this stays small for as long as a process can run.
    std::set<std::uint32_t> seeds_;
};
