#pragma once
#include <QObject>

class QSocketNotifier;
class TThread;

// Wakes the UI thread to serve a thread's synchronize() call. On POSIX the
// worker only writes a byte into a pipe: it touches no Qt object, so the
// handover rests on the thread's own mutex alone.
class UiCallPort : public QObject {
    Q_OBJECT
public:
    explicit UiCallPort(TThread& thread); // on the UI thread
    void wake();                          // from any thread

private:
    void serve();

    TThread& thread_;
#if !defined(_WIN32)
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
#endif
};
