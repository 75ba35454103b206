// Every path of the engine against the step-by-step reference, at every return:
// the counts per tip and class, the draws made, the last draw and the
// generator's state. A path this processor lacks is skipped, and says so.
#include "DrawStream.h"
#include "EngineComparison.h"
#include "EnginePath.h"
#include "EnginePathTable.h"
#include "LaneSweep.h"
#include "LottoEngine.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

Q_DECLARE_METATYPE(EnginePath)
Q_DECLARE_METATYPE(Rules)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<quint64>)
Q_DECLARE_METATYPE(std::vector<std::vector<int>>)

#define SKIP_UNLESS_AVAILABLE(path)                                                                                    \
    if (!enginePathAvailable(path))                                                                                    \
    QSKIP(qPrintable(QStringLiteral("%1 skipped: this processor lacks it").arg(enginePathName(path))))

namespace {

// Tips as groups of seven: six numbers (0 for none) and the super number.
std::vector<StreamTip> tipsOf(const std::vector<int>& groups)
{
    std::vector<StreamTip> tips;
    for (std::size_t g = 0; g + 7 <= groups.size(); g += 7) {
        StreamTip t{0, groups[g + 6]};
        for (std::size_t i = g; i < g + 6; ++i)
            if (groups[i] != 0)
                t.numbers |= std::uint64_t(1) << (groups[i] - 1);
        tips.push_back(t);
    }
    return tips;
}

// A slip of tips and systems, each its numbers, with one super number.
std::vector<StreamTip> slipOf(const std::vector<std::vector<int>>& entries, int superZahl)
{
    std::vector<StreamTip> slip;
    for (const std::vector<int>& numbers : entries) {
        StreamTip& t = slip.emplace_back(StreamTip{0, superZahl});
        for (const int n : numbers)
            t.numbers |= std::uint64_t(1) << (n - 1);
    }
    return slip;
}

// Twelve tips from a little generator of their own, some sharing numbers.
std::vector<int> twelveTips()
{
    LottoRandom r{0x5EED};
    std::vector<int> groups;
    for (int t = 0; t < MaxTips; ++t) {
        std::uint64_t taken = 0;
        for (int i = 0; i < 6;) {
            const int n = r.next() % 49 + 1;
            if (taken >> (n - 1) & 1u)
                continue;
            taken |= std::uint64_t(1) << (n - 1);
            groups.push_back(n);
            ++i;
        }
        groups.push_back(r.next() % 10);
    }
    return groups;
}

// A path and the reference side by side (EngineComparison.h), answering in Qt's bytes.
struct SideBySide : compare::SideBySide {
    using compare::SideBySide::SideBySide;
    QByteArray call(const StreamRequest& request)
    {
        return QByteArray::fromStdString(compare::SideBySide::call(request));
    }
    QByteArray differences(const StreamResult& a, const StreamResult& b, int tipCount) const
    {
        return QByteArray::fromStdString(compare::SideBySide::differences(a, b, tipCount));
    }
};

// Draws a block of the vector paths holds, about.
std::uint64_t drawsPerBlock(EnginePath path)
{
    return static_cast<std::uint64_t>(enginePathRow(path).lanes * (sweep::Segment / 8.47));
}

} // namespace

class TestEnginePaths : public QObject {
    Q_OBJECT
private slots:
    void streamEqualsReference_data()
    {
        QTest::addColumn<EnginePath>("path");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<std::vector<int>>("tips");
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<quint32>("stopClasses");
        QTest::addColumn<std::vector<quint64>>("calls"); // maxDraws of each call in turn

        const auto seeded = [](std::uint32_t seed) { return quint64(LottoRandom::stateForSeed(seed)); };
        const std::vector<int> tip{1, 3, 8, 17, 22, 49, 5};
        const std::vector<quint64> oneLong{300000};
        const std::vector<quint64> workerCalls(12, 20000);
        const quint64 h = HaltInterval;
        const std::vector<quint64> oddSizes{0,    1,    2,     7,     8,     63, 64, 65,     999,   1000, 4095,
                                            4096, 4097, 65535, 65536, 65537, 1,  0,  123457, h - 1, h,    h + 1};
        const std::vector<quint64> manySmall(3000, 100);
        const quint32 worker = 1u << 1 | 1u << 2 | 1u << 3;
        for (EnginePath path : enginePaths()) {
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%s: %s", enginePathName(path), what) << path;
            };
            row("one tip, one long call") << seeded(4711) << tip << Rules::Classic << 0u << oneLong;
            row("one tip, the worker's calls") << seeded(99) << tip << Rules::Classic << worker << workerCalls;
            row("one tip, odd sizes") << seeded(7) << tip << Rules::Classic << 0u << oddSizes;
            row("one tip, many small calls") << seeded(8) << tip << Rules::Classic << 0u << manySmall;
            row("stops at classes 3 and 5")
                << seeded(11) << tip << Rules::Classic << (1u << 3 | 1u << 5) << std::vector<quint64>(400, 100000);
            row("stops at every class 8")
                << seeded(12) << tip << Rules::Classic << (1u << 8) << std::vector<quint64>(2000, 1000);
            row("stops after every draw of class 0")
                << seeded(13) << tip << Rules::Classic << 1u << std::vector<quint64>(50, 10);
            row("all-zero tip") << seeded(1) << std::vector<int>{0, 0, 0, 0, 0, 0, 0} << Rules::Classic << worker
                                << oneLong;
            row("tips with fewer than six numbers")
                << seeded(2) << std::vector<int>{4, 11, 21, 0, 0, 0, 6, 31, 0, 0, 0, 0, 0, 1} << Rules::Classic << 0u
                << oneLong;
            row("twelve tips") << seeded(3) << twelveTips() << Rules::Classic << worker << oneLong;
            row("twelve tips, current rules")
                << seeded(5) << twelveTips() << Rules::Current << (1u << 1 | 1u << 3) << oneLong;
            row("one tip, current rules") << seeded(6) << tip << Rules::Current << 0u << oneLong;
            row("current rules, stops at class 9")
                << seeded(14) << tip << Rules::Current << (1u << 9) << std::vector<quint64>(300, 1000);
            row("seed 0") << seeded(0) << std::vector<int>{4, 11, 21, 31, 39, 45, 6} << Rules::Classic << worker
                          << workerCalls;
            row("top bit of the state set") << quint64(0x8000000000003039ULL) << tip << Rules::Classic << 0u << oneLong;
            row("state all ones") << quint64(~0ULL) << tip << Rules::Classic << 0u << oneLong;
        }
    }

    void streamEqualsReference()
    {
        QFETCH(EnginePath, path);
        QFETCH(quint64, state);
        QFETCH(std::vector<int>, tips);
        QFETCH(Rules, rules);
        QFETCH(quint32, stopClasses);
        QFETCH(std::vector<quint64>, calls);
        SKIP_UNLESS_AVAILABLE(path);

        const std::vector<StreamTip> t = tipsOf(tips);
        SideBySide sides(path, state);
        for (std::size_t c = 0; c < calls.size(); ++c) {
            const StreamRequest request{t.data(), static_cast<int>(t.size()), rules, calls[c], stopClasses};
            const QByteArray why = sides.call(request);
            QVERIFY2(why.isEmpty(), "call " + QByteArray::number(quint64(c)) + ": " + why);
        }
    }

    // Systems are counted like tips, and a request may count what other
    // rules need besides its own: every path still equals the reference,
    // state by state, and stops where some field of a system has a stop class.
    void slipsEqualReference_data()
    {
        QTest::addColumn<EnginePath>("path");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<std::vector<std::vector<int>>>("slip");
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<Rules>("alsoFor");
        QTest::addColumn<quint32>("stopClasses");
        QTest::addColumn<std::vector<quint64>>("calls");

        const auto seeded = [](std::uint32_t seed) { return quint64(LottoRandom::stateForSeed(seed)); };
        using Slip = std::vector<std::vector<int>>;
        const std::vector<int> tip{1, 3, 8, 17, 22, 49};
        const std::vector<int> seven{2, 9, 14, 27, 33, 40, 41};
        const std::vector<int> ten{1, 3, 8, 17, 22, 29, 31, 40, 44, 49};
        const std::vector<int> thirteen{4, 7, 11, 15, 19, 23, 28, 32, 36, 39, 42, 45, 48};
        const std::vector<quint64> oneLong{200000};
        const quint32 worker = 1u << 1 | 1u << 2 | 1u << 3;
        for (EnginePath path : enginePaths()) {
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%s: %s", enginePathName(path), what) << path;
            };
            row("Vollsystem 13") << seeded(21) << Slip{thirteen} << Rules::Classic << Rules::Classic << 0u << oneLong;
            row("a tip and a system of 7, the worker's stops")
                << seeded(22) << Slip{tip, seven} << Rules::Classic << Rules::Classic << worker
                << std::vector<quint64>(10, 20000);
            row("systems of 7, 10 and 13, current rules, stops at class 9")
                << seeded(23) << Slip{seven, ten, thirteen} << Rules::Current << Rules::Current << (1u << 9)
                << std::vector<quint64>(100, 1000);
            row("classic rules counting what the current ones need")
                << seeded(24) << Slip{tip, ten} << Rules::Classic << Rules::Current << 0u << oneLong;
            row("current rules counting what the classic ones need")
                << seeded(25) << Slip{tip, ten} << Rules::Current << Rules::Classic << (1u << 3 | 1u << 5)
                << std::vector<quint64>(40, 5000);
            row("twelve systems of 13") << seeded(26) << Slip(12, thirteen) << Rules::Classic << Rules::Classic << 0u
                                        << oneLong;
            row("a system's fields of class 8 stop it") << seeded(27) << Slip{ten} << Rules::Classic << Rules::Classic
                                                        << (1u << 8) << std::vector<quint64>(500, 1000);
        }
    }

    void slipsEqualReference()
    {
        QFETCH(EnginePath, path);
        QFETCH(quint64, state);
        QFETCH(std::vector<std::vector<int>>, slip);
        QFETCH(Rules, rules);
        QFETCH(Rules, alsoFor);
        QFETCH(quint32, stopClasses);
        QFETCH(std::vector<quint64>, calls);
        SKIP_UNLESS_AVAILABLE(path);

        const std::vector<StreamTip> t = slipOf(slip, 5);
        SideBySide sides(path, state);
        for (std::size_t c = 0; c < calls.size(); ++c) {
            StreamRequest request{t.data(), static_cast<int>(t.size()), rules, calls[c], stopClasses};
            request.alsoCount = countingFor(alsoFor);
            const QByteArray why = sides.call(request);
            QVERIFY2(why.isEmpty(), "call " + QByteArray::number(quint64(c)) + ": " + why);
        }
    }

    // A system wins what its fields, played one by one, win: on real draws,
    // for every size and both kinds of rules, the classes from the counted
    // states equal those of each field classified alone.
    void systemWinsAreItsFieldsWins()
    {
        const std::vector<int> numbers{5, 9, 12, 18, 21, 26, 30, 33, 37, 41, 44, 46, 49};
        for (const RuleSetRow& set : ruleSetRows) {
            const Rules rules = set.rules;
            for (std::size_t n = 6; n <= numbers.size(); ++n) {
                const StreamTip system = slipOf({{numbers.begin(), numbers.begin() + std::ptrdiff_t(n)}}, 3)[0];
                LottoRandom random{LottoRandom::stateForSeed(static_cast<std::uint32_t>(n))};
                const std::atomic<bool> never{false};
                TipTally tally;
                ClassTally fieldByField;
                for (int d = 0; d < 3000; ++d) {
                    const StreamResult r = drawStreamStepByStep(random, {&system, 1, rules, 1, 0}, &tally, never);
                    forEachField(system.numbers, [&](std::uint64_t field) {
                        ++fieldByField.perClass[classify(rules, {field, system.superZahl}, r.last)];
                    });
                }
                const ClassTally fromStates = classTally(rules, system, tally);
                for (int k = 0; k < ClassSlots; ++k)
                    QVERIFY2(fromStates.perClass[k] == fieldByField.perClass[k],
                             qPrintable(QString("%1 numbers, %2 rules, class %3: %4 instead of %5")
                                            .arg(n)
                                            .arg(set.name)
                                            .arg(k)
                                            .arg(fromStates.perClass[k])
                                            .arg(fieldByField.perClass[k])));
            }
        }
    }

    // Calls cut where a stretch of values ends: the last draw made begins
    // before the limit, the next one at it or after, also where the limit
    // falls in the middle of a block, at its end or beyond it.
    void valueLimits_data()
    {
        QTest::addColumn<EnginePath>("path");
        QTest::addColumn<quint32>("stopClasses");
        for (EnginePath path : enginePaths()) {
            QTest::addRow("%s", enginePathName(path)) << path << 0u;
            QTest::addRow("%s, stops at class 8", enginePathName(path)) << path << (1u << 8);
        }
    }

    void valueLimits()
    {
        QFETCH(EnginePath, path);
        QFETCH(quint32, stopClasses);
        SKIP_UNLESS_AVAILABLE(path);

        const StreamTip tip{0b111111 << 10, 3};
        const std::uint64_t block = std::uint64_t(sweep::Segment) * std::uint64_t(enginePathRow(path).lanes);
        const std::uint64_t half = block / 2; // a limit in the middle of a block
        const std::uint64_t limits[] = {0,         1,     7,         8,     9,         17, 1000,     65536,       half,
                                        block - 1, block, block + 1, 12345, 3 * block, 2,  8 * 1000, block + half};
        SideBySide sides(path, LottoRandom::stateForSeed(77));
        for (std::size_t c = 0; c < std::size(limits); ++c) {
            StreamRequest request{&tip, 1, Rules::Classic, UINT64_MAX / 2, stopClasses};
            request.maxValues = limits[c];
            const QByteArray why = sides.call(request);
            QVERIFY2(why.isEmpty(), "limit " + QByteArray::number(quint64(limits[c])) + ": " + why);
            // And a call limited by its draws that ends before its values.
            request.maxDraws = 3;
            QVERIFY2(sides.call(request).isEmpty(), "after limit " + QByteArray::number(quint64(limits[c])));
        }
    }

    // Calls of one draw where the vector paths end one block and begin the
    // next, so that some call returns at every draw around the boundary.
    void blockBoundaries_data()
    {
        QTest::addColumn<EnginePath>("path");
        QTest::addColumn<quint64>("state");
        for (EnginePath path : enginePaths()) {
            QTest::addRow("%s: seed 21", enginePathName(path)) << path << quint64(LottoRandom::stateForSeed(21));
            QTest::addRow("%s: state all ones", enginePathName(path)) << path << quint64(~0ULL);
        }
    }

    void blockBoundaries()
    {
        QFETCH(EnginePath, path);
        QFETCH(quint64, state);
        SKIP_UNLESS_AVAILABLE(path);

        const StreamTip tip{0b111111 << 10, 3};
        SideBySide sides(path, state);
        const std::uint64_t block = drawsPerBlock(path);
        QVERIFY(sides.call(StreamRequest{&tip, 1, Rules::Classic, block * 9 / 10, 0}).isEmpty());
        for (std::uint64_t i = 0; i < block / 5; ++i) {
            const QByteArray why = sides.call(StreamRequest{&tip, 1, Rules::Classic, 1, 0});
            QVERIFY2(why.isEmpty(), "single draw " + QByteArray::number(quint64(i)) + ": " + why);
        }
    }

    // A block swept for calls that stop at no class counts many tips' draws
    // without marking them; a later call in it that stops at a class marks
    // them then. Calls of both kinds taking turns, in one block and across
    // blocks, each equal to the reference.
    void unmarkedBlockServesCallsThatStop_data() { keptBlockServesOnlyItsOwnStream_data(); }

    void unmarkedBlockServesCallsThatStop()
    {
        QFETCH(EnginePath, path);
        SKIP_UNLESS_AVAILABLE(path);

        const std::vector<StreamTip> tips = tipsOf(twelveTips());
        SideBySide sides(path, LottoRandom::stateForSeed(32));
        const std::uint64_t block = drawsPerBlock(path);
        struct Call {
            std::uint64_t draws;
            std::uint32_t stopClasses;
        };
        const Call calls[] = {{block / 3, 0},   {5000, 1u << 8}, {5000, 1u << 7}, {block / 5, 0},
                              {block, 1u << 5}, {block, 0},      {7, 1u << 8},    {2 * block, 0}};
        for (const Call& c : calls) {
            const QByteArray why = sides.call(
                StreamRequest{tips.data(), static_cast<int>(tips.size()), Rules::Classic, c.draws, c.stopClasses});
            QVERIFY2(why.isEmpty(), "a call of " + QByteArray::number(quint64(c.draws)) + " draws, stops "
                                        + QByteArray::number(c.stopClasses, 16) + ": " + why);
        }
    }

    // A block kept from the last call serves only a call that starts where
    // that one ended, with the same tips and rules.
    void keptBlockServesOnlyItsOwnStream_data()
    {
        QTest::addColumn<EnginePath>("path");
        for (EnginePath path : enginePaths())
            QTest::addRow("%s", enginePathName(path)) << path;
    }

    void keptBlockServesOnlyItsOwnStream()
    {
        QFETCH(EnginePath, path);
        SKIP_UNLESS_AVAILABLE(path);

        const StreamTip a{0b111111, 1}, b{0b111111 << 6, 2};
        SideBySide sides(path, LottoRandom::stateForSeed(31));
        const auto call = [&](const StreamTip& tip, Rules rules, std::uint64_t draws) {
            return sides.call(StreamRequest{&tip, 1, rules, draws, 0});
        };
        QVERIFY(call(a, Rules::Classic, 5000).isEmpty());
        QVERIFY2(call(b, Rules::Classic, 5000).isEmpty(), "other tip");
        QVERIFY2(call(b, Rules::Current, 5000).isEmpty(), "other rules");
        const StreamTip other{0b111111 << 6, 3};
        QVERIFY2(call(other, Rules::Current, 5000).isEmpty(), "other super number");
        // The caller moves the generator between calls.
        sides.fast.discard(1);
        sides.slow.discard(1);
        QVERIFY2(call(other, Rules::Current, 5000).isEmpty(), "generator moved on");
        sides.fast.seed(31);
        sides.slow.seed(31);
        QVERIFY2(call(a, Rules::Classic, 5000).isEmpty(), "generator seeded again");
    }

    void haltSetBeforeTheCall_data() { keptBlockServesOnlyItsOwnStream_data(); }

    void haltSetBeforeTheCall()
    {
        QFETCH(EnginePath, path);
        SKIP_UNLESS_AVAILABLE(path);

        const StreamTip tip{0b111111, 1};
        const std::atomic<bool> halt{true}, never{false};
        // From a fresh stream, and in the middle of one whose draws a path
        // already has at hand.
        for (const std::uint64_t drawnBefore : {std::uint64_t(0), std::uint64_t(1000)}) {
            LottoRandom random;
            random.seed(5);
            TipTally tally;
            drawStream(path, random, StreamRequest{&tip, 1, Rules::Classic, drawnBefore, 0}, &tally, never);
            const std::uint64_t before = random.state;
            const TipTally tallyBefore = tally;
            const StreamResult r =
                drawStream(path, random, StreamRequest{&tip, 1, Rules::Classic, 1000, 0}, &tally, halt);
            QCOMPARE(r.draws, 0u);
            QVERIFY(r.halted);
            QCOMPARE(random.state, before);
            QVERIFY(std::equal(std::begin(tally.perState), std::end(tally.perState), std::begin(tallyBefore.perState)));
            // No draw asked for: the flag is not even looked at.
            QVERIFY(!drawStream(path, random, StreamRequest{&tip, 1, Rules::Classic, 0, 0}, &tally, halt).halted);
        }
    }

    // Each vector kernel looks at the halt flag as it sweeps (the calls
    // above may see it before they sweep).
    void kernelsLookAtTheHaltFlag_data()
    {
        QTest::addColumn<EnginePath>("path");
        for (const EnginePathRow& row : enginePathRows)
            if (row.kernel != nullptr)
                QTest::newRow(row.name) << row.path;
    }

    void kernelsLookAtTheHaltFlag()
    {
        QFETCH(EnginePath, path);
        SKIP_UNLESS_AVAILABLE(path);
        const sweep::Kernel kernel = enginePathRow(path).kernel();
        QVERIFY(kernel != nullptr);
        auto rows = std::make_unique<sweep::Rows>();
        std::vector<sweep::LaneEvent> events(1024);
        rows->events = events.data();
        rows->eventCapacity = static_cast<std::uint32_t>(events.size());
        const std::atomic<bool> halt{true};
        sweep::Task task;
        task.state = 12345;
        task.tipNumbers[0] = 0b111111;
        task.halt = &halt;
        QCOMPARE(int(kernel(task, *rows)), int(sweep::Status::Halted));
    }

    // A halt from another thread stops the stream after some draw, leaving
    // everything as the reference leaves it after that many draws.
    void haltFromAnotherThread_data() { keptBlockServesOnlyItsOwnStream_data(); }

    void haltFromAnotherThread()
    {
        QFETCH(EnginePath, path);
        SKIP_UNLESS_AVAILABLE(path);

        const StreamTip tips[2] = {{0b111111, 1}, {std::uint64_t(0b111111) << 20, 4}};
        for (int round = 0; round < 3; ++round) {
            SideBySide sides(path, LottoRandom::stateForSeed(40 + round));
            std::atomic<bool> halt{false};
            std::thread stopper([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5 + 10 * round));
                halt.store(true, std::memory_order_relaxed);
            });
            const StreamResult r = drawStream(
                path, sides.fast, StreamRequest{tips, 2, Rules::Classic, UINT64_MAX / 2, 0}, sides.fastTally, halt);
            stopper.join();
            QVERIFY(r.halted);
            const StreamResult b = drawStreamStepByStep(sides.slow, StreamRequest{tips, 2, Rules::Classic, r.draws, 0},
                                                        sides.slowTally, sides.never);
            const QByteArray why = sides.differences(StreamResult{r.draws, false, false, r.last, r.values}, b, 2);
            QVERIFY2(why.isEmpty(), "round " + QByteArray::number(round) + ": " + why);
        }
    }

    // Draws that need many values: more than the vector paths' look-back of
    // sweep::Lookback values, up to the longest found in 4 * 10^8 draws.
    void longDraws_data()
    {
        QTest::addColumn<EnginePath>("path");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<int>("values"); // the first draw from `state` takes this many
        for (EnginePath path : enginePaths()) {
            // Draws 506 and 4954 from seed 7, and draw 377628612 from seed 0:
            // a lane still makes the first alone and stalls on the others.
            static_assert(sweep::Lookback + 2 == 13, "the pinned draws straddle the look-back");
            QTest::addRow("%s: 13 values", enginePathName(path)) << path << quint64(0x91d91c889146b3dbULL) << 13;
            QTest::addRow("%s: 14 values", enginePathName(path)) << path << quint64(0x8d7f2ceafee7a003ULL) << 14;
            QTest::addRow("%s: 19 values", enginePathName(path)) << path << quint64(0xd30f86b746ad24d1ULL) << 19;
        }
    }

    void longDraws()
    {
        QFETCH(EnginePath, path);
        QFETCH(quint64, state);
        QFETCH(int, values);
        SKIP_UNLESS_AVAILABLE(path);

        LottoRandom check{state};
        LottoEngine e;
        e.NeueZiehung(check);
        QCOMPARE(check.state, LottoRandom::jump(values)(state));

        // The generator's steps are a bijection, so a stream can start any
        // number of values before the long draw (a jump of 2^64 - k is k
        // steps back): at the start of a block, inside a lane, right before
        // a lane's end, in the overlap and in a later lane.
        const StreamTip tip{std::uint64_t(0b111111) << 30, 1};
        for (std::uint64_t shift : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(15), std::uint64_t(8000),
                                    std::uint64_t(sweep::Segment) - 3, std::uint64_t(sweep::Steps) + 5,
                                    std::uint64_t(3 * sweep::Segment) + 200}) {
            SideBySide sides(path, LottoRandom::jump(0 - shift)(state));
            const QByteArray why = sides.call(StreamRequest{&tip, 1, Rules::Classic, 80000, 0});
            QVERIFY2(why.isEmpty(), "starting " + QByteArray::number(quint64(shift)) + " values before: " + why);
        }
    }

    // The worker's loop on every path: it stops at multiples of 20000 and at
    // classes 1 to 3, and leaves every field as the step-by-step loop does.
    void drawUntilEventEqualsStepByStep_data()
    {
        QTest::addColumn<EnginePath>("path");
        QTest::addColumn<quint64>("state");
        QTest::addColumn<std::vector<int>>("tip"); // entries 1..7
        QTest::addColumn<quint64>("startAt");      // Ziehungen at the start
        const auto seeded = [](std::uint32_t seed) { return quint64(LottoRandom::stateForSeed(seed)); };
        for (EnginePath path : enginePaths()) {
            const auto row = [&](const char* what) -> QTestData& {
                return QTest::addRow("%s: %s", enginePathName(path), what) << path;
            };
            row("ordinary tip") << seeded(99) << std::vector<int>{3, 12, 19, 27, 38, 44, 5} << quint64(0);
            row("unsorted tip") << seeded(4711) << std::vector<int>{49, 3, 17, 1, 22, 8, 5} << quint64(0);
            // Seed 0 draws 4 11 21 31 39 45, Zusatzzahl 8, Superzahl 6 first.
            row("class 1 at the first draw") << seeded(0) << std::vector<int>{4, 11, 21, 31, 39, 45, 6} << quint64(0);
            row("class 2 at the first draw") << seeded(0) << std::vector<int>{4, 11, 21, 31, 39, 45, 7} << quint64(0);
            row("class 3 at the first draw") << seeded(0) << std::vector<int>{4, 8, 11, 21, 31, 39, 6} << quint64(0);
            row("all-zero tip") << seeded(1) << std::vector<int>{0, 0, 0, 0, 0, 0, 0} << quint64(0);
            row("repeated numbers") << seeded(2) << std::vector<int>{1, 1, 1, 30, 31, 32, 0} << quint64(0);
            row("zeros and entries above 49") << seeded(3) << std::vector<int>{0, 50, 59, 7, 8, 9, 0} << quint64(0);
            row("top bit of the state set")
                << quint64(0x8000000000003039ULL) << std::vector<int>{5, 6, 7, 8, 9, 10, 1} << quint64(0);
            row("state all ones") << quint64(~0ULL) << std::vector<int>{40, 41, 42, 43, 44, 45, 9} << quint64(0);
            row("counting on from 19990") << seeded(5) << std::vector<int>{2, 13, 24, 35, 46, 48, 3} << quint64(19990);
        }
    }

    void drawUntilEventEqualsStepByStep()
    {
        QFETCH(EnginePath, path);
        QFETCH(quint64, state);
        QFETCH(std::vector<int>, tip);
        QFETCH(quint64, startAt);
        SKIP_UNLESS_AVAILABLE(path);

        LottoEngine fast, slow;
        LottoRandom fastRandom{state}, slowRandom{state};
        for (LottoEngine* e : {&fast, &slow}) {
            std::copy(tip.begin(), tip.end(), e->Tip + 1);
            e->Ziehungen = startAt;
        }
        const std::uint64_t until = startAt + 250007;
        const std::atomic<bool> never{false};
        for (int call = 0;; ++call) {
            const auto a = fast.drawUntilEvent(path, fastRandom, never, until);
            const auto b = slow.drawUntilEventStepByStep(slowRandom, never, until);
            const auto where = QByteArray("call ") + QByteArray::number(call);
            QVERIFY2(a.halted == b.halted && a.klasse == b.klasse, where);
            QVERIFY2(fast.Ziehungen == slow.Ziehungen && fastRandom.state == slowRandom.state, where);
            QVERIFY2(std::equal(std::begin(fast.Gezogen), std::end(fast.Gezogen), std::begin(slow.Gezogen)), where);
            QVERIFY2(fast.ZusatzZahl == slow.ZusatzZahl && fast.SuperZahl == slow.SuperZahl, where);
            QVERIFY2(fast.GewinnKlasse == slow.GewinnKlasse, where);
            QVERIFY2(std::equal(std::begin(fast.Treffer), std::end(fast.Treffer), std::begin(slow.Treffer)), where);
            if (b.halted)
                break;
        }
        QCOMPARE(fast.Ziehungen, until);
    }

    void pathNamesAndEnvironment()
    {
        QCOMPARE(enginePathName(EnginePath::Avx512Zen5), "avx512-zen5");
        QCOMPARE(enginePathName(EnginePath::Avx512), "avx512");
        QCOMPARE(enginePathName(EnginePath::Avx2), "avx2");
        QCOMPARE(enginePathName(EnginePath::Portable), "portable");
        QVERIFY(enginePathAvailable(EnginePath::Portable));
        QVERIFY(enginePathAvailable(bestEnginePath()));
        // The Zen 5 tuning runs on any processor with AVX-512, and is the
        // best on Zen 5 alone, as the kernel's own account of the processor
        // tells where there is one; there the Intel one is still there to
        // force.
        QCOMPARE(enginePathAvailable(EnginePath::Avx512Zen5), enginePathAvailable(EnginePath::Avx512));
        if (QFile cpuinfo("/proc/cpuinfo"); cpuinfo.open(QIODevice::ReadOnly)) {
            const QByteArray text = cpuinfo.readAll();
            const QByteArray family =
                QRegularExpression("cpu family\\s*:\\s*(\\d+)").match(text).captured(1).toLatin1();
            QCOMPARE(processorIsZen5(), text.contains("AuthenticAMD") && family.toInt() >= 26);
        }
        QCOMPARE(bestEnginePath() == EnginePath::Avx512Zen5,
                 enginePathAvailable(EnginePath::Avx512) && processorIsZen5());
        QCOMPARE(bestEnginePath() == EnginePath::Avx512, enginePathAvailable(EnginePath::Avx512) && !processorIsZen5());
        qInfo("figure: the best path here is %s", enginePathName(bestEnginePath()));

        const QByteArray saved = qgetenv("LOTTO_ENGINE");
        const bool wasSet = qEnvironmentVariableIsSet("LOTTO_ENGINE");
        qunsetenv("LOTTO_ENGINE");
        QCOMPARE(enginePathFromEnvironment().path, bestEnginePath());
        QVERIFY(enginePathFromEnvironment().error.empty());
        qputenv("LOTTO_ENGINE", "portable");
        QCOMPARE(enginePathFromEnvironment().path, EnginePath::Portable);
        QVERIFY(enginePathFromEnvironment().error.empty());
        qputenv("LOTTO_ENGINE", "AVX512");
        EnginePathChoice unknown = enginePathFromEnvironment();
        QCOMPARE(unknown.path, bestEnginePath());
        QCOMPARE(QString::fromStdString(unknown.error),
                 QStringLiteral("LOTTO_ENGINE=AVX512 names no engine; use avx512-zen5, avx512, avx2 or portable"));
        for (EnginePath path : enginePaths()) {
            qputenv("LOTTO_ENGINE", enginePathName(path));
            const EnginePathChoice choice = enginePathFromEnvironment();
            QCOMPARE(choice.error.empty(), enginePathAvailable(path));
            QCOMPARE(choice.path, enginePathAvailable(path) ? path : bestEnginePath());
            QVERIFY(choice.error.find('\n') == std::string::npos);
        }
        if (wasSet)
            qputenv("LOTTO_ENGINE", saved);
        else
            qunsetenv("LOTTO_ENGINE");
    }
};

QTEST_APPLESS_MAIN(TestEnginePaths)
#include "test_engine_paths.moc"
