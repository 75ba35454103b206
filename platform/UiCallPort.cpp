#include "UiCallPort.h"

#include "UiHandover.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <stdexcept>
#include <utility>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// How long one look-out may keep the UI thread from its other events.
constexpr std::chrono::microseconds LookOutSpan{200};

// Eases a spinning core for its neighbour.
inline void cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace

UiCallPort::UiCallPort(UiHandover& calls, std::function<bool()> drawing) : calls_(calls), drawing_(std::move(drawing))
{
    if (!QCoreApplication::instance())
        throw std::logic_error("TThread needs the application object");
    // A zero timer fires whenever the UI thread has no other event waiting.
    lookOut_ = new QTimer(this);
    lookOut_->setInterval(0);
    connect(lookOut_, &QTimer::timeout, this, &UiCallPort::lookOut);
#if !defined(_WIN32)
    if (::pipe(pipe_) != 0)
        throw std::runtime_error("no pipe for the UI call port");
    for (int fd : pipe_)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(pipe_[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(pipe_[1], F_SETFD, FD_CLOEXEC);
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UiCallPort::serve);
#endif
}

void UiCallPort::wake()
{
#if defined(_WIN32)
    QMetaObject::invokeMethod(this, &UiCallPort::serve, Qt::QueuedConnection);
#else
    const char byte = 1;
    // A full pipe already holds a wake-up the UI thread has not read yet.
    [[maybe_unused]] const auto written = ::write(pipe_[1], &byte, 1);
#endif
}

void UiCallPort::watch()
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &UiCallPort::watch, Qt::QueuedConnection);
        return;
    }
    calls_.setWatching(true);
    if (!lookOut_->isActive())
        lookOut_->start();
}

bool UiCallPort::watching() const
{
    return lookOut_->isActive();
}

void UiCallPort::serve()
{
#if !defined(_WIN32)
    char drain[64];
    while (::read(pipe_[0], drain, sizeof drain) > 0) {
    }
#endif
    calls_.serve();
    if (drawing_())
        watch();
}

void UiCallPort::lookOut()
{
    const auto until = std::chrono::steady_clock::now() + LookOutSpan;
    for (;;) {
        if (calls_.pending()) {
            calls_.serve();
            return;
        }
        if (!drawing_()) {
            stopWatching();
            return;
        }
        if (std::chrono::steady_clock::now() >= until)
            return; // the timer brings the UI thread back after its other events
        cpuRelax();
    }
}

void UiCallPort::stopWatching()
{
    lookOut_->stop();
    calls_.setWatching(false);
    // A call made just before the store above wrote no wake-up.
    if (calls_.pending())
        serve();
}
