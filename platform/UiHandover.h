#pragma once
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

// The handover of a worker's Synchronize call to the UI thread: the worker
// posts the call and waits, the UI thread serves it.
//
// Invariant: at most one call is posted at a time, by the worker. From
// post() until the UI thread takes the call, `call_` is set and `pending_`
// is true; `done_` turns true once per call, after the call ran, with its
// failure in `error_`. These change under the thread's mutex, on whose
// condition the worker waits; `done_` is also read without the mutex, with
// acquire against the serve's release, so that a worker that spins sees
// what the call wrote. `pending_` and `watching_` are sequentially
// consistent: a UI thread that stops watching and a call posted at that
// moment see each other, so no call goes unserved.
class UiHandover {
public:
    UiHandover(std::mutex& mutex, std::condition_variable& changed) : mutex_(mutex), changed_(changed) {}
    UiHandover(const UiHandover&) = delete;
    UiHandover& operator=(const UiHandover&) = delete;

    // The worker's side. post() and the two after it under the mutex.
    void post(const std::function<void()>& call);
    bool posted() const { return call_ != nullptr; } // and not yet taken by the UI thread
    // Waits until the call was served; its failure, if any.
    std::exception_ptr waitUntilDone(std::unique_lock<std::mutex>& lock);
    // Without the mutex.
    bool uiWatching() const { return watching_.load(); }
    bool done() const { return done_.load(std::memory_order_acquire); }

    // The UI thread's side.
    bool pending() const { return pending_.load(); }
    void setWatching(bool watching) { watching_.store(watching); }
    // Runs the posted call, if there is one, with the mutex released.
    void serve();

private:
    std::mutex& mutex_;
    std::condition_variable& changed_;
    const std::function<void()>* call_ = nullptr;
    std::exception_ptr error_;
    std::atomic<bool> pending_{false};
    std::atomic<bool> watching_{false};
    std::atomic<bool> done_{false};
};
