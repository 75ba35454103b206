#include "UiCallPort.h"

#include "TThread.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <stdexcept>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

UiCallPort::UiCallPort(TThread& thread) : thread_(thread)
{
    if (!QCoreApplication::instance())
        throw std::logic_error("TThread needs the application object");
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

void UiCallPort::serve()
{
#if !defined(_WIN32)
    char drain[64];
    while (::read(pipe_[0], drain, sizeof drain) > 0) {
    }
#endif
    thread_.serveUiCall();
}
