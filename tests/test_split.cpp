// One stream, however it is split: threads, stretches of any size and parts
// merged from files give the very counts, samples and end state of the
// stream drawn in one go.
#include "SimPart.h"
#include "SimRun.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>

namespace {

const std::atomic<bool> never{false};

SimPlan planOf(std::uint64_t draws, int until = 0, std::uint32_t seed = 2024)
{
    SimPlan plan;
    plan.seed = seed;
    plan.draws = draws;
    plan.tips = {TipNumbers{1, 3, 8, 17, 22, 49}, TipNumbers{4, 11, 21, 31, 39, 45}};
    plan.superZahl = 5;
    plan.until = until;
    return plan;
}

// The run in one go, on one thread, one call between two samples, as a
// run was made before it could be split.
SimResult inOneGo(const SimPlan& plan)
{
    const StreamJob job = streamJobOf(plan);
    LottoRandom random{job.seedState};
    SimResult r;
    r.tallies.resize(job.tips.size());
    for (std::uint64_t next = job.nextRecordAfter(0);;) {
        const std::uint64_t most = std::min(next, plan.draws) - r.draws;
        const StreamResult s = drawStream(random, job.request(most, UINT64_MAX), r.tallies.data(), never);
        r.draws += s.draws;
        if (r.draws == next) {
            r.samples.push_back(sampleOf({r.draws, 0, r.tallies}));
            next = job.nextRecordAfter(next);
        }
        if (s.stoppedOnClass) {
            r.untilReached = true;
            break;
        }
        if (r.draws == plan.draws)
            break;
    }
    r.samples.push_back(sampleOf({r.draws, 0, r.tallies}));
    r.endState = random.state;
    return r;
}

// The counts of all tips at each of `points` (ascending) of the plan's stream.
std::vector<SimSample> samplesAt(const SimPlan& plan, const std::vector<std::uint64_t>& points)
{
    const StreamJob job = streamJobOf(plan);
    LottoRandom random{job.seedState};
    std::vector<TipTally> tallies(job.tips.size());
    std::uint64_t made = 0;
    std::vector<SimSample> out;
    for (const std::uint64_t p : points) {
        made += drawStream(random, job.request(p - made, UINT64_MAX), tallies.data(), never).draws;
        out.push_back(sampleOf({made, 0, tallies}));
    }
    return out;
}

// Empty when both results count alike, else what differs.
bool sameTallies(const std::vector<TipTally>& a, const std::vector<TipTally>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TipTally& x, const TipTally& y) {
        return std::equal(std::begin(x.perState), std::end(x.perState), std::begin(y.perState));
    });
}

QByteArray differences(const SimResult& a, const SimResult& b)
{
    const auto n = [](std::uint64_t v) { return QByteArray::number(quint64(v)); };
    if (a.draws != b.draws)
        return "draws " + n(a.draws) + " instead of " + n(b.draws);
    if (a.untilReached != b.untilReached)
        return "until reached " + n(a.untilReached) + " instead of " + n(b.untilReached);
    if (a.endState != b.endState)
        return "end state differs";
    for (std::size_t i = 0; i < b.tallies.size(); ++i)
        for (int s = 0; s < StateSlots; ++s)
            if (a.tallies[i].perState[s] != b.tallies[i].perState[s])
                return "tip " + n(i) + " state " + n(std::uint64_t(s)) + ": " + n(a.tallies[i].perState[s])
                       + " instead of " + n(b.tallies[i].perState[s]);
    if (a.samples.size() != b.samples.size())
        return n(a.samples.size()) + " samples instead of " + n(b.samples.size());
    for (std::size_t j = 0; j < b.samples.size(); ++j)
        if (a.samples[j].draws != b.samples[j].draws || !sameTallies(a.samples[j].tallies, b.samples[j].tallies))
            return "sample " + n(j) + " at " + n(a.samples[j].draws) + " differs";
    return {};
}

SimResult split(SimPlan plan, unsigned threads, std::uint64_t stretchValues)
{
    plan.threads = threads;
    plan.stretchValues = stretchValues;
    std::atomic<bool> halt{false};
    return runSimulation(plan, halt);
}

// The draws that begin in the first `stretches` stretches of `values` values.
std::uint64_t drawsInStretches(const SimPlan& plan, std::uint64_t values, std::uint64_t stretches)
{
    LottoRandom random{streamJobOf(plan).seedState};
    const StreamJob job = streamJobOf(plan);
    StreamRequest request = job.request(UINT64_MAX, values * stretches);
    request.stopClasses = 0;
    std::vector<TipTally> tallies(job.tips.size());
    return drawStream(random, request, tallies.data(), never).draws;
}

// The index, from 1, of the first draw with class k for some tip.
std::uint64_t firstOfClass(const SimPlan& plan, int k)
{
    SimPlan p = plan;
    p.until = k;
    p.draws = UINT64_MAX;
    return inOneGo(p).draws;
}

// Writes the parts' files of a plan's run and returns their names.
QStringList writeParts(const QTemporaryDir& dir, const SimPlan& plan, unsigned parts, const QString& name = "part")
{
    QStringList files;
    SimSetting setting;
    setting.plan = plan;
    setting.stake = 75;
    setting.prizes = prizeTable(plan.rules, setting.stake);
    setting.engine = "test";
    for (unsigned i = 1; i <= parts; ++i) {
        std::atomic<bool> halt{false};
        const StreamJob job = partJob(plan, i, parts);
        const StreamRun run = runStream(job, 1 + i % 3, plan.stretchValues, halt);
        files << dir.filePath(QString("%1%2.json").arg(name).arg(i));
        std::ofstream(files.last().toStdString()) << partJson({setting}, {}, i, parts, job, run).dump();
    }
    return files;
}

std::vector<std::string> stdStrings(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

// Samples per decade of draws, from 10 on.
std::vector<int> perDecade(const SimResult& r)
{
    std::vector<int> count(20, 0);
    for (const SimSample& s : r.samples)
        if (s.draws >= 10)
            ++count[std::size_t(std::log10(double(s.draws)))];
    return count;
}

} // namespace

class TestSplit : public QObject {
    Q_OBJECT
private slots:
    void threadsDrawTheOneStream_data()
    {
        QTest::addColumn<unsigned>("threads");
        // 64: more than processors, which take turns at drawing.
        for (unsigned t : {1u, 2u, 3u, 7u, 64u})
            QTest::addRow("%u threads", t) << t;
    }

    // Every draw count that matters, on stretches so short that the walks
    // often miss each other, and on the usual ones.
    void threadsDrawTheOneStream()
    {
        QFETCH(unsigned, threads);
        const std::uint64_t small = 200; // values: about 24 draws a stretch
        const SimPlan plan = planOf(0);
        const std::uint64_t first = drawsInStretches(plan, small, 1), third = drawsInStretches(plan, small, 3);
        struct Case {
            std::uint64_t draws, stretch;
        };
        std::vector<Case> cases{{0, small}, {1, small}, {threads - 1, small}, {threads + 1, 7}};
        for (const std::uint64_t d : {first - 1, first, first + 1, third - 1, third, third + 1})
            cases.push_back({d, small});
        for (const std::uint64_t stretch : {std::uint64_t(1) << 20, DefaultStretchValues})
            cases.push_back({3000000, stretch});
        cases.push_back({20000, 1});
        for (const Case& c : cases) {
            const QByteArray why = differences(split(planOf(c.draws), threads, c.stretch), inOneGo(planOf(c.draws)));
            QVERIFY2(why.isEmpty(), QByteArray::number(quint64(c.draws)) + " draws, stretches of "
                                        + QByteArray::number(quint64(c.stretch)) + " values: " + why);
        }
    }

    void untilStopsAtTheFirstInStreamOrder_data()
    {
        QTest::addColumn<unsigned>("threads");
        QTest::addColumn<int>("klasse");
        for (unsigned t : {1u, 2u, 3u, 7u, 64u}) {
            QTest::addRow("%u threads, class 8", t) << t << 8;
            QTest::addRow("%u threads, class 5", t) << t << 5;
        }
    }

    // The first draw of the class falls in the first stretch, in a middle
    // one, in the last one the draws allow, or just beyond them; on tiny
    // stretches many walks stop on a class before they meet the stream.
    void untilStopsAtTheFirstInStreamOrder()
    {
        QFETCH(unsigned, threads);
        QFETCH(int, klasse);
        const std::uint64_t at = firstOfClass(planOf(0), klasse);
        const std::uint64_t inFirst = std::uint64_t(at * 9) * 2, inMiddle = std::max<std::uint64_t>(at * 9 / 6, 1);
        struct Case {
            std::uint64_t draws, stretch;
        };
        for (const Case& c : {Case{UINT64_MAX, inFirst}, Case{UINT64_MAX, inMiddle}, Case{at, inMiddle},
                              Case{at - 1, inMiddle}, Case{UINT64_MAX, 20}, Case{UINT64_MAX, 3}}) {
            const QByteArray why =
                differences(split(planOf(c.draws, klasse), threads, c.stretch), inOneGo(planOf(c.draws, klasse)));
            QVERIFY2(why.isEmpty(), "stretches of " + QByteArray::number(quint64(c.stretch)) + ", at most "
                                        + QByteArray::number(quint64(c.draws)) + " draws: " + why);
        }
    }

    // Halted, a run on several threads is the run of the draws it made.
    void haltedRunIsAPrefix()
    {
        for (const int delay : {0, 30, 120}) {
            SimPlan plan = planOf(UINT64_MAX / 4);
            plan.threads = 3;
            plan.stretchValues = 1u << 18;
            std::atomic<bool> halt{delay == 0};
            std::jthread stopper([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(delay));
                halt = true;
            });
            const SimResult r = runSimulation(plan, halt);
            stopper.join();
            QVERIFY(r.interrupted);
            const QByteArray why = differences(r, inOneGo(planOf(r.draws)));
            QVERIFY2(why.isEmpty(), "after " + QByteArray::number(quint64(r.draws)) + " draws: " + why);
        }
    }

    void partsMergeIntoTheRun_data()
    {
        QTest::addColumn<quint64>("draws");
        QTest::addColumn<unsigned>("parts");
        QTest::addColumn<quint64>("stretch");
        QTest::newRow("no draws") << quint64(0) << 3u << quint64(DefaultStretchValues);
        QTest::newRow("one draw, four parts") << quint64(1) << 4u << quint64(DefaultStretchValues);
        QTest::newRow("fewer draws than parts") << quint64(5) << 7u << quint64(16);
        QTest::newRow("one part") << quint64(100000) << 1u << quint64(DefaultStretchValues);
        QTest::newRow("four parts") << quint64(3000000) << 4u << quint64(1u << 20);
        QTest::newRow("seven parts, short stretches") << quint64(70000) << 7u << quint64(500);
        QTest::newRow("sixty-four parts") << quint64(20000000) << 64u << quint64(DefaultStretchValues);
    }

    void partsMergeIntoTheRun()
    {
        QFETCH(quint64, draws);
        QFETCH(unsigned, parts);
        QFETCH(quint64, stretch);
        QTemporaryDir dir;
        SimPlan plan = planOf(draws);
        plan.stretchValues = stretch;
        const MergedRun merged = mergeParts(stdStrings(writeParts(dir, plan, parts)));
        QVERIFY2(merged.error.empty(), merged.error.c_str());
        QCOMPARE(merged.parts, parts);
        const SimResult whole = inOneGo(plan);
        SimResult counts = merged.result;
        counts.samples = whole.samples; // placed as the parts had them; compared below
        const QByteArray why = differences(counts, whole);
        QVERIFY2(why.isEmpty(), why);
        QVERIFY(merged.result.samples.back().draws == draws);
        // Each sample holds the stream's counts at its draw.
        std::vector<std::uint64_t> points;
        for (const SimSample& sample : merged.result.samples)
            points.push_back(sample.draws);
        SimResult placed = counts;
        placed.samples = samplesAt(plan, points);
        QVERIFY2(differences(merged.result, placed).isEmpty(), differences(merged.result, placed));
        // The merge reached the run's last draw from a record close before it.
        if (draws > CheckpointDraws)
            QVERIFY(std::any_of(points.begin(), points.end(),
                                [&](std::uint64_t p) { return p < draws && p + CheckpointDraws >= draws; }));
        const std::vector<int> have = perDecade(merged.result), want = perDecade(whole);
        for (std::size_t d = 0; d < want.size(); ++d)
            QVERIFY2(have[d] >= want[d],
                     qPrintable(QString("decade 1e%1: %2 samples, not %3").arg(d).arg(have[d]).arg(want[d])));
    }

    void mergeRefuses_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a part missing") << "missing"
                                        << "part 2/3 is missing";
        QTest::newRow("a part twice") << "twice"
                                      << "part 1/3 is given twice";
        QTest::newRow("parts of two runs") << "other seed"
                                           << "part1.json: seed 7, not 2024";
        QTest::newRow("parts with other tips")
            << "other tips"
            << "part1.json: tips [[1,3,8,17,22,49],[4,11,21,31,39,46]], "
               "not [[1,3,8,17,22,49],[4,11,21,31,39,45]]; tip from \"seed\", not \"given\"";
        QTest::newRow("parts of two splits") << "other split"
                                             << "part1.json: parts 4, not 3";
        QTest::newRow("a report, not a part") << "report"
                                              << "not a part of a lotto-sim run";
        QTest::newRow("not JSON") << "garbage"
                                  << "not a part of a lotto-sim run";
        QTest::newRow("a tip number 50") << "fifty"
                                         << "not one lotto-sim makes";
        QTest::newRow("no such file") << "absent"
                                      << "cannot be read";
        QTest::newRow("an interrupted part") << "interrupted"
                                             << "was interrupted before its end";
        QTest::newRow("a part that begins elsewhere") << "elsewhere"
                                                      << "part 2/3: its stretch of the stream is not that part's";
        QTest::newRow("a part that ends elsewhere") << "ends elsewhere"
                                                    << "part 2/3: its stretch of the stream is not that part's";
        QTest::newRow("a bound on draws changed") << "bound"
                                                  << "part 2/3: its bound on draws is not that part's";
        QTest::newRow("the last part cut short") << "cut short"
                                                 << "part 3/3: its walk ends where that part's does not";
        QTest::newRow("a count raised") << "count"
                                        << "part 2/3: the counts of field 1 at its draw # add up to 100# draws";
        QTest::newRow("the draws raised") << "draws"
                                          << "part 2/3: the values of its draw # do not follow from its record before";
        QTest::newRow("a draw moved to a state no draw is in")
            << "state"
            << "part 2/3: field 1 has draws at its draw # in a state no draw is in";
        QTest::newRow("six right with the Zusatzzahl on a tip")
            << "six and zusatz"
            << "part 2/3: field 1 has draws at its draw # in a state no draw is in";
        QTest::newRow("counts that fall") << "fall"
                                          << "part 2/3: the counts of field 1 fall before its draw #";
        QTest::newRow("a record moved") << "record moved"
                                        << "part 2/3: its record at its draw # is none that part keeps";
        QTest::newRow("a record missing") << "record missing"
                                          << "part 2/3: its record at its draw # is none that part keeps";
        QTest::newRow("the last record missing") << "last record missing"
                                                 << "part 2/3: it lacks the record at its draw #";
        QTest::newRow("records given twice") << "records twice"
                                             << "not a part of a lotto-sim run";
        QTest::newRow("records not a list") << "records a number"
                                            << "not a part of a lotto-sim run";
        QTest::newRow("a record too many") << "record added"
                                           << "part 3/3: its record at its draw";
        QTest::newRow("a record's values too few") << "values"
                                                   << "part 2/3: the values of its draw # do not follow";
        QTest::newRow("no threads") << "threads 0"
                                    << "part 2/3: its threads, 0, are not 1 to 256";
        QTest::newRow("threads beyond 256") << "threads 257"
                                            << "part 2/3: its threads, 257, are not 1 to 256";
        QTest::newRow("seconds beyond any") << "seconds 1e308"
                                            << "part 2/3: its time is not 0 to 10^12 seconds";
        QTest::newRow("seconds below 0") << "seconds -1"
                                         << "part 2/3: its time is not 0 to 10^12 seconds";
        QTest::newRow("draws faster than any machine")
            << "seconds 1e-12"
            << "part 2/3: its time is not 0 to 10^12 seconds at up to 10^13 draws a second";
        QTest::newRow("an engine that writes to the terminal")
            << "engine"
            << "part 2/3: its engine is not named by letters, digits, _ and - (at most 32)";
        QTest::newRow("more draws than a run may have") << "draws beyond"
                                                        << "not one lotto-sim makes";
    }

    void mergeRefuses()
    {
        QFETCH(QString, problem);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QStringList files = writeParts(dir, planOf(20000), 3);
        const auto rewrite = [&](int i, const std::function<void(Json&)>& change) {
            Json j = Json::parse(std::ifstream(files[i].toStdString()));
            change(j);
            std::ofstream(files[i].toStdString()) << j.dump();
        };
        if (problem == "missing")
            files.removeAt(1);
        else if (problem == "twice")
            files << files[0];
        else if (problem == "other seed")
            files[2] = writeParts(dir, planOf(20000, 0, 7), 3, "other")[2];
        else if (problem == "other tips")
            rewrite(2, [](Json& j) {
                j["run"]["tips"][1][5] = 46;
                j["run"]["tip_from"] = "seed";
            });
        else if (problem == "other split")
            files << writeParts(dir, planOf(20000), 4, "four")[3];
        else if (problem == "report")
            std::ofstream(files[1].toStdString()) << "{\"seed\":1,\"draws\":2}";
        else if (problem == "garbage")
            std::ofstream(files[1].toStdString()) << "\x7f"
                                                     "ELF";
        else if (problem == "fifty")
            for (int i = 0; i < 3; ++i)
                rewrite(i, [](Json& j) { j["run"]["tips"][0][0] = 50; });
        else if (problem == "absent")
            files[1] += ".gone";
        else if (problem == "interrupted")
            rewrite(1, [](Json& j) { j["interrupted"] = true; });
        else if (problem == "elsewhere")
            rewrite(1, [](Json& j) { j["begin"] = 0; });
        else if (problem == "ends elsewhere")
            rewrite(1, [](Json& j) { j["end"] = j["end"].get<std::uint64_t>() + 1; });
        else if (problem == "bound")
            rewrite(1, [](Json& j) { j["max_draws"] = j["max_draws"].get<std::uint64_t>() - 1; });
        else if (problem == "cut short")
            rewrite(2, [](Json& j) { j["walked"][0] = j["walked"][0].get<std::uint64_t>() - 1; });
        else if (problem.startsWith("threads "))
            rewrite(1, [&](Json& j) { j["threads"] = problem.mid(8).toInt(); });
        else if (problem.startsWith("seconds "))
            rewrite(1, [&](Json& j) { j["seconds"] = problem.mid(8).toDouble(); });
        else if (problem == "engine")
            rewrite(1, [](Json& j) { j["engine"] = "avx512\x1b]0;pwned\x07\x1b[2J\nFAKE LINE"; });
        else if (problem == "records twice") { // the records in two halves, as a reader that joins them would take them
            Json j = Json::parse(std::ifstream(files[1].toStdString()));
            const Json records = j["records"];
            j.erase("records");
            std::string text = j.dump();
            text.pop_back();
            const auto half = records.begin() + std::ptrdiff_t(records.size() / 2);
            text += ",\"records\":" + Json(std::vector<Json>(records.begin(), half)).dump()
                    + ",\"records\":" + Json(std::vector<Json>(half, records.end())).dump() + "}";
            std::ofstream(files[1].toStdString()) << text;
        } else if (problem == "draws beyond")
            for (int i = 0; i < 3; ++i)
                rewrite(i, [](Json& j) { j["run"]["draws"] = MostDraws + 1; });
        else // the counts and records of the middle part (the last for a record added)
            rewrite(problem == "record added" ? 2 : 1, [&](Json& j) {
                Json& walked = j["walked"][2];
                Json& records = j["records"];
                const auto add = [](Json& n, std::int64_t by) { n = std::uint64_t(n.get<std::int64_t>() + by); };
                if (problem == "count")
                    add(walked[0][0], 1000000);
                else if (problem == "draws")
                    add(j["walked"][0], 1000);
                else if (problem == "state")
                    add(walked[0][0], -1), add(walked[0][7], 1);
                else if (problem == "six and zusatz")
                    add(walked[0][0], -1), add(walked[0][6 + 8], 1);
                else if (problem == "fall") // the last record ahead of the walk's end
                    add(records.back()[2][0][0], -1000), add(records.back()[2][0][3], 1000);
                else if (problem == "record moved")
                    add(records[4][0], 1);
                else if (problem == "record missing")
                    records.erase(3);
                else if (problem == "last record missing")
                    records.erase(records.size() - 1);
                else if (problem == "records a number")
                    records = 5;
                else if (problem == "record added")
                    records.push_back(j["walked"]);
                else if (problem == "values")
                    records[1][1] = records[0][1];
            });
        const MergedRun merged = mergeParts(stdStrings(files));
        // "#" in the reason: a number.
        const QRegularExpression said(QRegularExpression::escape(reason).replace("\\#", "\\d+"));
        QVERIFY2(QString::fromStdString(merged.error).contains(said), merged.error.c_str());
        QVERIFY(merged.error.find('\n') == std::string::npos);
    }

    // Files that no part comes near in size or shape are refused by what
    // they pass, as they are read, without reading them whole.
    void partFilesBeyondTheLimits_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const auto repeated = [](const QByteArray& piece, int times) { return piece.repeated(times); };
        QTest::newRow("nested 100000 deep") << "{\"a\":" + repeated("[", 100000) + repeated("]", 100000) + ",\"b\":0}"
                                            << "nested deeper than 16";
        QTest::newRow("nested 17 deep in its run") << "{\"run\":" + repeated("[", 16) + repeated("]", 16) + "}"
                                                   << "nested deeper than 16";
        QTest::newRow("records beyond any part's") << "{\"records\":[" + repeated("[0,0,[]],", 262144) + "[0,0,[]]]}"
                                                   << "more than 262144 records";
        QTest::newRow("a long text") << "{\"engine\":\"" + repeated("x", 2000) + "\"}"
                                     << "a text or number longer than 1024 bytes";
        QTest::newRow("a long text of escapes") << "{\"engine\":\"" + repeated("\\\"", 600) + "\"}"
                                                << "a text or number longer than 1024 bytes";
        QTest::newRow("a long number") << "{\"seconds\":" + repeated("1", 2000) + "}"
                                       << "a text or number longer than 1024 bytes";
        QTest::newRow("many values besides the records") << "{\"run\":{\"tips\":[" + repeated("1,", 10000) + "1]}}"
                                                         << "more than 10000 values besides its records";
        QTest::newRow("a tally of 33 states") << "{\"walked\":[1,8,[[" + repeated("0,", 32) + "1]]]}"
                                              << "not a part of a lotto-sim run";
        QTest::newRow("a record of 13 tallies") << "{\"walked\":[0,0,[" + repeated("[" + repeated("0,", 31) + "0],", 12)
                                                       + "[" + repeated("0,", 31) + "0]]]}"
                                                << "not a part of a lotto-sim run";
        QTest::newRow("records twice") << QByteArray("{\"records\":[],\"records\":[]}")
                                       << "not a part of a lotto-sim run";
        QTest::newRow("records not a list") << QByteArray("{\"records\":5}") << "not a part of a lotto-sim run";
        QTest::newRow("a list, not an object") << QByteArray("[1,2]") << "not a part of a lotto-sim run";
        QTest::newRow("larger than 4 GiB") << QByteArray() << "larger than 4294967296 bytes, more than any part";
    }

    void partFilesBeyondTheLimits()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const std::string file = dir.filePath("part.json").toStdString();
        std::ofstream(file, std::ios::binary).write(content.constData(), content.size());
        if (content.isEmpty()) // a sparse file: no disk space, and nothing of it read
            std::filesystem::resize_file(file, (std::uint64_t(4) << 30) + 1);
        const MergedRun merged = mergeParts({file});
        QVERIFY2(QString::fromStdString(merged.error).contains(reason), merged.error.c_str());
        QVERIFY(merged.error.find('\n') == std::string::npos);
    }

    // A pipe's size is not known before it is read: its bytes are counted.
    void pipeBeyondTheSizeLimit()
    {
        QTemporaryDir dir;
        const std::string fifo = dir.filePath("part.json").toStdString();
        QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
        std::jthread writer([&] { std::ofstream(fifo) << std::string(5000, ' ') << "{}"; });
        PartFileLimits limits;
        limits.bytes = 4096;
        const MergedRun merged = mergeParts({fifo}, limits);
        QVERIFY2(QString::fromStdString(merged.error).contains("larger than 4096 bytes"), merged.error.c_str());
    }
};

QTEST_APPLESS_MAIN(TestSplit)
#include "test_split.moc"
