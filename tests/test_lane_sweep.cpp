// The lane sweep on its own: each vector kernel's rows against the scalar
// kernel's, and the blocks (joining, marking, repairing, serving) on the
// scalar kernel against the step-by-step reference, on every processor.
#include "BlockIndex.h"
#include "BlockMarking.h"
#include "DrawBlock.h"
#include "DrawStream.h"
#include "EngineComparison.h"
#include "EnginePath.h"
#include "EnginePathTable.h"
#include "LaneSweep.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(EnginePath)
Q_DECLARE_METATYPE(Rules)

namespace {

using compare::numbersOf;
using compare::Sweep;

} // namespace

class TestLaneSweep : public QObject {
    Q_OBJECT
private slots:
    // The AVX2 kernel's number of a value: the smallest and largest high
    // halves, where the rounding is closest, and a spread between.
    void numberIndexOfHighIsTheRemainder()
    {
        std::vector<std::uint32_t> wrong;
        const auto check = [&](std::uint32_t h) {
            if (sweep::numberIndexOfHigh(h) != int((h >> 1) % 49))
                wrong.push_back(h);
        };
        for (std::uint32_t h = 0; h < (1u << 20); ++h) {
            check(h);
            check(~h);
        }
        LottoRandom r{1};
        for (int i = 0; i < (1 << 20); ++i) {
            r.next();
            check(static_cast<std::uint32_t>(r.state >> 32));
        }
        QVERIFY2(wrong.empty(), qPrintable(QStringLiteral("%1 high halves wrong, the first %2")
                                               .arg(wrong.size())
                                               .arg(wrong.empty() ? 0 : wrong[0])));
    }

    void kernelRowsEqualScalar_data()
    {
        QTest::addColumn<EnginePath>("path");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<int>("tips");
        QTest::addColumn<int>("threshold");
        for (const EnginePathRow& path : enginePathRows) {
            if (path.kernel == nullptr)
                continue;
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%s: %s", path.name, what) << path.path;
            };
            row("one tip") << quint64(LottoRandom::stateForSeed(4711)) << 1 << 3;
            row("one tip, from two right") << quint64(LottoRandom::stateForSeed(5)) << 1 << 2;
            row("twelve tips") << quint64(LottoRandom::stateForSeed(3)) << 12 << 3;
            row("three tips, from two right") << quint64(~0ULL) << 3 << 2;
            // A draw of 19 values in lane 1, which stalls and is repaired.
            row("a long draw") << quint64(
                LottoRandom::jump(0 - std::uint64_t(sweep::Segment + 100))(0xd30f86b746ad24d1ULL))
                               << 1 << 3;
        }
    }

    void kernelRowsEqualScalar()
    {
        QFETCH(EnginePath, path);
        QFETCH(quint64, state);
        QFETCH(int, tips);
        QFETCH(int, threshold);
        if (!enginePathAvailable(path))
            QSKIP(qPrintable(QStringLiteral("%1 skipped: this processor lacks it").arg(enginePathName(path))));
        const int lanes = enginePathRow(path).lanes;
        const sweep::Kernel kernel = enginePathRow(path).kernel();

        sweep::Task task;
        task.state = state;
        task.tipCount = tips;
        task.threshold = threshold;
        LottoRandom r{0x7115};
        for (int i = 0; i < tips; ++i)
            task.tipNumbers[i] = compare::someTip(r);
        const Sweep vector(kernel, task), scalar(sweep::scalarKernel(lanes), task);
        QCOMPARE(int(scalar.status), int(sweep::Status::Done));
        const QByteArray why = QByteArray::fromStdString(compare::differences(vector, scalar, lanes, tips));
        QVERIFY2(why.isEmpty(), why);
    }

    // One tip's events listed and sieved by each path that has its own way
    // against the plain ones, on the same rows, for every Superzahl.
    void eventListsEqualScalar_data()
    {
        QTest::addColumn<EnginePath>("path");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<int>("threshold");
        for (const EnginePathRow& path : enginePathRows) {
            if (path.listEvents == nullptr || path.sieve == nullptr)
                continue;
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%s: %s", path.name, what) << path.path;
            };
            row("from two right") << quint64(LottoRandom::stateForSeed(5)) << 2;
            row("from three right") << quint64(LottoRandom::stateForSeed(4711)) << 3;
            row("from two right, another block") << quint64(~0ULL) << 2;
        }
    }

    void eventListsEqualScalar()
    {
        QFETCH(EnginePath, path);
        QFETCH(quint64, state);
        QFETCH(int, threshold);
        if (!enginePathAvailable(path))
            QSKIP(qPrintable(QStringLiteral("%1 skipped: this processor lacks it").arg(enginePathName(path))));
        const EnginePathRow& row = enginePathRow(path);
        sweep::Task task;
        task.state = state;
        task.threshold = threshold;
        task.tipNumbers[0] = numbersOf({1, 3, 8, 17, 22, 49});
        const Sweep swept(row.kernel(), task);
        QCOMPARE(int(swept.status), int(sweep::Status::Done));
        const sweep::Rows& rows = *swept.rows;

        std::vector<std::uint32_t> plain(rows.rowEventCount + sweep::ListSlack),
            vector(rows.rowEventCount + sweep::ListSlack);
        const std::uint32_t listed = sweep::listEvents(rows, plain.data());
        QCOMPARE(row.listEvents()(rows, vector.data()), listed);
        QCOMPARE(listed, rows.rowEventCount);
        QVERIFY(std::equal(plain.begin(), plain.begin() + listed, vector.begin()));
        // Steps with many events, which real draws hardly ever have.
        {
            const auto many = std::make_unique<sweep::Rows>();
            const std::uint64_t lanes[] = {~0ULL, 0x8000000000000001ULL, 0xFFFFF0ULL, 0x5555555555555555ULL};
            for (std::uint64_t l : lanes) {
                const int t = 3 * many->eventStepCount + 1;
                many->eventSteps[many->eventStepCount++] = static_cast<std::uint16_t>(t);
                many->eventLanes[t] = l;
                many->rowEventCount += static_cast<std::uint32_t>(std::popcount(l));
            }
            for (std::uint32_t e = 0; e < many->rowEventCount; ++e)
                many->eventHits[e] = sweep::eventHitsOf(int(e % 7), e % 3 == 0);
            std::vector<std::uint32_t> p(many->rowEventCount + sweep::ListSlack), v = p;
            QCOMPARE(sweep::listEvents(*many, p.data()), many->rowEventCount);
            QCOMPARE(row.listEvents()(*many, v.data()), many->rowEventCount);
            QVERIFY(std::equal(p.begin(), p.begin() + many->rowEventCount, v.begin()));
        }

        std::uint64_t laneStart[sweep::MaxLanes];
        for (int j = 0; j < sweep::MaxLanes; ++j)
            laneStart[j] = LottoRandom::jump(std::uint64_t(j) * sweep::Segment)(state);
        for (int superZahl = 0; superZahl < 10; ++superZahl) {
            const sweep::SieveTask sieveTask{laneStart, &sweep::stepJumps(), superZahl, 3};
            std::vector<std::uint32_t> a(plain.size()), b(plain.size());
            const std::uint32_t kept = sweep::sieve(sieveTask, plain.data(), listed, a.data());
            QCOMPARE(row.sieve()(sieveTask, plain.data(), listed, b.data()), kept);
            QVERIFY2(std::equal(a.begin(), a.begin() + kept, b.begin()), qPrintable(QString::number(superZahl)));
            // Events with three right stay; of those with two, about one in
            // ten has its Superzahl right.
            QVERIFY(threshold == 3 ? kept == listed : kept > listed / 20 && kept < listed / 2);
        }
    }

    // Many tips' events counted by each path that has its own way against
    // the plain count,
    // for each number of right numbers rules count from and leave to the
    // block: a block's real events, and made-up ones with every number right,
    // the Zusatzzahl on some tips and bits set past the last tip, in lanes of
    // every length up to three rounds, with windows of steps of every kind.
    void eventCountsEqualScalar_data()
    {
        QTest::addColumn<EnginePath>("path");
        QTest::addColumn<int>("fewest");
        QTest::addColumn<int>("slowFrom");
        QTest::addColumn<int>("tipCount");
        for (const EnginePathRow& path : enginePathRows) {
            if (path.countEvents == nullptr)
                continue;
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%s: %s", path.name, what) << path.path;
            };
            row("the classic rules, twelve tips") << 3 << 6 << 12;
            row("from three, none left, five tips") << 3 << 7 << 5;
            row("from two, from four left, twelve tips") << 2 << 4 << 12;
            row("from two, from five left, nine tips") << 2 << 5 << 9;
            row("from three, from four left, two tips") << 3 << 4 << 2;
        }
    }

    void eventCountsEqualScalar()
    {
        QFETCH(EnginePath, path);
        QFETCH(int, fewest);
        QFETCH(int, slowFrom);
        QFETCH(int, tipCount);
        if (!enginePathAvailable(path))
            QSKIP(qPrintable(QStringLiteral("%1 skipped: this processor lacks it").arg(enginePathName(path))));
        const EnginePathRow& row = enginePathRow(path);
        const auto compare = [&](const std::vector<sweep::LaneEvent>& events, const std::uint32_t* begin,
                                 const std::uint32_t* end, const std::uint16_t* from, const std::uint16_t* to,
                                 const char* what, std::uint32_t& slow) {
            const sweep::CountTask task{events.data(),       begin,  end,      from,    to, 0,
                                        sweep::MaxLanes - 1, fewest, slowFrom, tipCount};
            sweep::EventCounts plain{}, vector{};
            std::vector<std::uint32_t> plainSlow(events.size()), vectorSlow(events.size());
            slow = sweep::countEvents(task, plain, plainSlow.data());
            QCOMPARE(row.countEvents()(task, vector, vectorSlow.data()), slow);
            QVERIFY2(std::equal(plainSlow.begin(), plainSlow.begin() + slow, vectorSlow.begin()), what);
            for (int i = 0; i < tipCount; ++i)
                for (int r = 0; r <= sweep::DrawNumbers; ++r)
                    for (int z = 0; z < 2; ++z)
                        QVERIFY2(plain.n[i][r][z] == vector.n[i][r][z],
                                 qPrintable(QStringLiteral("%1: tip %2, %3 right, Zusatzzahl %4: %5 instead of %6")
                                                .arg(what)
                                                .arg(i)
                                                .arg(r)
                                                .arg(z)
                                                .arg(vector.n[i][r][z])
                                                .arg(plain.n[i][r][z])));
        };
        LottoRandom r{0x5eed};
        const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(r.next() % n); };
        std::uint32_t begin[sweep::MaxLanes], end[sweep::MaxLanes];
        std::uint16_t from[sweep::MaxLanes], to[sweep::MaxLanes];

        // Made up: lane j has j % 49 events, a lane of every length up to
        // three rounds; some tips have 4 to 6 right more often than real
        // draws give, some windows are empty, some whole.
        std::vector<sweep::LaneEvent> madeUp;
        for (int j = 0; j < sweep::MaxLanes; ++j) {
            begin[j] = static_cast<std::uint32_t>(madeUp.size());
            for (int e = 0; e < j % 49; ++e) {
                sweep::LaneEvent event{
                    static_cast<std::uint16_t>(below(sweep::Steps)), static_cast<std::uint8_t>(j), 0, {}, 0};
                for (int i = 0; i < 16; ++i) {
                    const std::uint32_t roll = below(100);
                    const int right = roll < 50 ? 0 : roll < 70 ? 2 : roll < 90 ? 3 : static_cast<int>(4 + below(3));
                    const bool zusatz = below(3) == 0;
                    if (i < MaxTips)
                        sweep::setHits(event, i, static_cast<std::uint8_t>(right | (zusatz ? sweep::ZusatzOnTip : 0)));
                    else // bits of no tip, which nothing may count
                        for (int b = 0; b < 3; ++b)
                            event.right[b] = static_cast<std::uint16_t>(event.right[b] | (below(2) << i));
                }
                madeUp.push_back(event);
            }
            end[j] = static_cast<std::uint32_t>(madeUp.size());
            const std::uint32_t a = below(sweep::Steps), b = below(sweep::Steps);
            from[j] = static_cast<std::uint16_t>(j % 5 == 0 ? 0 : std::min(a, b));
            to[j] = static_cast<std::uint16_t>(j % 5 == 0   ? sweep::Steps
                                               : j % 7 == 0 ? std::min(a, b)
                                                            : std::max(a, b));
        }
        std::uint32_t slowMadeUp = 0, slowReal = 0;
        compare(madeUp, begin, end, from, to, "made-up events", slowMadeUp);
        QVERIFY(slowFrom == 7 ? slowMadeUp == 0 : slowMadeUp > 0);

        // Real: a block's events with twelve tips, by lane, whole lanes and
        // windows.
        sweep::Task task;
        task.state = LottoRandom::stateForSeed(77);
        task.tipCount = MaxTips;
        task.threshold = fewest;
        for (int i = 0; i < MaxTips; ++i)
            task.tipNumbers[i] =
                numbersOf({4 * i + 1, 4 * i + 2, 4 * i + 3, 4 * i + 4, (4 * i + 4) % 49 + 1, (4 * i + 5) % 49 + 1});
        const Sweep swept(row.kernel(), task);
        QCOMPARE(int(swept.status), int(sweep::Status::Done));
        std::vector<sweep::LaneEvent> real;
        for (int j = 0; j < sweep::MaxLanes; ++j) {
            begin[j] = static_cast<std::uint32_t>(real.size());
            for (std::uint32_t e = 0; e < swept.rows->eventCount; ++e)
                if (swept.rows->events[e].lane == j)
                    real.push_back(swept.rows->events[e]);
            end[j] = static_cast<std::uint32_t>(real.size());
            from[j] = 0;
            to[j] = sweep::Steps;
        }
        QVERIFY(real.size() > 10000);
        compare(real, begin, end, from, to, "a block's events", slowReal);
        for (int j = 0; j < sweep::MaxLanes; ++j) {
            const std::uint32_t a = below(sweep::Steps), b = below(sweep::Steps);
            from[j] = static_cast<std::uint16_t>(std::min(a, b));
            to[j] = static_cast<std::uint16_t>(std::max(a, b));
        }
        compare(real, begin, end, from, to, "a block's events in windows", slowReal);
    }

    // A block's index against the stream drawn one draw at a time from the
    // block's start: every draw's key, index, start and end, the Superzahl
    // of each swept draw, the walked draws themselves, the lanes' starts, and
    // how many of some draws begin before a limit.
    void blockIndexEqualsTheStream_data()
    {
        QTest::addColumn<int>("lanes");
        QTest::addColumn<quint64>("state");
        for (const EnginePathRow& path : enginePathRows) {
            if (path.kernel == nullptr)
                continue;
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%d lanes, as %s: %s", path.lanes, path.name, what) << path.lanes;
            };
            row("seed 4711") << quint64(LottoRandom::stateForSeed(4711));
            row("state all ones") << quint64(~0ULL);
            row("a draw of 19 values in the overlap")
                << quint64(LottoRandom::jump(0 - std::uint64_t(sweep::Steps + 5))(0xd30f86b746ad24d1ULL));
        }
    }

    void blockIndexEqualsTheStream()
    {
        QFETCH(int, lanes);
        QFETCH(quint64, state);
        sweep::Task task;
        task.state = state;
        task.tipNumbers[0] = numbersOf({1, 3, 8, 17, 22, 49});
        const Sweep swept(sweep::scalarKernel(lanes), task);
        QCOMPARE(int(swept.status), int(sweep::Status::Done));
        BlockIndex index(lanes);
        QVERIFY(index.join(*swept.rows, state));
        QVERIFY2(!index.walked().empty(), "no lane walked on: the walks go untested");
        for (int j = 0; j < lanes; ++j)
            QCOMPARE(index.laneStarts()[j], LottoRandom::jump(std::uint64_t(j) * sweep::Segment)(state));

        std::uint64_t position = 0, now = state;
        std::size_t walked = 0;
        for (std::uint32_t i = 0; i < index.draws(); ++i) {
            const SingleDraw d = drawFrom(now);
            const DrawKey key = index.keyOf(i);
            const QByteArray where = "draw " + QByteArray::number(i) + ", key " + QByteArray::number(key, 16);
            QVERIFY2(index.startOf(i) == position && index.endOf(i) == position + d.values, where);
            QVERIFY2(index.indexOf(key) == i, where);
            QVERIFY2(i == 0 || key > index.keyOf(i - 1), where);
            if (stepOfKey(key) < sweep::Steps) {
                QVERIFY2(index.superZahlAfter(laneOfKey(key), int(stepOfKey(key))) == d.draw.superZahl, where);
            } else {
                QVERIFY2(walked < index.walked().size(), where);
                const WalkedDraw& w = index.walked()[walked++];
                QVERIFY2(w.key == key && w.end == position + d.values && w.draw.numbers == d.draw.numbers
                             && w.draw.zusatzZahl == d.draw.zusatzZahl && w.draw.superZahl == d.draw.superZahl,
                         where);
            }
            position += d.values;
            now = d.after;
        }
        QCOMPARE(walked, index.walked().size());
        QCOMPARE(index.keyOf(index.draws()), keyAt(lanes, 0));
        QCOMPARE(index.stateAt(position), now);
        // The block's draws end within the segments and the last lane's overlap.
        QVERIFY(position > std::uint64_t(lanes - 1) * sweep::Segment + sweep::Segment / 2);
        QVERIFY(position <= std::uint64_t(lanes - 1) * sweep::Segment + sweep::Steps);

        LottoRandom r{0x1d3};
        for (int k = 0; k < 300; ++k) {
            const std::uint32_t first = static_cast<std::uint32_t>(r.next() % index.draws());
            const std::uint32_t count = 1 + static_cast<std::uint32_t>(r.next() % (index.draws() - first));
            const std::uint64_t begin = index.startOf(first);
            const std::uint64_t limit = begin + 1 + r.next() % (index.endOf(first + count - 1) - begin + 16);
            std::uint32_t before = 0;
            while (before < count && index.startOf(first + before) < limit)
                ++before;
            QVERIFY2(index.drawsBefore(first, count, limit) == before,
                     qPrintable(QStringLiteral("%1 draws from %2, limit %3").arg(count).arg(first).arg(limit)));
        }
    }

    // The marking each kind of request gets: the faster ones wherever they
    // count right. A choice that counts right but slower is seen nowhere
    // else but in the speed.
    void markingForRequests_data()
    {
        QTest::addColumn<int>("tipCount");
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<Rules>("alsoFor");
        QTest::addColumn<quint32>("stopClasses");
        QTest::addColumn<int>("kind");
        using K = Marking::Kind;
        const quint32 worker = 1u << 1 | 1u << 2 | 1u << 3;
        QTest::addRow("one tip, the worker's calls")
            << 1 << Rules::Classic << Rules::Classic << worker << int(K::OneTip);
        QTest::addRow("one tip, current rules") << 1 << Rules::Current << Rules::Current << 0u << int(K::OneTipSieved);
        QTest::addRow("one tip, classic rules counting the current ones too")
            << 1 << Rules::Classic << Rules::Current << 0u << int(K::OneTipSieved);
        QTest::addRow("twelve tips") << 12 << Rules::Classic << Rules::Classic << 0u << int(K::ManyTipsInPlace);
        QTest::addRow("twelve tips, stops at class 3")
            << 12 << Rules::Classic << Rules::Classic << (1u << 3) << int(K::ManyTipsByLane);
        QTest::addRow("two tips, current rules")
            << 2 << Rules::Current << Rules::Current << 0u << int(K::ManyTipsByLane);
        QTest::addRow("three tips, 2013 rules") << 3 << Rules::Of2013 << Rules::Of2013 << 0u << int(K::ManyTipsByLane);
    }

    void markingForRequests()
    {
        QFETCH(int, tipCount);
        QFETCH(Rules, rules);
        QFETCH(Rules, alsoFor);
        QFETCH(quint32, stopClasses);
        QFETCH(int, kind);
        StreamTip tips[MaxTips];
        for (int i = 0; i < MaxTips; ++i)
            tips[i] = {std::uint64_t(0b111111) << (3 * i), i % 10};
        StreamRequest request{tips, tipCount, rules, 1000, stopClasses};
        request.alsoCount = countingFor(alsoFor);
        BlockRequest learnt;
        learnt.learn(request);
        QCOMPARE(int(markingFor(learnt, request)), kind);
    }

    // Blocks on the scalar kernel, as the vector paths draw them, against the
    // reference at every return.
    void blocksOnScalarKernel_data()
    {
        QTest::addColumn<int>("lanes");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<quint64>("tip");
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<quint32>("stopClasses");
        QTest::addColumn<quint64>("calls");
        QTest::addColumn<quint64>("drawsPerCall");
        const quint64 tip = numbersOf({1, 3, 8, 17, 22, 49});
        const quint32 worker = 1u << 1 | 1u << 2 | 1u << 3;
        for (const EnginePathRow& path : enginePathRows) {
            if (path.kernel == nullptr)
                continue;
            const int lanes = path.lanes;
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%d lanes, as %s: %s", lanes, path.name, what) << lanes;
            };
            row("one long call") << quint64(LottoRandom::stateForSeed(4711)) << tip << Rules::Classic << 0u
                                 << quint64(1) << quint64(300000);
            row("the worker's calls") << quint64(LottoRandom::stateForSeed(99)) << tip << Rules::Classic << worker
                                      << quint64(15) << quint64(20000);
            row("stops at every class 8") << quint64(LottoRandom::stateForSeed(12)) << tip << Rules::Classic
                                          << (1u << 8) << quint64(300) << quint64(1000);
            row("current rules, stops at class 9") << quint64(LottoRandom::stateForSeed(14)) << tip << Rules::Current
                                                   << (1u << 9) << quint64(300) << quint64(1000);
            row("a draw of 19 values in the overlap")
                << quint64(LottoRandom::jump(0 - std::uint64_t(sweep::Steps + 5))(0xd30f86b746ad24d1ULL)) << tip
                << Rules::Classic << 0u << quint64(1) << quint64(80000);
        }
    }

    void blocksOnScalarKernel()
    {
        QFETCH(int, lanes);
        QFETCH(quint64, state);
        QFETCH(quint64, tip);
        QFETCH(Rules, rules);
        QFETCH(quint32, stopClasses);
        QFETCH(quint64, calls);
        QFETCH(quint64, drawsPerCall);

        // Three tips, so that the listed events are marked too.
        const StreamTip tips[3] = {{tip, 5}, {numbersOf({4, 11, 21, 31, 39, 45}), 6}, {tip ^ 0b11, 0}};
        DrawBlock block(sweep::scalarKernel(lanes), lanes);
        const std::atomic<bool> never{false};
        for (int tipCount : {1, 3}) {
            LottoRandom fast{state}, slow{state};
            TipTally fastTally[3], slowTally[3];
            for (quint64 c = 0; c < calls; ++c) {
                const StreamRequest request{tips, tipCount, rules, drawsPerCall, stopClasses};
                const StreamResult a = block.draw(fast, request, fastTally, never);
                const StreamResult b = drawStreamStepByStep(slow, request, slowTally, never);
                const QByteArray where = QByteArray::number(tipCount) + " tips, call " + QByteArray::number(c);
                QVERIFY2(a.draws == b.draws && a.stoppedOnClass == b.stoppedOnClass && !a.halted, where);
                QVERIFY2(a.last.numbers == b.last.numbers && a.last.zusatzZahl == b.last.zusatzZahl
                             && a.last.superZahl == b.last.superZahl && a.last.klasse == b.last.klasse,
                         where);
                QVERIFY2(fast.state == slow.state, where);
                for (int i = 0; i < tipCount; ++i)
                    for (int s = 0; s < StateSlots; ++s)
                        QVERIFY2(fastTally[i].perState[s] == slowTally[i].perState[s],
                                 where + ": tip " + QByteArray::number(i) + ", state " + QByteArray::number(s));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestLaneSweep)
#include "test_lane_sweep.moc"
