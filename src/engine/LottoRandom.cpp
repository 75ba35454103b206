#include "LottoRandom.h"

#include "SeedsTaken.h"

#include <atomic>
#include <ctime>
#include <mutex>

namespace {
std::uint32_t realClock()
{
    return static_cast<std::uint32_t>(std::time(nullptr));
}
std::atomic<ClockSeconds> currentClock{&realClock};

// The UI thread and the worker both seed; neither does so often.
std::mutex seedsMutex;
SeedsTaken& seedsTaken()
{
    static SeedsTaken* seeds = new SeedsTaken; // the worker may seed while the process ends
    return *seeds;
}
} // namespace

LottoRandom& threadRandom()
{
    thread_local LottoRandom generator;
    return generator;
}

std::uint32_t clockSeconds()
{
    return currentClock.load(std::memory_order_relaxed)();
}

void setClockForTesting(ClockSeconds clock)
{
    currentClock.store(clock ? clock : &realClock, std::memory_order_relaxed);
}

void seedThreadRandomFromClock()
{
    const std::uint32_t seed = clockSeconds();
    {
        const std::lock_guard lock(seedsMutex);
        seedsTaken().note(seed);
    }
    threadRandom().seed(seed);
}

std::uint32_t seedThreadRandomFresh()
{
    std::uint32_t seed;
    {
        const std::lock_guard lock(seedsMutex);
        seed = seedsTaken().takeFresh(clockSeconds());
    }
    threadRandom().seed(seed);
    return seed;
}

void forgetSeedsForTesting()
{
    const std::lock_guard lock(seedsMutex);
    seedsTaken() = SeedsTaken();
}
