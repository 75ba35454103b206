#pragma once
#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;
class UiHandover;

// Serves a thread's Synchronize calls on the UI thread.
//
// While the worker draws, the UI thread watches for its calls between its
// own events instead of sleeping, so that a call is served within
// microseconds: a refresh falls due every few dozen microseconds, and waking
// a sleeping thread costs about as much. As soon as the worker rests, sleeps
// or ends, the watch ends too and nothing spins. A call that finds the UI
// thread not watching wakes it: on POSIX the worker writes a byte into a
// pipe, touching no Qt object, so the handover rests on the thread's own
// mutex and atomics alone.
class UiCallPort : public QObject {
    Q_OBJECT
public:
    // On the UI thread. `drawing` tells whether the worker draws: while it
    // does, its next call is near.
    UiCallPort(UiHandover& calls, std::function<bool()> drawing);
    void wake();           // from any thread
    void watch();          // from any thread; watches while the worker draws
    bool watching() const; // on the UI thread

private:
    void serve();
    void lookOut();
    void stopWatching();

    UiHandover& calls_;
    const std::function<bool()> drawing_;
    QTimer* lookOut_ = nullptr;
#if !defined(_WIN32)
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
#endif
};
