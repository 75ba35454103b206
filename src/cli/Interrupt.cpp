#include "Interrupt.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>

namespace {

std::atomic<bool>* haltFlag = nullptr;
// When the first Ctrl-C came, in nanoseconds of the monotonic clock; 0 before.
std::atomic<std::int64_t> firstAt{0};
constexpr std::int64_t SameKeypress = 500000000;
static_assert(std::atomic<std::int64_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler stores into them");

std::int64_t now()
{
#if defined(CLOCK_MONOTONIC) && !defined(_WIN32)
    timespec t{}; // clock_gettime may be called in a signal handler; the chrono clocks need not be
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
#else // Windows runs the handler in a thread of its own
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

extern "C" void onInterrupt(int)
{
    const std::int64_t at = now() | 1;
    std::int64_t first = 0;
    if (firstAt.compare_exchange_strong(first, at)) {
        haltFlag->store(true);
    } else if (at - first >= SameKeypress) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT); // delivered as the handler returns
        return;
    }
#if defined(_WIN32)
    std::signal(SIGINT, onInterrupt); // Windows resets the handler at each signal
#endif
}

} // namespace

void catchInterrupts(std::atomic<bool>& halt)
{
    haltFlag = &halt;
#if defined(_WIN32)
    if (std::signal(SIGINT, onInterrupt) == SIG_IGN)
        std::signal(SIGINT, SIG_IGN);
#else
    struct sigaction old {};
    if (sigaction(SIGINT, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
        return;
    struct sigaction on {};
    on.sa_handler = onInterrupt;
    sigemptyset(&on.sa_mask);
    on.sa_flags = SA_RESTART; // a write to a slow pipe goes on
    sigaction(SIGINT, &on, nullptr);
#endif
}
