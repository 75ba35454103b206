// Thousands of Stop/Start presses at random short moments while the worker
// draws as fast as it can. Every press comes back at once; every Stop leaves
// the window showing one complete, counted draw, and no count ever goes back.
// Some presses land while the worker waits for its refresh, some in its pause
// after six right numbers.
#include "BoxRecorder.h"
#include "LottoRandom.h"
#include "LottoTestMain.h"
#include "Sanitizers.h"
#include "WindowDriver.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

namespace {

using namespace std::chrono;

std::uint32_t clockSeconds_ = 0;
std::uint32_t fixedClock()
{
    return clockSeconds_;
}

// Under the sanitizers every draw and every press is many times slower; fewer
// presses keep the whole test command short.
int pressesPerRun()
{
    if (const int presses = qEnvironmentVariableIntValue("LOTTO_STRESS_PRESSES"); presses > 0)
        return presses;
#if defined(LOTTO_UNDER_TSAN)
    return 1500;
#elif defined(LOTTO_UNDER_ASAN)
    return 3000;
#else
    return 5000;
#endif
}

// Ends the process when the UI thread stops coming round: a hang becomes a
// failure that says where it stuck, instead of a test that never ends.
class HangWatch {
public:
    explicit HangWatch(seconds limit) : thread_([this, limit] { watch(limit); }) {}
    ~HangWatch()
    {
        done_ = true;
        thread_.join();
    }
    void beat(int press)
    {
        press_.store(press, std::memory_order_relaxed);
        lastBeat_.store(now(), std::memory_order_relaxed);
    }

private:
    static std::int64_t now() { return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count(); }
    void watch(seconds limit)
    {
        while (!done_) {
            std::this_thread::sleep_for(milliseconds(20));
            if (now() - lastBeat_.load(std::memory_order_relaxed) > duration_cast<milliseconds>(limit).count()) {
                std::fprintf(stderr, "FAIL: press %d has not come back within %lld s: hang\n",
                             press_.load(std::memory_order_relaxed), static_cast<long long>(limit.count()));
                std::abort();
            }
        }
    }

    std::atomic<bool> done_{false};
    std::atomic<int> press_{0};
    std::atomic<std::int64_t> lastBeat_{now()};
    std::thread thread_;
};

// Lets the worker run for a while with the UI thread serving its refreshes.
void serveEventsFor(microseconds span)
{
    const auto until = steady_clock::now() + span;
    do
        QCoreApplication::processEvents();
    while (steady_clock::now() < until);
}

} // namespace

class TestStress : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm1> form;
    std::unique_ptr<BoxRecorder> boxes;

private slots:
    void init()
    {
        openTestWindow(form, boxes);
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { closeTestWindow(form, boxes); }

    void startStopAtRandomMoments_data()
    {
        QTest::addColumn<uint>("clock");
        QTest::addColumn<QStringList>("tip");
        QTest::addColumn<bool>("jackpots");
        // No class 1 to 3 for a long while: a refresh every 20000 draws.
        QTest::newRow("full speed") << 4711u << QStringList{"1", "3", "8", "17", "22", "49", "5"} << false;
        // Six right at the first draw (the tip's acceptance took seed 0, the
        // worker starts from seed 1), and at this speed again and again: a
        // refresh and a pause each time, each followed by a fresh seed.
        QTest::newRow("six right, often") << 0u << QStringList{"20", "21", "22", "26", "32", "41", "6"} << true;
    }
    void startStopAtRandomMoments()
    {
        QFETCH(uint, clock);
        QFETCH(QStringList, tip);
        QFETCH(bool, jackpots);
        clockSeconds_ = clock;
        setClockForTesting(&fixedClock);
        MeinThread->pauseAfterSixRightMs = 2; // short, so that many presses find the worker in it
        typeTip(*form, tip);

        const unsigned seed = qEnvironmentVariableIsSet("LOTTO_STRESS_SEED")
                                  ? qEnvironmentVariableIntValue("LOTTO_STRESS_SEED")
                                  : std::random_device{}();
        std::mt19937 random(seed);
        const auto upTo = [&random](int n) { return std::uniform_int_distribution<int>(0, n)(random); };

        const int presses = pressesPerRun();
        std::uint64_t drawsAtStop = 0;
        std::vector<std::uint64_t> hitsAtStop(9, 0);
        int stops = 0;
        int stopsAtRefresh = 0;
        QElapsedTimer clockOfRun;
        clockOfRun.start();
        // Whether the run went where it was meant to go. Where the random
        // presses did not get there (a slow build, a busy machine), more
        // follow, each after a longer run and a rest, until they do.
        const auto arrived = [&] { return jackpots ? hitsAtStop[2] > 1 : stopsAtRefresh > 0; };
        int pressed = 0;
        {
            HangWatch watch(seconds(10));
            for (int n = 0; n < presses || (!arrived() && clockOfRun.elapsed() < 30000); ++n) {
                watch.beat(n);
                pressed = n + 1;
                const int moment = n < presses ? upTo(19) : -1;
                if (moment < 0) {
                    serveEventsFor(milliseconds(std::min(20 * (n - presses + 1), 1000)));
                    std::this_thread::sleep_for(milliseconds(20));
                } else if (moment == 0) // away from events long enough for the worker to wait for its refresh
                    std::this_thread::sleep_for(milliseconds(20));
                else if (moment <= 6) // away from events for a moment
                    std::this_thread::sleep_for(microseconds(upTo(3000)));
                else if (moment <= 13)
                    serveEventsFor(microseconds(upTo(3000)));
                // otherwise at once

                const bool stopping = form->StartTread_Button->text() == QStringLiteral("Stop");
                if (!stopping && n > 0) {
                    // Since the Stop the worker has rested; a refresh it asked
                    // for before may have run since, showing the same state.
                    QCOMPARE(MeinThread->Ziehungen, drawsAtStop);
                    verifyConsistentDisplay(*form, *MeinThread);
                    if (QTest::currentTestFailed())
                        return;
                }
                press(form->StartTread_Button);
                QCOMPARE(form->StartTread_Button->text(), stopping ? QStringLiteral("Start") : QStringLiteral("Stop"));
                if (!stopping)
                    continue;

                ++stops;
                verifyConsistentDisplay(*form, *MeinThread);
                if (QTest::currentTestFailed())
                    return;
                const std::uint64_t draws = shownCount(form->AnzahlZiehungen);
                const std::vector<std::uint64_t> hits = shownHits(*form);
                QVERIFY2(draws >= drawsAtStop, qPrintable(QStringLiteral("press %1: draws went back").arg(n)));
                for (int k = 1; k <= 8; ++k)
                    QVERIFY2(hits[k] >= hitsAtStop[k],
                             qPrintable(QStringLiteral("press %1: hits of class %2 went back").arg(n).arg(k)));
                if (draws > 0 && draws % LottoEngine::RefreshInterval == 0)
                    ++stopsAtRefresh;
                drawsAtStop = draws;
                hitsAtStop = hits;
            }
        }
        if (form->StartTread_Button->text() == QStringLiteral("Stop"))
            press(form->StartTread_Button);

        const QString where = jackpots
                                  ? QStringLiteral("%1 times six right, each followed by its pause").arg(hitsAtStop[2])
                                  : QStringLiteral("%1 stops with the worker at its refresh").arg(stopsAtRefresh);
        qInfo("figure: %d presses survived in %lld ms, %d stops checked, %llu draws, %s (seed %u: "
              "LOTTO_STRESS_SEED repeats it)",
              pressed, static_cast<long long>(clockOfRun.elapsed()), stops,
              static_cast<unsigned long long>(drawsAtStop), qPrintable(where), seed);
        QVERIFY(boxes->boxes.empty());
        QVERIFY(arrived());
    }
};

LOTTO_TEST_MAIN(TestStress)
#include "test_stress.moc"
