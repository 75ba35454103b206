// Measures what the window costs the simulation, on the platform it runs on
// (a real X server under tests/on-xvfb.sh for the figures that count):
//   window_goals [seconds-per-round]
// prints one line of key=value figures:
//   engine       draws/s of the bare engine (the worker's loop without window)
//   window       draws/s of the worker with the window shown, refreshed every
//                20000 draws and on every hit of classes 1 to 3
//   ui_cpu_pct   the UI thread's processor time while the worker draws, in
//                percent of the time that passed
//   stopped_cpu_pct the whole program's processor time while stopped, in
//                percent of the time that passed (nothing may spin then)
//   stop_p99_us  99th percentile of a Stop press, until the worker is at rest
//   peak_rss_kib the process's peak resident memory
// The pause after six right numbers is set to 0 in both loops: with it, the
// rate would measure the pause, not the drawing.
#include "Lotto.h"
#include "LottoEngine.h"
#include "Mein_thread.h"
#include "TApplication.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr std::int32_t Tip[8] = {0, 1, 3, 8, 17, 22, 49, 5};

// The worker's loop without the window: the same engine, reseeding after six right.
double bareEngineRate(double seconds)
{
    LottoEngine engine;
    std::copy(std::begin(Tip), std::end(Tip), engine.Tip);
    seedThreadRandomFresh();
    const std::atomic<bool> never{false};
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() < qint64(seconds * 1e9)) {
        const LottoEngine::Event event = engine.drawUntilEvent(threadRandom(), never);
        if (event.klasse == 1 || event.klasse == 2)
            seedThreadRandomFresh();
    }
    return double(engine.Ziehungen) / (double(clock.nsecsElapsed()) / 1e9);
}

void press(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs the message loop as the program does. (QTest::qWait would not do: it
// sleeps between its rounds of events, and the worker waits for each refresh.)
void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Processor time in seconds, of the calling thread or of the whole process.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct WindowRound {
    double rate;     // draws per second
    double uiCpuPct; // the UI thread's share of the time
};

// Draws per second while the window runs the worker for `seconds`.
WindowRound windowRate(double seconds)
{
    const std::uint64_t before = MeinThread->Ziehungen; // at rest
    const double uiBefore = cpuSeconds(RUSAGE_THREAD);
    QElapsedTimer clock;
    clock.start();
    press(Form1->StartTread_Button);
    runEventLoop(int(seconds * 1000));
    press(Form1->StartTread_Button);
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    return {double(MeinThread->Ziehungen - before) / elapsed, 100 * (cpuSeconds(RUSAGE_THREAD) - uiBefore) / elapsed};
}

// The whole program's share of the processor while the worker rests.
double stoppedCpuPct(double seconds)
{
    const double before = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    runEventLoop(int(seconds * 1000));
    return 100 * (cpuSeconds(RUSAGE_SELF) - before) / (double(clock.nsecsElapsed()) / 1e9);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    TApplication application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form) || !MeinThread) {
        std::fprintf(stderr, "window_goals: the window did not show\n");
        return 1;
    }
    MeinThread->pauseAfterSixRightMs = 0;
    const char* digits[7] = {"1", "3", "8", "17", "22", "49", "5"};
    for (int k = 0; k < 7; ++k)
        QTest::keyClicks(form.tipFields[k], digits[k]);
    press(form.StartTread_Button); // accepts the tip and starts
    QTest::qWait(200);
    press(form.StartTread_Button);

    // Interleaved rounds, so that a passing load on the machine hits both alike.
    std::vector<double> engine, window, uiCpu;
    for (int round = 0; round < 3; ++round) {
        engine.push_back(bareEngineRate(seconds));
        const WindowRound r = windowRate(seconds);
        window.push_back(r.rate);
        uiCpu.push_back(r.uiCpuPct);
    }
    const double stoppedCpu = stoppedCpuPct(1.0);

    // The Stop press as the button delivers it: the handler suspends the
    // worker, shows the state it rests in and relabels the button. (Timing
    // the synthetic mouse click instead would mostly time the test library's
    // round trips to the X server.)
    std::vector<double> stops;
    for (int i = 0; i < 1000; ++i) {
        form.StartTread_ButtonClick(form.StartTread_Button);
        runEventLoop(1 + i % 7);
        QElapsedTimer clock;
        clock.start();
        form.StartTread_ButtonClick(form.StartTread_Button);
        stops.push_back(double(clock.nsecsElapsed()) / 1e3);
    }
    std::sort(stops.begin(), stops.end());

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("engine=%.0f window=%.0f ui_cpu_pct=%.0f stopped_cpu_pct=%.1f stop_p99_us=%.1f stop_max_us=%.1f "
                "peak_rss_kib=%ld\n",
                median(engine), median(window), median(uiCpu), stoppedCpu, stops[stops.size() * 99 / 100], stops.back(),
                usage.ru_maxrss);
    return 0;
}
