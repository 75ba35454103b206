#include "DrawStream.h"
#include "LottoEngine.h"

#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <vector>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

std::vector<int> drawnNumbers(const LottoEngine& e)
{
    std::vector<int> numbers;
    for (int n = 1; n <= 49; ++n)
        if (e.Gezogen[n])
            numbers.push_back(n);
    return numbers;
}

// An engine whose current draw is the given one, as if it had just been drawn.
LottoEngine withDraw(std::initializer_list<int> drawn, int zusatz, int superZahl)
{
    LottoEngine e;
    for (int n : drawn)
        e.Gezogen[n] = 1;
    e.ZusatzZahl = zusatz;
    e.SuperZahl = superZahl;
    return e;
}

} // namespace

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void generatorSeededWithZero()
    {
        LottoRandom r;
        r.seed(0);
        QCOMPARE(r.state, 1u);
        QCOMPARE(r.next(), 346);
    }

    void generatorValuesAreNonNegative31Bit()
    {
        LottoRandom r;
        r.state = ~0ULL; // top bit of the upper half set after the step
        for (int i = 0; i < 1000; ++i) {
            const int v = r.next();
            QVERIFY(v >= 0);
        }
    }

    void generatorSeedKeepsOnlyLowerHalf()
    {
        LottoRandom r;
        r.state = 0xDEADBEEF12345678ULL;
        r.seed(0xFFFFFFFFu);
        QCOMPARE(r.state, std::uint64_t(std::uint32_t(0xFFFFFFFFu * 22695477u + 1u)));
    }

    void firstDrawOfSeedZero()
    {
        LottoRandom r;
        r.seed(0);
        LottoEngine e;
        e.NeueZiehung(r);
        QCOMPARE(drawnNumbers(e), (std::vector<int>{4, 11, 21, 31, 39, 45}));
        QCOMPARE(e.ZusatzZahl, 8);
        QCOMPARE(e.SuperZahl, 6);

        LottoRandom eightValues;
        eightValues.seed(0);
        for (int i = 0; i < 8; ++i)
            eightValues.next();
        QCOMPARE(r.state, eightValues.state);
    }

    void drawUsesTheCallingThreadsGenerator()
    {
        threadRandom().seed(0);
        LottoEngine e;
        e.NeueZiehung();
        QCOMPARE(drawnNumbers(e), (std::vector<int>{4, 11, 21, 31, 39, 45}));
    }

    void drawInvariantsOverManyDraws()
    {
        LottoRandom r;
        r.seed(12345);
        LottoEngine e;
        for (int i = 0; i < 200000; ++i) {
            e.NeueZiehung(r);
            int set = 0;
            for (int n = 0; n < 60; ++n) {
                QVERIFY(e.Gezogen[n] == 0 || e.Gezogen[n] == 1);
                if (e.Gezogen[n]) {
                    QVERIFY(n >= 1 && n <= 49);
                    ++set;
                }
            }
            QCOMPARE(set, 6);
            QVERIFY(e.ZusatzZahl >= 1 && e.ZusatzZahl <= 49);
            QCOMPARE(e.Gezogen[e.ZusatzZahl], 0);
            QVERIFY(e.SuperZahl >= 0 && e.SuperZahl <= 9);
        }
    }

    void classification_data()
    {
        QTest::addColumn<std::vector<int>>("tip"); // entries 1..7
        QTest::addColumn<int>("expected");
        // Drawn 1 2 3 4 5 6, Zusatzzahl 7, Superzahl 3 in every row.
        QTest::newRow("six right, super matches") << std::vector<int>{1, 2, 3, 4, 5, 6, 3} << 1;
        QTest::newRow("six right, super differs") << std::vector<int>{1, 2, 3, 4, 5, 6, 4} << 2;
        QTest::newRow("six right, super differs, Zusatz irrelevant") << std::vector<int>{1, 2, 3, 4, 5, 6, 0} << 2;
        QTest::newRow("five right + Zusatz") << std::vector<int>{1, 2, 3, 4, 5, 7, 0} << 3;
        QTest::newRow("five right") << std::vector<int>{1, 2, 3, 4, 5, 8, 0} << 4;
        QTest::newRow("five right, super matches still 4") << std::vector<int>{1, 2, 3, 4, 5, 8, 3} << 4;
        QTest::newRow("five right + Zusatz, super matches still 3") << std::vector<int>{1, 2, 3, 4, 5, 7, 3} << 3;
        QTest::newRow("four right + Zusatz") << std::vector<int>{1, 2, 3, 4, 7, 9, 0} << 5;
        QTest::newRow("four right") << std::vector<int>{1, 2, 3, 4, 8, 9, 0} << 6;
        QTest::newRow("three right + Zusatz") << std::vector<int>{1, 2, 3, 7, 8, 9, 0} << 7;
        QTest::newRow("three right") << std::vector<int>{1, 2, 3, 8, 9, 10, 0} << 8;
        QTest::newRow("two right + Zusatz") << std::vector<int>{1, 2, 7, 8, 9, 10, 3} << 0;
        QTest::newRow("none right") << std::vector<int>{20, 21, 22, 23, 24, 25, 3} << 0;
        QTest::newRow("all-zero tip") << std::vector<int>{0, 0, 0, 0, 0, 0, 0} << 0;
        // The count runs over tip entries, not distinct numbers.
        QTest::newRow("repeated entries counted per entry") << std::vector<int>{1, 1, 1, 30, 31, 32, 0} << 8;
    }

    void classification()
    {
        QFETCH(std::vector<int>, tip);
        QFETCH(int, expected);
        LottoEngine e = withDraw({1, 2, 3, 4, 5, 6}, 7, 3);
        e.GewinnKlasse = -1;
        for (int i = 0; i < 7; ++i)
            e.Tip[i + 1] = tip[i];
        QCOMPARE(e.GewinnKlasseErmitteln(), expected);
        QCOMPARE(e.GewinnKlasse, expected);
    }

    // The stream's classification by both rule sets; drawn 1 2 3 4 5 6,
    // Zusatzzahl 7, Superzahl 3 in every row.
    void streamClassification_data()
    {
        QTest::addColumn<std::vector<int>>("tip"); // the numbers, then the super number
        QTest::addColumn<int>("classic");
        QTest::addColumn<int>("current");
        QTest::newRow("6 + SZ") << std::vector<int>{1, 2, 3, 4, 5, 6, 3} << 1 << 1;
        QTest::newRow("6") << std::vector<int>{1, 2, 3, 4, 5, 6, 4} << 2 << 2;
        QTest::newRow("5 + Zusatz") << std::vector<int>{1, 2, 3, 4, 5, 7, 4} << 3 << 4;
        QTest::newRow("5 + SZ") << std::vector<int>{1, 2, 3, 4, 5, 8, 3} << 4 << 3;
        QTest::newRow("4 + Zusatz + SZ") << std::vector<int>{1, 2, 3, 4, 7, 9, 3} << 5 << 5;
        QTest::newRow("4") << std::vector<int>{1, 2, 3, 4, 8, 9, 0} << 6 << 6;
        QTest::newRow("3 + SZ") << std::vector<int>{1, 2, 3, 8, 9, 10, 3} << 8 << 7;
        QTest::newRow("3 + Zusatz") << std::vector<int>{1, 2, 3, 7, 9, 10, 0} << 7 << 8;
        QTest::newRow("2 + SZ") << std::vector<int>{1, 2, 7, 8, 9, 10, 3} << 0 << 9;
        QTest::newRow("2") << std::vector<int>{1, 2, 8, 9, 10, 11, 0} << 0 << 0;
        QTest::newRow("1 + SZ") << std::vector<int>{1, 7, 8, 9, 10, 11, 3} << 0 << 0;
        QTest::newRow("all-zero tip, SZ 3") << std::vector<int>{0, 0, 0, 0, 0, 0, 3} << 0 << 0;
    }

    void streamClassification()
    {
        QFETCH(std::vector<int>, tip);
        QFETCH(int, classic);
        QFETCH(int, current);
        StreamTip t;
        for (int i = 0; i < 6; ++i)
            if (tip[i] != 0)
                t.numbers |= std::uint64_t(1) << (tip[i] - 1);
        t.superZahl = tip[6];
        const StreamDraw d{0b111111, 7, 3, 0};
        QCOMPARE(classify(Rules::Classic, t, d), classic);
        QCOMPARE(classify(Rules::Current, t, d), current);
        // The window's own routine agrees wherever the tip has no repeat.
        LottoEngine e = withDraw({1, 2, 3, 4, 5, 6}, 7, 3);
        std::copy(tip.begin(), tip.end(), e.Tip + 1);
        QCOMPARE(e.GewinnKlasseErmitteln(), classic);
    }

    // The reference stream counts each class alone, where the engine's
    // counters 2, 4, 6 and 8 also hold the class below; it stops after a
    // draw of a stop class.
    void streamReferenceCountsAsTheEngine()
    {
        const std::int32_t tip[8] = {0, 3, 12, 19, 27, 38, 44, 5};
        StreamTip t;
        for (int i = 1; i <= 6; ++i)
            t.numbers |= std::uint64_t(1) << (tip[i] - 1);
        t.superZahl = tip[7];
        LottoRandom a, b;
        a.seed(99);
        b.seed(99);
        LottoEngine e;
        std::copy(std::begin(tip), std::end(tip), e.Tip);
        const std::atomic<bool> never{false};
        TipTally tally;
        const StreamRequest request{&t, 1, Rules::Classic, 300000, 1u << 3 | 1u << 5};
        std::uint64_t made = 0;
        while (made < request.maxDraws) {
            StreamRequest rest = request;
            rest.maxDraws -= made;
            const StreamResult r = drawStreamStepByStep(a, rest, &tally, never);
            made += r.draws;
            int k = 0;
            for (std::uint64_t i = 0; i < r.draws; ++i) {
                e.NeueZiehung(b);
                k = e.GewinnKlasseErmitteln();
                e.TrefferZaehlen(k);
            }
            QCOMPARE(r.last.klasse, k);
            QCOMPARE(r.stoppedOnClass, k == 3 || k == 5);
            QCOMPARE(r.last.zusatzZahl, e.ZusatzZahl);
            QCOMPARE(r.last.superZahl, e.SuperZahl);
            for (int n = 1; n <= 49; ++n)
                QCOMPARE(int(r.last.numbers >> (n - 1) & 1u), e.Gezogen[n]);
        }
        QCOMPARE(a.state, b.state);
        const ClassTally classes = classTally(Rules::Classic, t, tally);
        for (int odd = 1; odd < 9; odd += 2) {
            QCOMPARE(classes.perClass[odd], e.Treffer[odd]);
            QCOMPARE(classes.perClass[odd] + classes.perClass[odd + 1], e.Treffer[odd + 1]);
        }
    }

    void allZeroTipNeverWinsAfterRealDraws()
    {
        LottoRandom r;
        r.seed(7);
        LottoEngine e;
        for (int i = 0; i < 10000; ++i) {
            e.NeueZiehung(r);
            QCOMPARE(e.GewinnKlasseErmitteln(), 0);
        }
    }

    void countersOfEachClass_data()
    {
        QTest::addColumn<int>("klasse");
        QTest::addColumn<std::vector<int>>("raised"); // slots raised by one
        QTest::newRow("0") << 0 << std::vector<int>{};
        QTest::newRow("1") << 1 << std::vector<int>{1, 2};
        QTest::newRow("2") << 2 << std::vector<int>{2};
        QTest::newRow("3") << 3 << std::vector<int>{3, 4};
        QTest::newRow("4") << 4 << std::vector<int>{4};
        QTest::newRow("5") << 5 << std::vector<int>{5, 6};
        QTest::newRow("6") << 6 << std::vector<int>{6};
        QTest::newRow("7") << 7 << std::vector<int>{7, 8};
        QTest::newRow("8") << 8 << std::vector<int>{8};
    }

    void countersOfEachClass()
    {
        QFETCH(int, klasse);
        QFETCH(std::vector<int>, raised);
        LottoEngine e;
        e.TrefferZaehlen(klasse);
        for (int slot = 0; slot < 10; ++slot) {
            const bool up = std::find(raised.begin(), raised.end(), slot) != raised.end();
            QCOMPARE(e.Treffer[slot], std::uint64_t(up ? 1 : 0));
        }
    }

    void resetKeepsTipAndClass()
    {
        LottoRandom r;
        r.seed(3);
        LottoEngine e;
        e.Tip[3] = 17;
        e.NeueZiehung(r);
        e.GewinnKlasse = 5;
        e.Ziehungen = 9;
        e.Treffer[4] = 2;
        e.Zuruecksetzen();
        QCOMPARE(e.Ziehungen, 0u);
        QVERIFY(drawnNumbers(e).empty());
        QCOMPARE(e.ZusatzZahl, 0);
        QCOMPARE(e.SuperZahl, 0);
        QCOMPARE(e.Treffer[4], 0u);
        QCOMPARE(e.Tip[3], 17);
        QCOMPARE(e.GewinnKlasse, 5);
    }

    // The reference loop is the member routines one draw at a time, stopping
    // where the worker has something to do.
    void stepByStepLoopStopsAtEveryEvent()
    {
        const int tip[8] = {0, 3, 12, 19, 27, 38, 44, 5};
        LottoRandom fast, slow;
        fast.seed(99);
        slow.seed(99);
        LottoEngine a, b;
        std::copy(std::begin(tip), std::end(tip), a.Tip);
        std::copy(std::begin(tip), std::end(tip), b.Tip);
        const std::atomic<bool> never{false};
        while (a.Ziehungen < 100000) {
            const auto event = a.drawUntilEventStepByStep(fast, never, 100000);
            QVERIFY(!event.halted);
            int k;
            do {
                b.NeueZiehung(slow);
                ++b.Ziehungen;
                k = b.GewinnKlasseErmitteln();
                b.TrefferZaehlen(k);
            } while (!(k >= 1 && k <= 3) && b.Ziehungen % 20000 != 0 && b.Ziehungen != 100000);
            QCOMPARE(event.klasse, k);
            QCOMPARE(a.Ziehungen, b.Ziehungen);
        }
        QVERIFY(std::equal(std::begin(a.Treffer), std::end(a.Treffer), std::begin(b.Treffer)));
        QCOMPARE(fast.state, slow.state);
        QCOMPARE(a.drawUntilEventStepByStep(fast, never, 100000).halted, true);
    }

    void jumpIsThatManySteps_data()
    {
        QTest::addColumn<quint64>("steps");
        for (quint64 k : {0, 1, 2, 8, 10, 4096, 1000003})
            QTest::newRow(QByteArray::number(k)) << k;
    }

    void jumpIsThatManySteps()
    {
        QFETCH(quint64, steps);
        LottoRandom r{0x0123456789ABCDEFULL};
        const std::uint64_t start = r.state;
        for (quint64 i = 0; i < steps; ++i)
            r.next();
        QCOMPARE(LottoRandom::jump(steps)(start), r.state);
        LottoRandom skipped{start};
        skipped.discard(steps);
        QCOMPARE(skipped.state, r.state);
    }

    void drawUntilEventDrawsNothingWhenHalted()
    {
        LottoRandom r;
        r.seed(1);
        LottoEngine e;
        const std::atomic<bool> halt{true};
        QVERIFY(e.drawUntilEvent(r, halt).halted);
        QCOMPARE(e.Ziehungen, 0u);
    }
};

QTEST_APPLESS_MAIN(TestEngine)
#include "test_engine.moc"
