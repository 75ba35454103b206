#include "SimPart.h"

#include "SideParts.h"
#include "SimPartCheck.h"
#include "SimRules.h"
#include "SimRun.h"
#include "SimSetup.h"
#include "SimSlip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <type_traits>

namespace {

// The values one draw takes: six different numbers of 49, each a geometric
// number of values, the Zusatzzahl one of the 43 left, and the Superzahl.
struct ValuesPerDraw {
    double mean = 1, variance = 0;
    ValuesPerDraw()
    {
        for (int k = 0; k <= 6; ++k) {
            const double p = (49.0 - k) / 49.0;
            mean += 1 / p;
            variance += (1 - p) / (p * p);
        }
    }
};
const ValuesPerDraw perDraw;

// The draws that begin before value position b: b / mean on average, with
// the spread of a renewal count; the bounds lie fifty deviations out.
double meanDrawsBefore(double b)
{
    return b / perDraw.mean;
}
double marginBefore(double b)
{
    return 50 * std::sqrt(b * perDraw.variance / (perDraw.mean * perDraw.mean * perDraw.mean)) + 64;
}

std::uint64_t beginOfPart(std::uint64_t draws, unsigned i, unsigned parts)
{
    return static_cast<std::uint64_t>(std::floor((long double)draws * perDraw.mean * i / parts));
}

std::uint64_t clampedDraws(double d)
{
    return d <= 0 ? 0 : d >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(d);
}

constexpr int FormatVersion = 3; // 2: counts by state, systems, several rule sets; 3: tip_from, super_from

Json runOf(const std::vector<SimSetting>& settings, const std::vector<GivenPrize>& given)
{
    Json prizes = Json::array();
    for (const GivenPrize& g : given)
        prizes.push_back({g.klasse, g.cents});
    Json rules = Json::array(), stakes = Json::array();
    for (const SimSetting& s : settings) {
        rules.push_back(rulesName(s.plan.rules));
        stakes.push_back(s.stake);
    }
    const SimSetting& s = settings.front();
    const SimPlan& plan = s.plan;
    Json run = {{"seed", plan.seed},
                {"draws", plan.draws},
                {"rules", rules},
                {"tips", plan.tips},
                {"systems", plan.systems},
                {"super", plan.superZahl},
                {"tip_from", s.tipFromSeed ? "seed" : "given"},
                {"super_from", s.superFromSeed ? "seed" : "given"},
                {"stake_cents", stakes},
                {"given_prizes_cents", prizes}};
    if (plan.side.any()) {
        Json games = Json::array();
        for (const SideGame game : plan.side.games)
            games.push_back(sideRules(game).option);
        run["losnummer"] = plan.side.losnummer;
        run["losnummer_from"] = s.losnummerFromSeed ? "seed" : "given";
        run["side_lotteries"] = games;
    }
    return run;
}

// What differs between the runs of two parts, in words: "seed 8, not 7; ...".
std::string runDifference(const Json& run, unsigned parts, const Json& other, unsigned otherParts)
{
    static const std::pair<const char*, const char*> names[] = {{"seed", "seed"},
                                                                {"draws", "draws"},
                                                                {"rules", "rules"},
                                                                {"tips", "tips"},
                                                                {"systems", "systems"},
                                                                {"super", "Superzahl"},
                                                                {"tip_from", "tip from"},
                                                                {"super_from", "Superzahl from"},
                                                                {"stake_cents", "stake in cents"},
                                                                {"given_prizes_cents", "given prizes in cents"},
                                                                {"losnummer", "Losnummer"},
                                                                {"losnummer_from", "Losnummer from"},
                                                                {"side_lotteries", "side lotteries"}};
    std::string out;
    const auto add = [&out](const std::string& name, const std::string& here, const std::string& there) {
        out += (out.empty() ? "" : "; ") + name + " " + here + ", not " + there;
    };
    if (parts != otherParts)
        add("parts", std::to_string(parts), std::to_string(otherParts));
    std::set<std::string> keys;
    for (const auto& [key, value] : run.items())
        keys.insert(key);
    for (const auto& [key, value] : other.items())
        keys.insert(key);
    for (const auto& [key, name] : names)
        if (keys.erase(key) && run.value(key, Json()) != other.value(key, Json()))
            add(name, run.value(key, Json()).dump(), other.value(key, Json()).dump());
    for (const std::string& key : keys) // none that this lotto-sim writes
        if (run.value(key, Json()) != other.value(key, Json()))
            add(key, run.value(key, Json()).dump(), other.value(key, Json()).dump());
    return out;
}

// A whole number of the part's JSON that fits T; anything else is no part.
// (Taken as T by the library, a fraction or a number out of range would be
// converted without a check.)
template <class T>
T whole(const Json& j)
{
    if (j.is_number_unsigned()) {
        const auto v = j;
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            return static_cast<T>(v);
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v >= 0 ? static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                   : std::is_signed_v<T> && v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()))
            return static_cast<T>(v);
    }
    throw std::runtime_error("not a whole number of its kind");
}

Json recordJson(const StreamRecord& r)
{
    Json tallies = Json::array();
    for (const TipTally& t : r.tallies)
        tallies.push_back(std::vector<std::uint64_t>(std::begin(t.perState), std::end(t.perState)));
    return Json::array({r.draws, r.position, tallies});
}

// A record as read, with the slip's number of tallies.
StreamRecord recordOf(const StreamRecord& r, std::size_t tips)
{
    if (r.tallies.size() != tips)
        throw std::runtime_error("tallies");
    return r;
}

// One part as read from its file.
struct Part {
    std::string file;
    Json run;
    unsigned index = 0, parts = 0;
    std::string engine;
    unsigned threads = 0;
    double seconds = 0;
    std::uint64_t maxDraws = 0;
    StretchWalk walk;
    Json side; // the side lotteries' counts, null where none are played
};

// The part in `file`, or why it is none.
std::string readPart(const std::string& file, const PartFileLimits& limits, Part& part)
{
    PartFile read;
    if (const std::string why = readPartFile(file, limits, read); !why.empty())
        return file + ": " + why;
    try {
        const Json& j = read.head;
        if (whole<int>(j.at("lotto_sim_part")) != FormatVersion)
            return file + ": a part of another version of lotto-sim";
        part.file = file;
        part.run = j.at("run");
        part.index = whole<unsigned>(j.at("part").at(0));
        part.parts = whole<unsigned>(j.at("part").at(1));
        part.engine = j.at("engine").get<std::string>();
        part.threads = whole<unsigned>(j.at("threads"));
        part.seconds = j.at("seconds").get<double>();
        if (j.at("interrupted").get<bool>())
            return file + ": part " + std::to_string(part.index) + "/" + std::to_string(part.parts)
                   + " was interrupted before its end";
        const std::size_t tips = part.run.at("tips").size() + part.run.at("systems").size();
        StretchWalk& w = part.walk;
        w.begin = whole<std::uint64_t>(j.at("begin"));
        w.end = j.at("end").is_null() ? UINT64_MAX : whole<std::uint64_t>(j.at("end"));
        part.maxDraws = whole<std::uint64_t>(j.at("max_draws"));
        w.checkpoints.push_back({0, w.begin, std::vector<TipTally>(tips)});
        for (const StreamRecord& r : read.records)
            w.checkpoints.push_back(recordOf(r, tips));
        w.checkpoints.push_back(recordOf(read.walked.value(), tips));
        for (std::size_t i = 1; i < w.checkpoints.size(); ++i)
            if (w.checkpoints[i].draws < w.checkpoints[i - 1].draws)
                throw std::runtime_error("order");
        if (part.index < 1 || part.index > part.parts)
            throw std::runtime_error("index");
        part.side = j.value("side", Json());
    } catch (const std::exception&) {
        return file + ": not a part of a lotto-sim run (see lotto-sim --part)";
    }
    return {};
}

// The run's settings from a part's "run".
std::string settingsOf(const Json& run, std::vector<SimSetting>& settings)
{
    try {
        SimPlan plan;
        plan.seed = whole<std::uint32_t>(run.at("seed"));
        plan.draws = whole<std::uint64_t>(run.at("draws"));
        if (plan.draws > MostDraws)
            throw std::runtime_error("draws");
        plan.tips.clear();
        for (const Json& t : run.at("tips")) {
            TipNumbers& tip = plan.tips.emplace_back();
            if (t.size() != tip.size())
                throw std::runtime_error("tip");
            for (std::size_t i = 0; i < tip.size(); ++i)
                tip[i] = whole<std::int32_t>(t.at(i));
        }
        for (const Json& t : run.at("systems")) {
            SystemNumbers& system = plan.systems.emplace_back();
            for (const Json& n : t)
                system.push_back(whole<std::int32_t>(n));
        }
        plan.superZahl = whole<std::int32_t>(run.at("super"));
        if (run.contains("side_lotteries")) {
            plan.side.losnummer = whole<std::uint32_t>(run.at("losnummer"));
            for (const Json& name : run.at("side_lotteries")) {
                const std::optional<SideGame> game = sideGameNamed(name.get<std::string>());
                if (!game || std::count(plan.side.games.begin(), plan.side.games.end(), *game))
                    throw std::runtime_error("side lottery");
                plan.side.games.push_back(*game);
            }
            if (plan.side.losnummer >= LosnummerEnd || superZahlOf(plan.side.losnummer) != plan.superZahl
                || !plan.side.any())
                throw std::runtime_error("Losnummer");
        }
        std::vector<GivenPrize> given;
        for (const Json& g : run.at("given_prizes_cents"))
            given.push_back({whole<int>(g.at(0)), whole<Cents>(g.at(1))});
        // As the command line would have them.
        const auto within = [](auto v, auto low, auto high) { return v >= low && v <= high; };
        bool good = within(plan.tips.size() + plan.systems.size(), std::size_t(1), std::size_t(MaxTips))
                    && within(plan.superZahl, 0, 9) && run.at("rules").size() == run.at("stake_cents").size()
                    && !run.at("rules").empty();
        for (const TipNumbers& t : plan.tips)
            for (const std::int32_t n : t)
                good = good && within(n, 1, 49);
        for (const SystemNumbers& system : plan.systems) {
            good = good && within(system.size(), std::size_t(FewestSystemNumbers), std::size_t(MostSystemNumbers));
            for (const std::int32_t n : system)
                good = good && within(n, 1, 49) && std::count(system.begin(), system.end(), n) == 1;
        }
        std::vector<Rules> rules;
        std::vector<Cents> stakes;
        for (std::size_t i = 0; good && i < run.at("rules").size(); ++i) {
            const std::optional<Rules> named = rulesNamed(run.at("rules").at(i).get<std::string>());
            if (!named)
                throw std::runtime_error("rules");
            rules.push_back(*named);
            stakes.push_back(whole<Cents>(run.at("stake_cents").at(i)));
            good = good && within(stakes.back(), Cents(1), Cents(1000000));
            for (const GivenPrize& g : given)
                good =
                    good && within(g.klasse, 1, highestClass(*named)) && within(g.cents, Cents(0), Cents(100000000000));
        }
        if (!good)
            throw std::runtime_error("range");
        const auto fromSeed = [&run](const char* key) {
            const std::string from = run.at(key).get<std::string>();
            if (from != "seed" && from != "given")
                throw std::runtime_error("from");
            return from == "seed";
        };
        settings = settingsUnder(plan, rules, stakes, given, {});
        for (SimSetting& s : settings) {
            s.tipFromSeed = fromSeed("tip_from");
            s.superFromSeed = fromSeed("super_from");
            s.losnummerFromSeed = plan.side.any() && fromSeed("losnummer_from");
        }
    } catch (const std::exception&) {
        return "the parts' run is not one lotto-sim makes";
    }
    return {};
}

} // namespace

StreamJob partJob(const SimPlan& plan, unsigned part, unsigned parts)
{
    const unsigned i = part - 1;
    const std::uint64_t D = plan.draws;
    StreamJob job = streamJobOf(plan);
    job.begin = beginOfPart(D, i, parts);
    job.end = part == parts ? UINT64_MAX : beginOfPart(D, i + 1, parts);
    const double b = double(job.begin);
    // The first part begins at the stream's first draw; a later one at most
    // MeetWithin draws before it meets the stream.
    const std::uint64_t fewestBefore = clampedDraws(meanDrawsBefore(b) - marginBefore(b));
    const std::uint64_t mostBefore = i == 0 ? 0 : clampedDraws(meanDrawsBefore(b) + marginBefore(b));
    job.maxDraws = i == 0 ? D : std::min(UINT64_MAX - MeetWithin, D - std::min(D, fewestBefore)) + MeetWithin;
    // Where the run's last draw may fall in this part: a record every
    // CheckpointDraws draws from a little before it.
    const std::uint64_t tailFrom = D - std::min(D, mostBefore);
    const std::uint64_t firstTail = tailFrom / CheckpointDraws * CheckpointDraws;
    // The chart's samples where the whole run takes them: this part's draw n
    // is the run's n + B for some B from fewestBefore to mostBefore, so it
    // keeps the run's sample points less either; counted from its own first
    // draw, a later part kept ten samples a decade of its own, most of them
    // within a few draws of its start, and the merge of 64 parts of 10^10
    // draws read 116 records a part where it needs some 20.
    const std::uint64_t fewest = fewestBefore, most = mostBefore;
    job.nextRecordAfter = [firstTail, end = job.maxDraws, fewest, most](std::uint64_t n) {
        const std::uint64_t sample = std::min(nextSampleAfter(n + fewest) - fewest, nextSampleAfter(n + most) - most);
        const std::uint64_t tail =
            n < firstTail ? std::max<std::uint64_t>(firstTail, 1) : (n / CheckpointDraws + 1) * CheckpointDraws;
        const std::uint64_t next = std::min(sample, tail);
        return next < end ? next : UINT64_MAX;
    };
    // The side lotteries' draws are split by their index, which is known:
    // part I counts the I-th N-th of the run's draws, with a record at each
    // sample of the chart in it.
    job.side.begin = static_cast<std::uint64_t>(Wide(D) * i / parts);
    job.side.end = static_cast<std::uint64_t>(Wide(D) * (i + 1) / parts);
    job.side.followsStream = false;
    job.side.nextRecordAfter = [end = job.side.end](std::uint64_t n) {
        const std::uint64_t next = nextSampleAfter(n);
        return next < end ? next : UINT64_MAX;
    };
    return job;
}

Json partJson(const std::vector<SimSetting>& settings, const std::vector<GivenPrize>& given, unsigned part,
              unsigned parts, const StreamJob& job, const StreamRun& run)
{
    const SimSetting& s = settings.front();
    Json records = Json::array();
    for (const StreamRecord& r : run.records)
        records.push_back(recordJson(r));
    Json out = {{"lotto_sim_part", FormatVersion},
                {"part", {part, parts}},
                {"run", runOf(settings, given)},
                {"engine", s.engine},
                {"threads", s.plan.threads},
                {"seconds", run.seconds},
                {"interrupted", run.interrupted},
                {"begin", job.begin},
                {"end", job.end == UINT64_MAX ? Json(nullptr) : Json(job.end)},
                {"max_draws", job.maxDraws},
                {"walked", recordJson({run.draws, run.position, run.tallies})},
                {"records", records}};
    if (job.side.play.any())
        out["side"] = sidePartJson(job.side, run.side);
    return out;
}

MergedRun mergeParts(const std::vector<std::string>& files, const PartFileLimits& limits)
{
    MergedRun merged;
    std::map<unsigned, Part> byIndex;
    for (const std::string& file : files) {
        Part part;
        if (std::string why = readPart(file, limits, part); !why.empty())
            return {{}, {}, 0, why};
        if (!byIndex.empty()) {
            const Part& first = byIndex.begin()->second;
            if (part.run != first.run || part.parts != first.parts)
                return {{},
                        {},
                        0,
                        file + ": a part of another run than " + first.file + ": "
                            + runDifference(part.run, part.parts, first.run, first.parts)};
        }
        const std::string name = std::to_string(part.index) + "/" + std::to_string(part.parts);
        if (byIndex.count(part.index))
            return {{}, {}, 0, "part " + name + " is given twice: " + byIndex[part.index].file + " and " + file};
        byIndex.emplace(part.index, std::move(part));
    }
    const Part& first = byIndex.begin()->second;
    merged.parts = first.parts;
    for (unsigned i = 1; i <= merged.parts; ++i)
        if (!byIndex.count(i))
            return {{}, {}, 0, "part " + std::to_string(i) + "/" + std::to_string(merged.parts) + " is missing"};
    if (std::string why = settingsOf(first.run, merged.settings); !why.empty())
        return {{}, {}, 0, why};

    SimSetting& s = merged.settings.front();
    const StreamJob job = streamJobOf(s.plan);
    StreamJoin join(job);
    const std::atomic<bool> never{false};
    std::set<std::string> engines;
    s.plan.threads = 0;
    for (const auto& [index, part] : byIndex) {
        const std::string name = "part " + std::to_string(index) + "/" + std::to_string(merged.parts);
        const StreamJob own = partJob(s.plan, index, merged.parts);
        if (part.maxDraws != own.maxDraws)
            return {{}, {}, 0, part.file + ": " + name + ": its bound on draws is not that part's"};
        if (const std::string why = partProblem(own, part.walk, part.engine, part.threads, part.seconds); !why.empty())
            return {{}, {}, 0, part.file + ": " + name + ": " + why};
        join.add(part.walk, never, true);
        if (join.failed())
            return {{}, {}, 0, part.file + ": " + name + " does not join the parts before it"};
        engines.insert(part.engine);
        s.plan.threads += part.threads;
        merged.result.seconds = std::max(merged.result.seconds, part.seconds);
    }
    if (join.draws() != s.plan.draws)
        return {{},
                {},
                0,
                "the parts hold " + std::to_string(join.draws()) + " of the run's " + std::to_string(s.plan.draws)
                    + " draws"};
    for (const std::string& e : engines)
        s.engine += (s.engine.empty() ? "" : "+") + e;
    for (SimSetting& other : merged.settings) {
        other.engine = s.engine;
        other.plan.threads = s.plan.threads;
    }
    std::vector<SidePart> sides;
    for (const auto& [index, part] : byIndex) {
        if (!s.plan.side.any())
            break;
        const StreamJob own = partJob(s.plan, index, merged.parts);
        std::string why = part.side.is_null() ? "it holds no counts of the side lotteries" : std::string();
        try {
            if (why.empty())
                why = readSidePart(part.side, own.side, sides.emplace_back());
        } catch (const std::exception&) {
            why = "its side lotteries' counts are not those a part writes";
        }
        if (!why.empty())
            return {{},
                    {},
                    0,
                    part.file + ": part " + std::to_string(index) + "/" + std::to_string(merged.parts) + ": " + why};
    }
    SimResult& r = merged.result;
    r.draws = join.draws();
    r.tallies = join.tallies();
    for (const StreamRecord& record : join.records())
        if (record.draws < r.draws && (r.samples.empty() || record.draws > r.samples.back().draws))
            r.samples.push_back(sampleOf(record));
    r.samples.push_back(sampleOf({r.draws, join.position(), r.tallies}));
    if (s.plan.side.any()) {
        SideMerge side(s.plan.seed, s.plan.side, std::move(sides));
        for (SimSample& sample : r.samples)
            sample.side = side.at(sample.draws);
        r.side = r.samples.back().side;
    }
    r.endState = LottoRandom::jump(join.position())(job.seedState);
    return merged;
}
