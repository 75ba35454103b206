#include "Mein_thread.h"
#include "TipZiehen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <vector>

Q_DECLARE_METATYPE(std::vector<uint>)

namespace {

struct Snapshot {
    std::uint64_t ziehungen;
    std::int32_t klasse;
    std::uint64_t treffer[10];
    int drawn;
};

// A worker whose refresh records what it would show; everything else is the
// real worker.
class RecordingWorker : public MeineThreadKlasse {
public:
    explicit RecordingWorker(const std::int32_t (&tip)[10], unsigned pauseMs = 20) : MeineThreadKlasse(true)
    {
        TipSetzen(tip);
        pauseAfterSixRightMs = pauseMs;
    }
    void AnzeigeAktualisieren() override
    {
        Snapshot s{Ziehungen, GewinnKlasse, {}, 0};
        std::copy(std::begin(Treffer), std::end(Treffer), s.treffer);
        for (int n = 1; n <= 49; ++n)
            s.drawn += Gezogen[n];
        refreshes.push_back(s);
        if (onRefresh)
            onRefresh(*this);
        if (failOnRefresh)
            throw std::runtime_error("refresh failed");
    }
    std::vector<Snapshot> refreshes; // UI thread only
    bool failOnRefresh = false;
    // Runs in every refresh, on the UI thread, while the worker waits for it.
    std::function<void(RecordingWorker&)> onRefresh;
};

std::atomic<std::uint32_t> testSeconds{0};
std::uint32_t testClock()
{
    return testSeconds.load();
}
std::uint32_t clockAtZero()
{
    return 0;
}

// The first draw of a seed, as a tip that it wins in class 1.
std::vector<std::int32_t> firstDrawOf(std::uint32_t seed)
{
    LottoRandom r;
    r.seed(seed);
    LottoEngine e;
    e.NeueZiehung(r);
    std::vector<std::int32_t> tip{0};
    for (int n = 1; n <= 49; ++n)
        if (e.Gezogen[n])
            tip.push_back(n);
    tip.push_back(e.SuperZahl);
    return tip;
}

// Workers are never destroyed; keep them reachable and at rest once a test is done.
std::vector<MeineThreadKlasse*>& everyWorker = *new std::vector<MeineThreadKlasse*>;

template <class... Args>
RecordingWorker* newWorker(Args&&... args)
{
    auto* w = new RecordingWorker(std::forward<Args>(args)...);
    everyWorker.push_back(w);
    return w;
}

// With the clock at 0, TipSetzen seeds the UI thread's generator with 0, so
// the worker starts from seed 1. These tips win at its first draw (20 21 22
// 26 32 41, Zusatzzahl 15, Superzahl 6).
constexpr std::int32_t firstDrawSuper6[10] = {0, 20, 21, 22, 26, 32, 41, 6};
constexpr std::int32_t firstDrawSuper7[10] = {0, 20, 21, 22, 26, 32, 41, 7};
constexpr std::int32_t fiveRightWithZusatz[10] = {0, 15, 20, 21, 22, 26, 32, 0};
constexpr std::int32_t plainTip[10] = {0, 1, 3, 8, 17, 22, 49, 5};
constexpr std::int32_t noTip[10] = {}; // wins nothing, ever
// With the clock at 4711 (init), TipSetzen takes seed 4711 and the worker 4712.
constexpr std::uint32_t workerSeedAt4711 = 4712;

} // namespace

class TestWorker : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        forgetSeedsForTesting();
        testSeconds = 4711;
        setClockForTesting(&testClock);
    }
    void cleanup()
    {
        for (auto* w : everyWorker)
            w->Suspend();
        setClockForTesting(nullptr);
    }

    void newWorkerIsSuspendedAndZero()
    {
        auto* w = newWorker(plainTip);
        QVERIFY(w->Suspended());
        QCOMPARE(w->Ziehungen, 0u);
        QTest::qWait(50);
        QCOMPARE(w->Ziehungen, 0u); // created suspended: its body has not started
        QVERIFY(w->refreshes.empty());
        QCOMPARE(w->Tip[6], 49);
    }

    // The worker's refreshes come exactly where the step-by-step loop says:
    // every 20000 draws and right after every class 1 to 3.
    void refreshCadenceMatchesTheEngine()
    {
        auto* w = newWorker(plainTip);
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(w->refreshes.size() >= 6, 60000);
        w->Suspend();

        LottoRandom r;
        r.seed(workerSeedAt4711);
        LottoEngine e;
        std::copy(std::begin(plainTip), std::begin(plainTip) + 8, e.Tip);
        for (std::size_t i = 0; i < 6; ++i) {
            int k;
            do {
                e.NeueZiehung(r);
                ++e.Ziehungen;
                k = e.GewinnKlasseErmitteln();
                e.TrefferZaehlen(k);
            } while (!(k >= 1 && k <= 3) && e.Ziehungen % 20000 != 0);
            QVERIFY(k == 0 || k > 3); // this seed has no class 1 to 3 this early
            QCOMPARE(w->refreshes[i].ziehungen, 20000u * (i + 1));
            QCOMPARE(w->refreshes[i].ziehungen, e.Ziehungen);
            QVERIFY(std::equal(e.Treffer, e.Treffer + 10, w->refreshes[i].treffer));
            QCOMPARE(w->refreshes[i].drawn, 6);
        }
    }

    void classOneRefreshesAtOnceAndPauses()
    {
        setClockForTesting(&clockAtZero);
        auto* w = newWorker(firstDrawSuper6, 300);
        QElapsedTimer t;
        t.start();
        w->Resume();
        // After the pause the refreshes come fast: a busy machine may look later.
        QTRY_VERIFY_WITH_TIMEOUT(!w->refreshes.empty(), 5000);
        const Snapshot first = w->refreshes[0];
        QCOMPARE(first.ziehungen, 1u);
        QCOMPARE(first.klasse, 1);
        QCOMPARE(first.treffer[1], 1u);
        QCOMPARE(first.treffer[2], 1u);
        QTRY_VERIFY_WITH_TIMEOUT(w->refreshes.size() >= 2, 5000);
        QVERIFY(t.elapsed() >= 300); // the pause came before the next refresh
        // Within the same second, a fresh sequence: the winning draw is not drawn again.
        QVERIFY(w->refreshes[1].ziehungen > 1);
        QCOMPARE(w->refreshes[1].treffer[1], 1u);
        QCOMPARE(w->refreshes[1].treffer[2], 1u);
        QCOMPARE(w->refreshes[1].treffer[0] + w->refreshes[1].treffer[9], 0u);
    }

    // A draw of class 1 to 3 whose number is a multiple of 20000 is
    // refreshed twice: for its class, and (after the pause of classes 1 and
    // 2) for its number. The tip is made to win at draw 20000.
    void hitAtAMultipleOf20000RefreshesTwice_data()
    {
        QTest::addColumn<int>("klasse");
        QTest::newRow("class 1") << 1;
        QTest::newRow("class 3") << 3;
    }
    void hitAtAMultipleOf20000RefreshesTwice()
    {
        QFETCH(int, klasse);
        LottoRandom r;
        r.seed(workerSeedAt4711);
        LottoEngine e;
        for (int i = 0; i < 20000; ++i)
            e.NeueZiehung(r);
        std::int32_t tip[10] = {};
        int k = 0;
        for (int n = 1; n <= 49; ++n)
            if (e.Gezogen[n])
                tip[++k] = n;
        tip[7] = e.SuperZahl;
        if (klasse == 3)
            tip[6] = e.ZusatzZahl; // five right and the Zusatzzahl
        std::copy(tip, tip + 8, e.Tip);
        QCOMPARE(e.GewinnKlasseErmitteln(), klasse);

        auto* w = newWorker(tip);
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(w->refreshes.size() >= 2, 30000);
        w->Suspend();
        // Earlier hits of the classes 1 to 3 would come first; this seed has none.
        QCOMPARE(w->refreshes[0].ziehungen, 20000u);
        QCOMPARE(w->refreshes[0].klasse, klasse);
        QCOMPARE(w->refreshes[1].ziehungen, 20000u);
        QCOMPARE(w->refreshes[1].klasse, klasse);
    }

    void classTwoRaisesOnlyItsCounter()
    {
        setClockForTesting(&clockAtZero);
        auto* w = newWorker(firstDrawSuper7);
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(w->refreshes.size() >= 2, 5000);
        w->Suspend();
        QCOMPARE(w->refreshes[0].klasse, 2);
        QCOMPARE(w->refreshes[0].treffer[1], 0u);
        QCOMPARE(w->refreshes[0].treffer[2], 1u);
        QCOMPARE(w->refreshes[1].treffer[2], 1u); // not drawn again after the reseed
    }

    void classThreeRefreshesWithoutPause()
    {
        setClockForTesting(&clockAtZero);
        auto* w = newWorker(fiveRightWithZusatz, 60000);
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(!w->refreshes.empty(), 5000);
        const Snapshot first = w->refreshes[0];
        QCOMPARE(first.ziehungen, 1u);
        QCOMPARE(first.klasse, 3);
        QCOMPARE(first.treffer[3], 1u);
        QCOMPARE(first.treffer[4], 1u);
        // No pause: the next refresh (at draw 20000 or a later hit) comes quickly.
        QTRY_VERIFY_WITH_TIMEOUT(w->refreshes.size() >= 2, 5000);
        w->Suspend();
        QVERIFY(w->refreshes[1].ziehungen > 1);
    }

    // The worker's seedings against the clock. The UI thread seeds at
    // uiClock (Auto Tip if autoTip, then TipSetzen); the worker starts at
    // startClock, and at every jackpot's refresh the clock moves to the next
    // of jackpotClocks. The tip wins at the first draw of each of the
    // worker's seeds but the last (the refresh hands over the next one while
    // the worker waits). After the last jackpot the worker draws on from its
    // last seed: the refresh at draw 20000 must show exactly those counts.
    void everySequenceIsFresh_data()
    {
        QTest::addColumn<uint>("uiClock");
        QTest::addColumn<bool>("autoTip");
        QTest::addColumn<uint>("startClock");
        QTest::addColumn<std::vector<uint>>("jackpotClocks");
        QTest::addColumn<std::vector<uint>>("workerSeeds");
        QTest::newRow("Auto Tip, then Start in the same second: the first draw is not the tip")
            << 100u << true << 100u << std::vector<uint>{} << std::vector<uint>{101};
        QTest::newRow("Start in a later second than Auto Tip: the clock's second")
            << 100u << true << 102u << std::vector<uint>{} << std::vector<uint>{102};
        QTest::newRow("a jackpot in the second of the start")
            << 0u << false << 0u << std::vector<uint>{0} << std::vector<uint>{1, 2};
        QTest::newRow("a jackpot in a later second: the clock's second")
            << 0u << false << 0u << std::vector<uint>{7} << std::vector<uint>{1, 7};
        QTest::newRow("several jackpots in one second")
            << 0u << false << 0u << std::vector<uint>{0, 0, 0} << std::vector<uint>{1, 2, 3, 4};
        QTest::newRow("a jackpot after the clock was set back")
            << 10u << false << 10u << std::vector<uint>{10, 9, 10} << std::vector<uint>{11, 12, 9, 13};
    }
    void everySequenceIsFresh()
    {
        QFETCH(uint, uiClock);
        QFETCH(bool, autoTip);
        QFETCH(uint, startClock);
        QFETCH(std::vector<uint>, jackpotClocks);
        QFETCH(std::vector<uint>, workerSeeds);
        const std::size_t jackpots = jackpotClocks.size();

        testSeconds = uiClock;
        std::int32_t tip[10] = {};
        if (autoTip) {
            TipZiehen(tip);
        } else {
            const std::vector<std::int32_t> first = firstDrawOf(workerSeeds[0]);
            std::copy(first.begin(), first.end(), tip);
        }
        auto* w = newWorker(tip);
        std::size_t jackpotsSeen = 0;
        w->onRefresh = [&](RecordingWorker& worker) {
            if (worker.GewinnKlasse != 1 || jackpotsSeen >= jackpots)
                return;
            testSeconds = jackpotClocks[jackpotsSeen];
            if (++jackpotsSeen < jackpots) {
                const std::vector<std::int32_t> next = firstDrawOf(workerSeeds[jackpotsSeen]);
                std::copy(next.begin(), next.end(), worker.Tip);
            }
        };
        testSeconds = startClock;
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(!w->refreshes.empty() && w->refreshes.back().ziehungen >= 20000, 30000);
        w->Suspend();
        w->onRefresh = nullptr; // a refresh still pending would outlive this function's locals

        // The same, step by step: one winning first draw for each jackpot, then
        // the last seed's draws.
        LottoEngine e;
        for (std::size_t k = 0; k < jackpots; ++k) {
            const std::vector<std::int32_t> winning = firstDrawOf(workerSeeds[k]);
            std::copy(winning.begin(), winning.end(), e.Tip);
            LottoRandom r;
            r.seed(workerSeeds[k]);
            e.NeueZiehung(r);
            ++e.Ziehungen;
            QCOMPARE(e.GewinnKlasseErmitteln(), 1);
            e.TrefferZaehlen(1);
            QCOMPARE(w->refreshes[k].ziehungen, k + 1);
            QCOMPARE(w->refreshes[k].treffer[1], k + 1); // one each, never a repeat
        }
        if (autoTip)
            std::copy(tip, tip + 8, e.Tip);
        LottoRandom r;
        r.seed(workerSeeds.back());
        while (e.Ziehungen < 20000) {
            e.NeueZiehung(r);
            ++e.Ziehungen;
            e.TrefferZaehlen(e.GewinnKlasseErmitteln());
        }
        const auto atDraw20000 = std::find_if(w->refreshes.begin(), w->refreshes.end(),
                                              [](const Snapshot& s) { return s.ziehungen == 20000; });
        QVERIFY(atDraw20000 != w->refreshes.end());
        QVERIFY(std::equal(e.Treffer, e.Treffer + 10, atDraw20000->treffer));
        QCOMPARE(jackpotsSeen, jackpots);
    }

    void stopAndStartKeepEveryCount()
    {
        auto* w = newWorker(plainTip);
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(w->refreshes.size() >= 1, 30000);
        w->Suspend();
        QVERIFY(w->Suspended());
        const std::uint64_t draws = w->Ziehungen;
        std::uint64_t treffer[10];
        std::copy(std::begin(w->Treffer), std::end(w->Treffer), treffer);
        QTest::qWait(50);
        QCOMPARE(w->Ziehungen, draws); // at rest: nothing changes

        std::uint64_t hitsWithRight = 0;
        for (int k : {2, 4, 6, 8})
            hitsWithRight += treffer[k];
        QVERIFY(hitsWithRight <= draws);

        const std::size_t refreshesAtRest = w->refreshes.size();
        w->Resume();
        QVERIFY(!w->Suspended());
        QTRY_VERIFY_WITH_TIMEOUT(w->refreshes.size() > refreshesAtRest, 30000);
        w->Suspend();
        QVERIFY(w->Ziehungen > draws);
        for (int k = 0; k < 10; ++k)
            QVERIFY(w->Treffer[k] >= treffer[k]);
    }

    void suspendWhileWaitingForRefreshDoesNotHang()
    {
        auto* w = newWorker(plainTip);
        w->Resume();
        // Without serving events the worker soon waits for its first refresh.
        QElapsedTimer t;
        t.start();
        while (!w->WaitingForUi() && t.elapsed() < 10000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        QVERIFY(w->WaitingForUi());
        w->Suspend(); // must return although the worker waits for this thread
        QVERIFY(w->Suspended());
        QCOMPARE(w->Ziehungen, 20000u);
        QVERIFY(w->refreshes.empty());

        QTRY_COMPARE_WITH_TIMEOUT(w->refreshes.size(), std::size_t(1), 5000); // still served
        QTest::qWait(100);
        QCOMPARE(w->Ziehungen, 20000u); // and the worker stays at rest after it
        QCOMPARE(w->refreshes.size(), std::size_t(1));

        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(w->refreshes.size() > 1, 5000);
        w->Suspend();
        QVERIFY(w->Ziehungen > 20000u);
    }

    void suspendDuringThePauseAfterSixRight()
    {
        setClockForTesting(&clockAtZero);
        // A pause long enough for a busy machine's UI thread to see its refresh in it.
        constexpr unsigned pauseMs = 2000;
        auto* w = newWorker(firstDrawSuper6, pauseMs);
        w->Resume();
        QTRY_COMPARE_WITH_TIMEOUT(w->refreshes.size(), std::size_t(1), 5000);
        QElapsedTimer t;
        t.start();
        w->Suspend(); // the worker sleeps: at rest at once
        QVERIFY(t.elapsed() < 100);
        QTest::qWait(pauseMs + 300); // the pause ends while suspended
        QCOMPARE(w->Ziehungen, 1u);
        QCOMPARE(w->refreshes.size(), std::size_t(1));
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(w->refreshes.size() >= 2, 5000);
        w->Suspend();
        QVERIFY(w->refreshes[1].ziehungen > 1); // went on after the pause
        QCOMPARE(w->refreshes[1].treffer[2], 1u);
    }

    // The UI thread keeps watching for the worker's refreshes while it draws,
    // and spins no longer than that: not while it is stopped, not in its
    // pause after six right numbers, not once it has ended.
    void uiThreadWatchesOnlyWhileTheWorkerDraws()
    {
        auto* w = newWorker(noTip); // never a pause
        QVERIFY(!w->WatchedByUi());
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(w->refreshes.size() > 2, 30000);
        QVERIFY(w->WatchedByUi());
        w->Suspend();
        QTRY_VERIFY_WITH_TIMEOUT(!w->WatchedByUi(), 1000);
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(w->WatchedByUi(), 1000);
        w->Suspend();

        setClockForTesting(&clockAtZero);
        auto* pausing = newWorker(firstDrawSuper6, 60000);
        pausing->Resume();
        QTRY_COMPARE_WITH_TIMEOUT(pausing->refreshes.size(), std::size_t(1), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!pausing->WatchedByUi(), 1000);
        pausing->Suspend();

        auto* failing = newWorker(fiveRightWithZusatz);
        failing->failOnRefresh = true;
        failing->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(failing->Finished(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!failing->WatchedByUi(), 1000);
    }

    void stopBeforeTheFirstDrawFindsAllZero()
    {
        int quickStops = 0;
        for (int i = 0; i < 20; ++i) {
            auto* w = newWorker(plainTip);
            w->Resume();
            w->Suspend();
            if (w->Ziehungen != 0)
                continue;
            ++quickStops;
            QCOMPARE(std::count(std::begin(w->Gezogen), std::end(w->Gezogen), 0), 60);
            QCOMPARE(w->ZusatzZahl, 0);
            QCOMPARE(w->SuperZahl, 0);
            QVERIFY(std::all_of(std::begin(w->Treffer), std::end(w->Treffer), [](auto c) { return c == 0; }));
        }
        QVERIFY(quickStops > 0);
    }

    void terminationRequestDoesNotStopTheLoop()
    {
        auto* w = newWorker(plainTip);
        w->Terminate();
        QVERIFY(w->Terminated());
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(!w->refreshes.empty(), 30000);
        QVERIFY(!w->Finished());
    }

    void failedRefreshEndsTheWorker()
    {
        setClockForTesting(&clockAtZero);
        auto* w = newWorker(fiveRightWithZusatz);
        w->failOnRefresh = true;
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(w->Finished(), 5000);
        QVERIFY(w->FatalException() != nullptr);
        QTest::qWait(50);
        QCOMPARE(w->refreshes.size(), std::size_t(1));
        QCOMPARE(w->Ziehungen, 1u);
    }

    void threadIsNamedForDebuggers()
    {
        auto* w = newWorker(plainTip);
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(!w->refreshes.empty(), 30000);
        w->Suspend();
#if defined(__linux__)
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(w->ThreadID()));
        QVERIFY(comm.open(QIODevice::ReadOnly));
        QCOMPARE(comm.readAll().trimmed(), QByteArray("Mein_Thread"));
#endif
    }

    void priorityRequestNeverFails()
    {
        auto* w = newWorker(plainTip);
        w->SetPriority(TThreadPriority::tpTimeCritical);
        // Granted or refused, the worker runs.
        w->Resume();
        QTRY_VERIFY_WITH_TIMEOUT(!w->refreshes.empty(), 30000);
        w->Suspend();
        w->SetPriority(TThreadPriority::tpNormal);
    }

    void tipSetzenSeedsTheCallersGenerator()
    {
        setClockForTesting(&clockAtZero);
        threadRandom().seed(99);
        auto* w = newWorker(plainTip);
        (void)w;
        QCOMPARE(threadRandom().next(), 346); // reseeded with the clock, 0
    }

    void quote_data()
    {
        QTest::addColumn<quint64>("draws");
        QTest::addColumn<quint64>("hits");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("rounds down") << quint64(7) << quint64(2) << quint64(3);
        QTest::newRow("no hit") << quint64(7) << quint64(0) << quint64(0);
        QTest::newRow("more hits than draws") << quint64(1) << quint64(2) << quint64(0);
        QTest::newRow("largest") << ~quint64(0) << quint64(1) << ~quint64(0);
    }
    void quote()
    {
        QFETCH(quint64, draws);
        QFETCH(quint64, hits);
        QFETCH(quint64, expected);
        QCOMPARE(quint64(MeineThreadKlasse::Quote(draws, hits)), expected);
    }
};

QTEST_GUILESS_MAIN(TestWorker)
#include "test_worker.moc"
