#include "TThread.h"

#include "Exception.h"
#include "ThreadOs.h"
#include "UiCallPort.h"

#include <chrono>

TThread::TThread(bool createSuspended) : suspended_(createSuspended)
{
    // The thread exists from here on, waiting for its first resume, so that
    // its priority can be set before it runs anything.
    try {
        port_ = new UiCallPort(uiCall_, [this] { return drawing(); });
        std::thread(&TThread::threadMain, this).detach();
    } catch (const std::exception& failure) {
        throw Exception(
            QStringLiteral("Fehler beim Erzeugen des Thread: %1").arg(QString::fromLocal8Bit(failure.what())));
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return nativeIdKnown_; });
}

void TThread::threadMain()
{
    {
        std::unique_lock lock(mutex_);
        nativeId_ = thread_os::currentThreadId();
        nativeIdKnown_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !suspended_; });
        where_ = Where::Running;
    }
    std::exception_ptr failure;
    try {
        Execute();
    } catch (...) {
        failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    fatal_ = failure;
    where_ = Where::Finished;
    changed_.notify_all();
}

void TThread::Resume()
{
    {
        std::lock_guard lock(mutex_);
        if (!suspended_)
            return;
        suspended_ = false;
        pauseRequested_.store(false, std::memory_order_relaxed);
        changed_.notify_all();
    }
    port_->watch();
}

void TThread::Suspend()
{
    std::unique_lock lock(mutex_);
    if (suspended_)
        return;
    suspended_ = true;
    pauseRequested_.store(true, std::memory_order_relaxed);
    changed_.wait(lock, [this] { return where_ != Where::Running; });
}

bool TThread::Suspended() const
{
    std::lock_guard lock(mutex_);
    return suspended_;
}

void TThread::Terminate()
{
    std::lock_guard lock(mutex_);
    terminated_ = true;
}

bool TThread::Terminated() const
{
    std::lock_guard lock(mutex_);
    return terminated_;
}

void TThread::SetPriority(TThreadPriority priority)
{
    long id;
    {
        std::lock_guard lock(mutex_);
        id = nativeId_;
        requestedPriority_ = priority;
    }
    // Where the system refuses (an unprivileged user asking for more), the
    // thread keeps running at its default priority.
    if (thread_os::setPriority(id, priority)) {
        std::lock_guard lock(mutex_);
        priority_ = priority;
    }
}

TThreadPriority TThread::Priority() const
{
    std::lock_guard lock(mutex_);
    return priority_;
}

TThreadPriority TThread::RequestedPriority() const
{
    std::lock_guard lock(mutex_);
    return requestedPriority_;
}

long TThread::ThreadID() const
{
    std::lock_guard lock(mutex_);
    return nativeId_;
}

bool TThread::WaitingForUi() const
{
    std::lock_guard lock(mutex_);
    return uiCall_.posted();
}

bool TThread::WatchedByUi() const
{
    return port_->watching();
}

std::exception_ptr TThread::FatalException() const
{
    std::lock_guard lock(mutex_);
    return fatal_;
}

bool TThread::Finished() const
{
    std::lock_guard lock(mutex_);
    return where_ == Where::Finished;
}

void TThread::restLocked(std::unique_lock<std::mutex>& lock)
{
    while (suspended_) {
        where_ = Where::AtRest;
        changed_.notify_all();
        changed_.wait(lock);
    }
    where_ = Where::Running;
}

void TThread::restWhileSuspended()
{
    std::unique_lock lock(mutex_);
    restLocked(lock);
}

void TThread::Synchronize(const std::function<void()>& method)
{
    std::exception_ptr failure;
    {
        std::unique_lock lock(mutex_);
        uiCall_.post(method);
        where_ = Where::WaitingForUi;
        changed_.notify_all();
    }
    if (!uiCall_.uiWatching())
        port_->wake();
    // The UI thread usually answers within microseconds; spinning that long
    // spares the worker a sleep and a wake-up per refresh.
    const auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
    while (!uiCall_.done() && std::chrono::steady_clock::now() < spinUntil) {
    }
    {
        std::unique_lock lock(mutex_);
        failure = uiCall_.waitUntilDone(lock);
        if (!failure)
            restLocked(lock);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TThread::Sleep(unsigned ms)
{
    std::unique_lock lock(mutex_);
    where_ = Where::Sleeping;
    changed_.notify_all();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (changed_.wait_until(lock, until) != std::cv_status::timeout) {
    }
    restLocked(lock);
}
