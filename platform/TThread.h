#pragma once
#include "TThreadPriority.h"
#include "UiHandover.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class UiCallPort;

// A worker thread with the classic suspend/resume model, built so that it is
// sound under the C++ memory model: a suspend is a pause request that the
// body honours at safe points (checkpoint, the end of a UI call, the end of a
// sleep) and acknowledges under the mutex, so that everything the worker
// wrote before it came to rest is visible to the thread that suspended it.
//
// A worker that waits for the UI thread, or sleeps, counts as at rest at once:
// the UI thread is never made to wait for a thread that waits for it.
//
// The object must be created on the UI thread, which must run a Qt event loop
// for synchronize() to be served. It is never destroyed: the thread ends only
// with the process, so nothing may free what it uses.
class TThread {
public:
    explicit TThread(bool createSuspended);
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    void Resume();
    void Suspend();
    bool Suspended() const;

    void Terminate();
    bool Terminated() const;

    void SetPriority(TThreadPriority priority);
    TThreadPriority Priority() const;
    // The level last asked for, granted or refused by the system.
    TThreadPriority RequestedPriority() const;

    // True while the thread waits for a Synchronize call that the UI thread
    // has not served yet.
    bool WaitingForUi() const;

    // True while the UI thread watches for this thread's UI calls between its
    // own events, which it does only while the thread draws. On the UI thread.
    bool WatchedByUi() const;

    // The operating system's id of the thread.
    long ThreadID() const;

    // The failure that ended the thread body, if any; nothing reports it.
    std::exception_ptr FatalException() const;
    bool Finished() const;

protected:
    // Not to be called: the thread may still use the object. Protected so
    // that no one deletes a thread by mistake.
    virtual ~TThread() = default;

    virtual void Execute() = 0;

    // Honours a pending suspend. Cheap enough to call before every draw.
    void checkpoint()
    {
        if (pauseRequested_.load(std::memory_order_relaxed)) [[unlikely]]
            restWhileSuspended();
    }
    // The flag checkpoint() reads, for loops that poll it themselves.
    const std::atomic<bool>& pauseRequest() const { return pauseRequested_; }

    // Runs `method` on the UI thread between two of its events and waits for
    // it; a failure it raises is raised again here.
    void Synchronize(const std::function<void()>& method);

    // Blocks for `ms` milliseconds; the thread counts as at rest meanwhile and
    // does not go on while it is suspended.
    void Sleep(unsigned ms);

private:
    enum class Where { NotStarted, Running, AtRest, WaitingForUi, Sleeping, Finished };

    void threadMain();
    void restWhileSuspended();
    void restLocked(std::unique_lock<std::mutex>& lock);

    // True while the worker draws or waits for the UI thread and no suspend
    // is pending: while it holds, the next UI call is near (UiCallPort
    // watches for it).
    bool drawing() const
    {
        const Where where = where_.load(std::memory_order_relaxed);
        return !pauseRequested_.load(std::memory_order_relaxed)
               && (where == Where::Running || where == Where::WaitingForUi);
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> pauseRequested_{false};
    bool suspended_;
    bool terminated_ = false;
    // Written under the mutex; the UI thread also peeks at it without (drawing()).
    std::atomic<Where> where_{Where::NotStarted};
    TThreadPriority priority_ = TThreadPriority::tpNormal;
    TThreadPriority requestedPriority_ = TThreadPriority::tpNormal;
    long nativeId_ = 0;
    bool nativeIdKnown_ = false;
    std::exception_ptr fatal_;

    UiHandover uiCall_{mutex_, changed_};
    UiCallPort* port_ = nullptr; // never freed, like the thread
};
