#include "UiHandover.h"

#include <utility>

void UiHandover::post(const std::function<void()>& call)
{
    call_ = &call;
    done_.store(false, std::memory_order_relaxed);
    pending_.store(true);
}

std::exception_ptr UiHandover::waitUntilDone(std::unique_lock<std::mutex>& lock)
{
    changed_.wait(lock, [this] { return done_.load(std::memory_order_relaxed); });
    return std::exchange(error_, nullptr);
}

void UiHandover::serve()
{
    const std::function<void()>* call;
    {
        std::lock_guard lock(mutex_);
        call = std::exchange(call_, nullptr);
        pending_.store(false, std::memory_order_relaxed);
    }
    if (!call)
        return;
    std::exception_ptr failure;
    try {
        (*call)();
    } catch (...) {
        failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    error_ = failure;
    done_.store(true, std::memory_order_release);
    changed_.notify_all();
}
