#include "LottoRandom.h"
#include "TipZiehen.h"
#include "ZahlenSortieren.h"

#include <QTest>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<uint>)

namespace {
std::uint32_t fixedSeconds = 0;
std::uint32_t fixedClock()
{
    return fixedSeconds;
}
} // namespace

class TestTip : public QObject {
    Q_OBJECT
private slots:
    void init() { forgetSeedsForTesting(); }
    void cleanup() { setClockForTesting(nullptr); }

    void sortsWithinBounds_data()
    {
        QTest::addColumn<std::vector<int>>("values");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<std::vector<int>>("expected");
        QTest::newRow("tip entries 1..6")
            << std::vector<int>{0, 49, 3, 17, 1, 22, 8, 5} << 1 << 6 << std::vector<int>{0, 1, 3, 8, 17, 22, 49, 5};
        QTest::newRow("with a repeat") << std::vector<int>{0, 10, 5, 9, 5, 7, 8, 3} << 1 << 6
                                       << std::vector<int>{0, 5, 5, 7, 8, 9, 10, 3};
        QTest::newRow("six equal") << std::vector<int>{0, 7, 7, 7, 7, 7, 7, 0} << 1 << 6
                                   << std::vector<int>{0, 7, 7, 7, 7, 7, 7, 0};
        QTest::newRow("first equals last") << std::vector<int>{3, 2, 1} << 1 << 1 << std::vector<int>{3, 2, 1};
        QTest::newRow("first after last") << std::vector<int>{3, 2, 1} << 2 << 0 << std::vector<int>{3, 2, 1};
        QTest::newRow("negatives, signed compare")
            << std::vector<int>{5, -1, 0, -7} << 0 << 3 << std::vector<int>{-7, -1, 0, 5};
    }
    void sortsWithinBounds()
    {
        QFETCH(std::vector<int>, values);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(std::vector<int>, expected);
        ZahlenSortieren(values.data(), first, last);
        QCOMPARE(values, expected);
    }

    void sortsRandomArrays()
    {
        std::mt19937 rng(1);
        for (int round = 0; round < 2000; ++round) {
            std::vector<int> v(rng() % 40 + 1);
            for (int& x : v)
                x = int(rng() % 9) - 4; // many repeats
            std::vector<int> expected = v;
            std::sort(expected.begin(), expected.end());
            ZahlenSortieren(v.data(), 0, int(v.size()) - 1);
            QCOMPARE(v, expected);
        }
    }

    void tipFromTheClock_data()
    {
        QTest::addColumn<uint>("seconds");
        QTest::addColumn<std::vector<int>>("expected"); // entries 1..7
        QTest::newRow("seed 0, seven values") << 0u << std::vector<int>{4, 11, 21, 31, 39, 45, 2};
        QTest::newRow("seed 1, one value discarded") << 1u << std::vector<int>{20, 21, 22, 26, 32, 41, 4};
    }
    void tipFromTheClock()
    {
        QFETCH(uint, seconds);
        QFETCH(std::vector<int>, expected);
        fixedSeconds = seconds;
        setClockForTesting(&fixedClock);
        std::int32_t tipFeld[10] = {-1, 0, 0, 0, 0, 0, 0, 0, -8, -9};
        TipZiehen(tipFeld);
        QCOMPARE(std::vector<int>(tipFeld + 1, tipFeld + 8), expected);
        QCOMPARE(tipFeld[0], -1); // entries 0, 8 and 9 untouched
        QCOMPARE(tipFeld[8], -8);
        QCOMPARE(tipFeld[9], -9);
    }

    void twoPressesInOneSecondGiveTheSameTip()
    {
        fixedSeconds = 77;
        setClockForTesting(&fixedClock);
        std::int32_t first[10] = {}, second[10] = {};
        TipZiehen(first);
        seedThreadRandomFresh(); // the worker between the presses changes nothing
        TipZiehen(second);
        QVERIFY(std::equal(first, first + 10, second));
    }

    // Seedings in order, each at a clock second: "u" the UI thread's (Auto Tip,
    // TipSetzen), "w" the worker's; the seeds the worker gets.
    void workerSeedsAreFresh_data()
    {
        QTest::addColumn<QString>("seedings");
        QTest::addColumn<std::vector<uint>>("workerSeeds");
        QTest::newRow("Auto Tip, then Start in the same second") << "u100 u100 w100" << std::vector<uint>{101};
        QTest::newRow("Start in a later second: the clock's") << "u100 w101" << std::vector<uint>{101};
        QTest::newRow("a jackpot in the second of the start") << "u0 w0 w0" << std::vector<uint>{1, 2};
        QTest::newRow("a jackpot in a later second: the clock's") << "u0 w0 w7" << std::vector<uint>{1, 7};
        QTest::newRow("three jackpots in one second") << "u5 w5 w5 w5 w5" << std::vector<uint>{6, 7, 8, 9};
        QTest::newRow("the clock catches up with seeds taken ahead")
            << "u5 w5 w5 w6 w7 w9" << std::vector<uint>{6, 7, 8, 9, 10};
        QTest::newRow("the clock set back") << "u10 w10 w10 w9 w10" << std::vector<uint>{11, 12, 9, 13};
        QTest::newRow("past the last second")
            << "u4294967295 w4294967295 w4294967295 u1 w4294967295" << std::vector<uint>{0, 1, 2};
    }
    void workerSeedsAreFresh()
    {
        QFETCH(QString, seedings);
        QFETCH(std::vector<uint>, workerSeeds);
        setClockForTesting(&fixedClock);
        std::vector<uint> got;
        for (const QString& s : seedings.split(u' ')) {
            fixedSeconds = s.mid(1).toUInt();
            if (s[0] == u'u') {
                seedThreadRandomFromClock();
                QCOMPARE(threadRandom().state, LottoRandom::stateForSeed(fixedSeconds)); // the clock's, as it stands
            } else {
                got.push_back(seedThreadRandomFresh());
                QCOMPARE(threadRandom().state, LottoRandom::stateForSeed(got.back()));
            }
        }
        QCOMPARE(got, workerSeeds);
    }

    // A long run, the clock mostly standing or stepping on, now and then set
    // back: the worker's seeds never repeat, and a second no generator had
    // is taken as it is.
    void aLongRunNeverRepeatsASeed()
    {
        setClockForTesting(&fixedClock);
        std::mt19937 rng(35);
        std::set<std::uint32_t> seen;
        fixedSeconds = 1'700'000'000;
        seedThreadRandomFromClock(); // the tip's
        seen.insert(fixedSeconds);
        for (int jackpot = 0; jackpot < 100000; ++jackpot) {
            const std::uint32_t r = rng() % 100;
            fixedSeconds += r < 40 ? 0 : r < 95 ? r % 7 : -std::uint32_t(r % 30);
            const bool taken = seen.contains(fixedSeconds);
            const std::uint32_t seed = seedThreadRandomFresh();
            QVERIFY(seen.insert(seed).second);
            if (!taken)
                QCOMPARE(seed, fixedSeconds);
        }
    }

    void everyTipIsValid()
    {
        setClockForTesting(&fixedClock);
        for (fixedSeconds = 0; fixedSeconds < 3000; ++fixedSeconds) {
            std::int32_t tipFeld[10] = {};
            TipZiehen(tipFeld);
            for (int k = 1; k <= 6; ++k)
                QVERIFY(tipFeld[k] >= 1 && tipFeld[k] <= 49);
            for (int k = 2; k <= 6; ++k)
                QVERIFY(tipFeld[k - 1] < tipFeld[k]);
            QVERIFY(tipFeld[7] >= 0 && tipFeld[7] <= 9);
        }
    }
};

QTEST_APPLESS_MAIN(TestTip)
#include "test_tip.moc"
