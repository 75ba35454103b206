// The side lotteries Spiel 77 and Super 6: their classes against exact
// arithmetic, the winning numbers as documented, the ways of counting them
// against one another, and runs on threads and in parts that count the very
// same draws.
#include "EnginePath.h"
#include "SideDraws.h"
#include "SideDrawsKernel.h"
#include "SideLottery.h"
#include "SideRun.h"
#include "SimPart.h"
#include "SimPartFile.h"
#include "SimRun.h"

#include "SimChartData.h"
#include "SimFormat.h"
#include "SimJson.h"
#include "SimReport.h"
#include "SimSetup.h"
#include "SimSlip.h"
#include "SimVerdict.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <fstream>
#include <random>

Q_DECLARE_METATYPE(SideGame)

namespace {

// Draw by draw from the winning numbers, apart from every way of counting.
SideTally countedOneByOne(SideGame game, std::uint32_t seed, std::uint32_t losnummer, std::uint64_t begin,
                          std::uint64_t end)
{
    SideTally tally;
    const int digits = sideRules(game).digits;
    for (std::uint64_t draw = begin; draw < end; ++draw) {
        const int k = sideClassOf(game, losnummer, sideWinningNumber(game, seed, draw));
        ++tally.right[k == 0 ? 0 : digits + 1 - k];
    }
    return tally;
}

QByteArray text(const SideTally& t)
{
    QByteArray out;
    for (const std::uint64_t n : t.right)
        out += QByteArray::number(quint64(n)) + ' ';
    return out;
}

SimPlan sidePlan(std::uint32_t seed, std::uint64_t draws, std::uint32_t losnummer)
{
    SimPlan plan;
    plan.seed = seed;
    plan.draws = draws;
    plan.tips = {TipNumbers{1, 3, 8, 17, 22, 49}};
    plan.superZahl = superZahlOf(losnummer);
    plan.side.losnummer = losnummer;
    plan.side.games = {SideGame::Spiel77, SideGame::Super6};
    return plan;
}

std::vector<SideTally> directly(const SimPlan& plan, std::uint64_t begin, std::uint64_t end)
{
    std::vector<SideTally> out;
    for (const SideGame game : plan.side.games)
        out.push_back(SideCounter(game, plan.seed, plan.side.losnummer, SidePath::Portable).count(begin, end));
    return out;
}

} // namespace

class TestSimSide : public QObject {
    Q_OBJECT
private slots:
    // Over every winning number, each class is won by exactly its share:
    // r final digits right and not r + 1 by 9 in 10^(r+1) of them, all n
    // digits by one in 10^n.
    void classesAgainstEveryWinningNumber_data()
    {
        QTest::addColumn<SideGame>("game");
        QTest::addColumn<quint32>("losnummer");
        for (const SideGame game : {SideGame::Spiel77, SideGame::Super6})
            for (const quint32 losnummer : {0u, 1234567u, 9999999u, 7000007u})
                QTest::addRow("%s %07u", sideRules(game).name, losnummer) << game << losnummer;
    }
    void classesAgainstEveryWinningNumber()
    {
        QFETCH(SideGame, game);
        QFETCH(quint32, losnummer);
        const int digits = sideRules(game).digits;
        std::uint64_t all = 1;
        for (int d = 0; d < digits; ++d)
            all *= 10;
        std::uint64_t won[MostSideDigits + 1] = {};
        for (std::uint32_t winning = 0; winning < all; ++winning)
            ++won[sideClassOf(game, losnummer, winning)];
        std::uint64_t atLeastOne = 0;
        for (int k = 1; k <= digits; ++k) {
            const SideOdds odds = sideOdds(game, k);
            QCOMPARE(won[k] * odds.denominator, odds.numerator * all);
            const int right = digits + 1 - k;
            std::uint64_t share = 1;
            for (int d = 0; d <= right; ++d)
                share *= 10;
            QCOMPARE(odds.numerator * share / odds.denominator, right == digits ? 10u : 9u);
            atLeastOne += won[k];
        }
        QCOMPARE(won[0], all - atLeastOne);
        QCOMPARE(won[0] * 10, all * 9); // no final digit right: nine in ten
    }

    void classOfTheFinalDigits_data()
    {
        QTest::addColumn<SideGame>("game");
        QTest::addColumn<quint32>("losnummer");
        QTest::addColumn<quint32>("winning");
        QTest::addColumn<int>("klasse");
        const SideGame s77 = SideGame::Spiel77, s6 = SideGame::Super6;
        QTest::newRow("77 all seven") << s77 << 1234567u << 1234567u << 1;
        QTest::newRow("77 six, first digit wrong") << s77 << 1234567u << 9234567u << 2;
        QTest::newRow("77 the last only") << s77 << 1234567u << 7u << 7;
        QTest::newRow("77 the last wrong, the rest right") << s77 << 1234567u << 1234568u << 0;
        QTest::newRow("77 a gap ends the run") << s77 << 1234567u << 1234067u << 6;
        QTest::newRow("77 leading zeros") << s77 << 567u << 567u << 1;
        QTest::newRow("6 all six, the Losnummer's first digit not played") << s6 << 1234567u << 234567u << 1;
        QTest::newRow("6 five") << s6 << 1234567u << 934567u << 2;
        QTest::newRow("6 the last only") << s6 << 1234567u << 7u << 6;
        QTest::newRow("6 none") << s6 << 1234567u << 234560u << 0;
    }
    void classOfTheFinalDigits()
    {
        QFETCH(SideGame, game);
        QFETCH(quint32, losnummer);
        QFETCH(quint32, winning);
        QFETCH(int, klasse);
        QCOMPARE(sideClassOf(game, losnummer, winning), klasse);
    }

    // The money of the rules, and the long run: Spiel 77 at its guaranteed
    // minimum wins 0.90 EUR a draw of 2.50 EUR, Super 6 0.558334 EUR of 1.25 EUR.
    void moneyOfTheRules()
    {
        const Expectation s77 = sideExpectedReturn(SideGame::Spiel77);
        QCOMPARE(s77.numerator * 250 * 100, s77.denominator * 9000);
        const Expectation s6 = sideExpectedReturn(SideGame::Super6);
        QCOMPARE(s6.numerator * 125 * 1000000, s6.denominator * 55833400);
        SideTally tally;
        tally.right[0] = 900;
        tally.right[1] = 90;
        tally.right[2] = 9;
        tally.right[7] = 1; // all seven: the jackpot's minimum
        const Money money = sideMoney(SideGame::Spiel77, tally);
        QCOMPARE(qint64(money.spent), qint64(1000 * 250));
        QCOMPARE(qint64(money.won), qint64(90 * 500 + 9 * 1700 + 17777700));
        QCOMPARE(tally.wins(SideGame::Spiel77, 1), std::uint64_t(1));
        QCOMPARE(tally.wins(SideGame::Spiel77, 7), std::uint64_t(90));
    }

    // Winning numbers worked out from the documented mapping by a second
    // program (Python, its own Philox4x32-10, which gives Random123's known
    // answer 6627e8d5 e169c58d bc57ac4c 9b00dbd8 for the counter and key 0).
    void winningNumbersAsDocumented_data()
    {
        QTest::addColumn<SideGame>("game");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<quint64>("draw");
        QTest::addColumn<quint32>("winning");
        QTest::newRow("77 seed 0, first draw") << SideGame::Spiel77 << 0u << quint64(0) << 2605909u;
        QTest::newRow("77 the second draw") << SideGame::Spiel77 << 4711u << quint64(1) << 6300441u;
        QTest::newRow("77 draw 12345") << SideGame::Spiel77 << 4711u << quint64(12345) << 9709715u;
        QTest::newRow("6 draw 12345") << SideGame::Super6 << 4711u << quint64(12345) << 63728u;
        QTest::newRow("6 the highest seed") << SideGame::Super6 << 4294967295u << quint64(7) << 332599u;
        QTest::newRow("77 a draw past 2^33") << SideGame::Spiel77 << 1u << (quint64(1) << 33) + 5 << 89853u;
        QTest::newRow("6 a draw past 2^33") << SideGame::Super6 << 1u << (quint64(1) << 33) + 5 << 140675u;
    }
    void winningNumbersAsDocumented()
    {
        QFETCH(SideGame, game);
        QFETCH(quint32, seed);
        QFETCH(quint64, draw);
        QFETCH(quint32, winning);
        QCOMPARE(sideWinningNumber(game, seed, draw), winning);
        const side::Words zero = side::philox(0, 0, 0, 0, 0);
        QCOMPARE(zero.x[0], 0x6627e8d5u);
        QCOMPARE(zero.x[3], 0x9b00dbd8u);
    }

    // Every head that is not slow holds exactly its sure digits for every
    // tail: both ends of its values agree with it, and the intervals of four
    // digits and more, narrower than a head, touch no such head. The look-up
    // by hash finds exactly the slow heads.
    void headsDecideAllButTheSlow_data()
    {
        QTest::addColumn<SideGame>("game");
        QTest::addColumn<quint32>("losnummer");
        for (const SideGame game : {SideGame::Spiel77, SideGame::Super6})
            for (const quint32 losnummer : {0u, 9999999u, 1234567u, 5000000u, 8130429u})
                QTest::addRow("%s %07u", sideRules(game).name, losnummer) << game << losnummer;
    }
    void headsDecideAllButTheSlow()
    {
        QFETCH(SideGame, game);
        QFETCH(quint32, losnummer);
        const side::HeadTest test = side::headTest(game, 1, losnummer);
        QVERIFY(test.hashed);
        int slow = 0;
        for (std::uint32_t h = 0; h < 0x10000; ++h) {
            const auto head = static_cast<std::uint16_t>(h);
            const bool hashedSlow = test.slowByHash[side::hashOf(head, test.hashMultiplier)] == head;
            QCOMPARE(hashedSlow, test.slow(head));
            if (test.slow(head)) {
                ++slow;
                continue;
            }
            const std::uint64_t first = std::uint64_t(h) << 48, last = first + ((std::uint64_t(1) << 48) - 1);
            QCOMPARE(side::rightOfValue(game, losnummer, first), test.sureRight(head));
            QCOMPARE(side::rightOfValue(game, losnummer, last), test.sureRight(head));
            QVERIFY(test.sureRight(head) <= side::SureLevels);
        }
        QVERIFY2(slow <= side::SlowSingles + 8, QByteArray::number(slow));
    }

    // The portable count against the winning numbers draw by draw, and the
    // AVX-512 kernel against the portable count, on ranges that begin and
    // end anywhere, across a block and across 2^35 draws.
    void pathsCountAlike_data()
    {
        QTest::addColumn<SideGame>("game");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<quint32>("losnummer");
        QTest::addColumn<quint64>("begin");
        QTest::addColumn<quint64>("end");
        std::mt19937_64 random(41);
        for (int i = 0; i < 12; ++i) {
            const SideGame game = i % 2 ? SideGame::Super6 : SideGame::Spiel77;
            const quint64 begin = random() % 5000;
            QTest::addRow("%d", i) << game << quint32(random()) << quint32(random() % LosnummerEnd) << begin
                                   << begin + random() % 150000;
        }
        QTest::newRow("empty") << SideGame::Spiel77 << 1u << 1234567u << quint64(77) << quint64(77);
        QTest::newRow("one draw") << SideGame::Super6 << 1u << 1234567u << quint64(255) << quint64(256);
        QTest::newRow("across 2^35") << SideGame::Spiel77 << 9u << 0u << (quint64(1) << 35) - 3000
                                     << (quint64(1) << 35) + 9000;
        QTest::newRow("all nines") << SideGame::Super6 << 3u << 9999999u << quint64(0) << quint64(100000);
    }
    void pathsCountAlike()
    {
        QFETCH(SideGame, game);
        QFETCH(quint32, seed);
        QFETCH(quint32, losnummer);
        QFETCH(quint64, begin);
        QFETCH(quint64, end);
        const SideTally portable = SideCounter(game, seed, losnummer, SidePath::Portable).count(begin, end);
        QCOMPARE(text(portable), text(countedOneByOne(game, seed, losnummer, begin, end)));
        if (!sidePathAvailable(SidePath::Avx512))
            QSKIP("this processor lacks AVX-512");
        QCOMPARE(text(SideCounter(game, seed, losnummer, SidePath::Avx512).count(begin, end)), text(portable));
    }

    // The side lotteries count on AVX-512 wherever the engine draws on one of
    // its AVX-512 paths.
    void kernelOfTheEnginesPath()
    {
        const bool wide = std::string(enginePathName(activeEnginePath())).starts_with("avx512");
        QCOMPARE(activeSidePath() == SidePath::Avx512, wide && sidePathAvailable(SidePath::Avx512));
    }

    // Millions of draws on the AVX-512 kernel, where every kind of slow
    // head comes up many times, against the portable count.
    void kernelOnLongRanges()
    {
        if (!sidePathAvailable(SidePath::Avx512))
            QSKIP("this processor lacks AVX-512");
        for (const quint32 losnummer : {0u, 4711815u}) {
            const SideCounter fast(SideGame::Spiel77, 17, losnummer, SidePath::Avx512);
            const SideCounter portable(SideGame::Spiel77, 17, losnummer, SidePath::Portable);
            QCOMPARE(text(fast.count(1000, 20000000)), text(portable.count(1000, 20000000)));
        }
    }

    void firstDrawOfAClass()
    {
        const SideCounter counter(SideGame::Super6, 5, 1234567, SidePath::Portable);
        const std::uint64_t first = counter.firstOfClass(3, 0, 100000000);
        QVERIFY(first < 100000000);
        QCOMPARE(sideClassOf(SideGame::Super6, 1234567, sideWinningNumber(SideGame::Super6, 5, first)), 3);
        QCOMPARE(counter.count(0, first).wins(SideGame::Super6, 3), std::uint64_t(0));
        QCOMPARE(counter.firstOfClass(3, 0, first), first);
        QCOMPARE(counter.firstOfClass(1, 0, 1000), std::uint64_t(1000)); // none: the end
    }

    // A run counts the side lotteries of its very draws on any number of
    // threads and stretches, at its end and at every sample, also when it
    // ends on a class or is halted.
    void runsCountTheSameDrawsOnAnyThreads_data()
    {
        QTest::addColumn<unsigned>("threads");
        QTest::addColumn<quint64>("stretch");
        QTest::addColumn<quint64>("chunk");
        QTest::addColumn<int>("until");
        for (const unsigned threads : {1u, 2u, 7u}) {
            QTest::addRow("%u threads", threads) << threads << quint64(DefaultStretchValues) << quint64(1 << 21) << 0;
            QTest::addRow("%u threads, small pieces", threads) << threads << quint64(1 << 16) << quint64(5000) << 0;
            QTest::addRow("%u threads until class 5", threads) << threads << quint64(1 << 16) << quint64(5000) << 5;
        }
    }
    void runsCountTheSameDrawsOnAnyThreads()
    {
        QFETCH(unsigned, threads);
        QFETCH(quint64, stretch);
        QFETCH(quint64, chunk);
        QFETCH(int, until);
        SimPlan plan = sidePlan(2026, 3000000, 8130429);
        plan.threads = threads;
        plan.stretchValues = stretch;
        plan.sideChunkDraws = chunk;
        plan.until = until;
        std::atomic<bool> halt{false};
        const SimResult result = runSimulation(plan, halt);
        QCOMPARE(result.side.size(), std::size_t(2));
        QCOMPARE(result.side, directly(plan, 0, result.draws));
        QVERIFY(result.samples.size() > 20);
        for (const SimSample& sample : result.samples)
            QCOMPARE(sample.side, directly(plan, 0, sample.draws));
        if (until)
            QVERIFY(result.untilReached && result.draws < plan.draws);
    }

    // --until a side lottery's class ends the run after the first draw of
    // that class, on any threads, the stream's draws those of a run of that
    // length; under every rule set the same draw.
    void untilASideClass_data()
    {
        QTest::addColumn<SideGame>("game");
        QTest::addColumn<int>("klasse");
        QTest::addColumn<unsigned>("threads");
        QTest::newRow("Super 6 class 3, one thread") << SideGame::Super6 << 3 << 1u;
        QTest::newRow("Super 6 class 3, five threads") << SideGame::Super6 << 3 << 5u;
        QTest::newRow("Spiel 77 class 4") << SideGame::Spiel77 << 4 << 3u;
    }
    void untilASideClass()
    {
        QFETCH(SideGame, game);
        QFETCH(int, klasse);
        QFETCH(unsigned, threads);
        SimPlan plan = sidePlan(12, UINT64_MAX, 7654321);
        plan.threads = threads;
        plan.untilSide = SideClass{game, klasse};
        std::atomic<bool> halt{false};
        const SimResult result = runSimulation(plan, halt);
        QVERIFY(result.untilReached);
        const std::uint64_t last = result.draws - 1;
        QCOMPARE(sideClassOf(game, plan.side.losnummer, sideWinningNumber(game, plan.seed, last)), klasse);
        const std::size_t g = game == SideGame::Spiel77 ? 0 : 1;
        QCOMPARE(result.side[g].wins(game, klasse), std::uint64_t(1));
        QCOMPARE(result.side, directly(plan, 0, result.draws));
        SimPlan fixed = plan;
        fixed.untilSide.reset();
        fixed.draws = result.draws;
        const SimResult same = runSimulation(fixed, halt);
        QCOMPARE(same.endState, result.endState);
        // Not within a cap below it: the cap's draws, the class not reached.
        plan.draws = last;
        const SimResult capped = runSimulation(plan, halt);
        QVERIFY(!capped.untilReached);
        QCOMPARE(capped.draws, last);
    }

    void haltedRunCountsItsDraws()
    {
        SimPlan plan = sidePlan(7, UINT64_MAX, 1234567);
        plan.threads = 3;
        std::atomic<bool> halt{false};
        const SimResult result = runSimulation(
            plan, halt, [&](std::uint64_t draws) { halt = halt || draws > 20000000; }, std::chrono::milliseconds(5));
        QVERIFY(result.interrupted);
        QCOMPARE(result.side, directly(plan, 0, result.draws));
    }

    // The parts of a run count the side lotteries of their own N-th of its
    // draws, and together those of the run.
    void partsCountTheRunsDraws()
    {
        const SimPlan plan = sidePlan(99, 5000001, 305);
        std::vector<SideTally> sum(2);
        const unsigned parts = 3;
        for (unsigned part = 1; part <= parts; ++part) {
            const StreamJob job = partJob(plan, part, parts);
            std::atomic<bool> halt{false};
            const StreamRun run = runStream(job, 2, plan.stretchValues, halt);
            QCOMPARE(run.side.tallies, directly(plan, job.side.begin, job.side.end));
            for (const SideRecord& record : run.side.records)
                QCOMPARE(record.tallies, directly(plan, job.side.begin, record.draws));
            sum = sum + run.side.tallies;
        }
        QCOMPARE(sum, directly(plan, 0, plan.draws));
    }

    // Parts written to files merge into the run's very side counts, at the
    // end and at every sample; a part whose side counts are not its share's
    // is refused, naming what is wrong.
    void partsMergeIntoTheRun_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("as written") << ""
                                    << "";
        QTest::newRow("a count changed") << "count"
                                         << "its side lotteries' draws: the counts of Super 6 add up to";
        QTest::newRow("another share") << "begin"
                                       << "not its share";
        QTest::newRow("a record left out") << "record"
                                           << "where their share keeps the one at";
        QTest::newRow("no side counts") << "none"
                                        << "it holds no counts of the side lotteries";
        QTest::newRow("a count of text") << "text"
                                         << "its side lotteries' counts are not those a part writes";
    }
    void partsMergeIntoTheRun()
    {
        QFETCH(QString, edit);
        QFETCH(QString, refusal);
        const SimPlan plan = sidePlan(31, 4000003, 4711);
        std::atomic<bool> halt{false};
        const SimResult whole = runSimulation(plan, halt);
        const std::vector<SimSetting> settings = settingsUnder(plan, {Rules::Classic}, {75}, {}, "test");
        QTemporaryDir dir;
        std::vector<std::string> files;
        const unsigned parts = 3;
        for (unsigned part = 1; part <= parts; ++part) {
            const StreamJob job = partJob(plan, part, parts);
            Json json = partJson(settings, {}, part, parts, job, runStream(job, 2, plan.stretchValues, halt));
            if (part == 2) {
                Json& side = json["side"];
                if (edit == "count")
                    side["tallies"][1][0] = side["tallies"][1][0].get<std::uint64_t>() + 1;
                else if (edit == "begin")
                    side["begin"] = side["begin"].get<std::uint64_t>() - 1;
                else if (edit == "record")
                    side["records"].erase(0);
                else if (edit == "none")
                    json.erase("side");
                else if (edit == "text")
                    side["tallies"][0][2] = "9";
            }
            files.push_back(dir.filePath(QString("part%1.json").arg(part)).toStdString());
            std::ofstream(files.back()) << json.dump();
        }
        const MergedRun merged = mergeParts(files);
        if (!refusal.isEmpty()) {
            QVERIFY2(QString::fromStdString(merged.error).contains(refusal), merged.error.c_str());
            QVERIFY(QString::fromStdString(merged.error).contains("part 2/3"));
            return;
        }
        QVERIFY2(merged.error.empty(), merged.error.c_str());
        QCOMPARE(merged.result.side, whole.side);
        QCOMPARE(merged.settings.front().plan.side.losnummer, plan.side.losnummer);
        for (const SimSample& sample : merged.result.samples)
            QCOMPARE(sample.side, directly(plan, 0, sample.draws));
    }

    // The side lotteries' counts of the largest part, of a run of the most
    // draws, with a record at every sample point, stay within the limits a
    // part file is read in (they count among its values besides the
    // stream's records, and nest a level deeper).
    void largestPartWithinTheFileLimits()
    {
        SimPlan plan = sidePlan(1, MostDraws, 1234567);
        const StreamJob job = partJob(plan, 1, 1);
        StreamRun run;
        run.side.tallies.resize(2);
        for (std::uint64_t at = job.side.nextRecordAfter(0); at != UINT64_MAX; at = job.side.nextRecordAfter(at))
            run.side.records.push_back({at, std::vector<SideTally>(2)});
        QVERIFY(run.side.records.size() > 200);
        const std::vector<SimSetting> settings = settingsUnder(plan, {Rules::Classic}, {75}, {}, "test");
        QTemporaryDir dir;
        const std::string file = dir.filePath("part.json").toStdString();
        std::ofstream(file) << partJson(settings, {}, 1, 1, job, run).dump();
        PartFile part;
        const std::string why = readPartFile(file, PartFileLimits{}, part);
        QVERIFY2(why.empty(), why.c_str());
        QCOMPARE(part.head.at("side").at("records").size(), run.side.records.size());
    }

    // The JSON holds each side lottery as a block of its own and the whole
    // slip's money, all of it from the run's counts.
    void jsonOfTheSlip()
    {
        SimPlan plan = sidePlan(4711, 2000000, 305);
        std::atomic<bool> halt{false};
        const SimResult result = runSimulation(plan, halt);
        SimSetting setting = settingsUnder(plan, {Rules::Current}, {120}, {}, "test").front();
        const Json j = simJsonObject(setting, result);
        QCOMPARE(j.at("losnummer").get<std::string>(), std::string("0000305"));
        double sideSpent = 0, sideWon = 0;
        for (std::size_t g = 0; g < 2; ++g) {
            const SideRules& rules = sideRules(plan.side.games[g]);
            const Json& block = j.at("side_lotteries").at(g);
            QCOMPARE(block.at("lottery").get<std::string>(), std::string(rules.option));
            QCOMPARE(block.at("plays").get<std::string>().size(), std::size_t(rules.digits));
            QCOMPARE(block.contains("jackpot_pays"), rules.jackpot);
            double won = 0;
            for (int k = 1; k <= rules.digits; ++k) {
                const Json& c = block.at("classes").at(std::size_t(k - 1));
                QCOMPARE(c.at("wins").get<std::uint64_t>(), result.side[g].wins(rules.game, k));
                QCOMPARE(c.at("right").get<int>(), rules.digits + 1 - k);
                won += c.at("won_eur").get<double>();
            }
            QCOMPARE(block.at("won_eur").get<double>(), won);
            QCOMPARE(block.at("spent_eur").get<double>(), double(rules.stake) / 100 * 2000000);
            sideSpent += block.at("spent_eur").get<double>();
            sideWon += won;
        }
        const Json& slip = j.at("slip");
        QCOMPARE(slip.at("stake_eur").get<double>(), 1.20 + 2.50 + 1.25);
        QCOMPARE(slip.at("spent_eur").get<double>(), j.at("spent_eur").get<double>() + sideSpent);
        QCOMPARE(slip.at("won_eur").get<double>(), j.at("won_eur").get<double>() + sideWon);
        setting.plan.untilSide = SideClass{SideGame::Super6, 3};
        QCOMPARE(simJsonObject(setting, result).at("until").get<std::string>(), std::string("super6:3"));
        setting.plan.side.games.clear();
        QVERIFY(!simJsonObject(setting, result).contains("side_lotteries"));
    }

    // The report: a block for each side lottery with its classes, odds,
    // wins and money, the whole slip beside its parts, and the whole slip
    // in the verdict; every line within the width.
    void reportOfTheSlip_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("80 columns") << 80;
        QTest::newRow("40 columns") << 40;
    }
    void reportOfTheSlip()
    {
        QFETCH(int, width);
        SimPlan plan = sidePlan(4711, 1000000, 305);
        std::atomic<bool> halt{false};
        const SimResult result = runSimulation(plan, halt);
        const SimSetting setting = settingsUnder(plan, {Rules::Classic}, {75}, {}, "test").front();
        const QString text = QString::fromStdString(simText(setting, result, std::size_t(width)));
        const QString side =
            text.mid(text.indexOf("Spiel 77:"), text.indexOf("In plain words") - text.indexOf("Spiel 77:"));
        for (const QString& line : side.split('\n'))
            QVERIFY2(line.size() <= width, qPrintable(line));
        const QString flat = QString(text).replace('\n', ' ').simplified();
        QVERIFY(flat.contains("Spiel 77: the Losnummer 0000305, 2.50 € a draw"));
        QVERIFY(flat.contains("Super 6: the Losnummer's last six digits, 000305, 1.25 € a draw"));
        QVERIFY(flat.contains("it pays its guaranteed minimum of 177,777.00 € here"));
        QVERIFY(flat.contains("1 in 1,111,111"));
        QVERIFY(flat.contains("1 digit right"));
        Wide spent = Wide(1000000) * 75, won = 0;
        const ClassTally total = totalWins(plan, result.tallies);
        won += moneyOf(setting.prizes, 75, result.draws, 1, total.perClass).won;
        for (std::size_t g = 0; g < 2; ++g) {
            const Money m = sideMoney(plan.side.games[g], result.side[g]);
            QVERIFY(flat.contains(QString::fromStdString("Spent " + euroText(m.spent) + ", won " + euroText(m.won))));
            spent += m.spent;
            won += m.won;
        }
        QVERIFY(flat.contains(
            QString::fromStdString("the whole slip cost " + euroText(spent) + " and won " + euroText(won))));
        if (width == 80)
            QVERIFY(
                flat.contains(QString::fromStdString("whole slip 4.50 € " + euroText(spent) + " " + euroText(won))));
        SimSetting without = setting;
        without.plan.side.games.clear();
        QVERIFY(!QString::fromStdString(simText(without, result)).contains("Spiel 77"));
    }

    // The money chart shows the whole slip: its last point the net of 6 aus
    // 49 and both side lotteries, its expected line theirs together, its band
    // around it.
    void moneyChartOfTheWholeSlip()
    {
        const SimPlan plan = sidePlan(77, 41600, 1234567);
        std::atomic<bool> halt{false};
        const SimResult result = runSimulation(plan, halt);
        const SimSetting setting = settingsUnder(plan, {Rules::Classic}, {75}, {}, "test").front();
        const MoneyChartData chart = moneyChartData(setting, result);
        Wide net = 0;
        const ClassTally total = totalWins(plan, result.tallies);
        const Money lotto = moneyOf(setting.prizes, 75, result.draws, 1, total.perClass);
        net += lotto.won - lotto.spent;
        for (std::size_t g = 0; g < 2; ++g) {
            const Money m = sideMoney(plan.side.games[g], result.side[g]);
            net += m.won - m.spent;
        }
        QCOMPARE(chart.observed.back().euros, double(net) / 100);
        const Expectation e = expectedReturn(Rules::Classic, setting.prizes, 75);
        const double perDraw =
            0.75 * (double(e.numerator) / double(e.denominator) - 1) + 2.50 * (0.36 - 1) + 1.25 * (0.558334 / 1.25 - 1);
        QVERIFY(std::abs(chart.band.back().expected - perDraw * 41600) < 0.01);
        QVERIFY(chart.band.back().low < chart.band.back().expected
                && chart.band.back().expected < chart.band.back().high);
    }

    void untilLineOfASideClass()
    {
        SimPlan plan = sidePlan(12, UINT64_MAX, 7654321);
        plan.untilSide = SideClass{SideGame::Super6, 3};
        std::atomic<bool> halt{false};
        const SimResult result = runSimulation(plan, halt);
        SimSetting setting = settingsUnder(plan, {Rules::Current}, {120}, {}, "test").front();
        const QString flat = QString::fromStdString(simText(setting, result)).replace('\n', ' ').simplified();
        const QString draw = QString::fromStdString(groupedNumber(result.draws));
        QVERIFY(flat.contains("Until class 3 of Super 6 (4 digits right) came in draw " + draw));
        QVERIFY(flat.contains("Class 3 of Super 6 (4 digits right) came in draw " + draw + ", after"));
        QVERIFY(flat.contains("on average it comes once in 11,111 draws (107 years)"));
    }

    // The 6 aus 49 stream is the same with and without the side lotteries.
    void sideLotteriesLeaveTheStreamAlone()
    {
        SimPlan with = sidePlan(3, 2000000, 1234567);
        SimPlan without = with;
        without.side.games.clear();
        std::atomic<bool> halt{false};
        const SimResult a = runSimulation(with, halt), b = runSimulation(without, halt);
        QCOMPARE(a.draws, b.draws);
        QCOMPARE(a.endState, b.endState);
        for (std::size_t t = 0; t < a.tallies.size(); ++t)
            for (int s = 0; s < StateSlots; ++s)
                QCOMPARE(a.tallies[t].perState[s], b.tallies[t].perState[s]);
        QVERIFY(b.side.empty());
    }
};

QTEST_APPLESS_MAIN(TestSimSide)
#include "test_sim_side.moc"
