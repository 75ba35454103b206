// The page's engine, as its Web Workers call it. Every worker holds one
// module. A walker walks stretches of the stream; the joiner joins their
// walks in stream order into the one stream, as lotto-sim's threads do
// (SimWalk.h), and makes what the page shows: pictures of the stream at
// draws it chose, each with its last draw, the counts and the money.
// What the page says in words is lotto-sim's: its verdict, its years, its
// money chart, in German from lotto-sim's own catalogue (GermanPo, the text
// of its .po file, built in).
//
// Across the boundary: settings and pictures as JSON (64-bit counts as
// decimal text, which JavaScript's numbers cannot hold exactly); a walk as
// a flat array of 64-bit words (walkWords), copied between workers whole.
#include "DrawStream.h"
#include "EnginePath.h"
#include "LottoEngine.h"
#include "SimCatalogue.h"
#include "SimChartData.h"
#include "SimFormat.h"
#include "SimLanguage.h"
#include "SimMoney.h"
#include "SimOdds.h"
#include "SimReport.h"
#include "SimRules.h"
#include "SimRun.h"
#include "SimSetup.h"
#include "SimSlip.h"
#include "SimVerdict.h"
#include "SimWalk.h"
#include "TipZiehen.h"

#include <nlohmann/json.hpp>

#include <emscripten/emscripten.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

extern const char GermanPo[]; // GermanPo.cpp, made from src/sim/po/de.po

namespace {

// The money of the page under each rule set, in the order of their rows
// (the page's list), from one stream that counts what all of them need.
constexpr int RuleSets = int(std::size(ruleSetRows));

const std::atomic<bool> never{false};

// A state of the stream with its last draw: what the page shows.
struct Picture {
    StreamRecord at; // from the stream's first draw
    StreamDraw draw; // the draw that `at` ends with; meaningful when at.draws > 0
};

struct PageEngine {
    std::vector<SimSetting> settings; // one per rule set, in the order of their rows
    std::vector<SlipOdds> odds;       // of each setting, for its verdict
    NumberStyle style;

    // The joiner's: the stream from `from` on, joined from its stretches'
    // walks; a new one for every Start, so that Stop leaves the stream at
    // the picture last shown and Start goes on from there.
    StreamJob job;
    StreamRecord from;
    std::optional<StreamJoin> join;
    Picture shown;
    std::vector<Picture> made; // since the page last took them

    std::vector<std::uint64_t> words; // a walk, in or out
    std::string text;                 // the last answer handed out
};
PageEngine page;

const char* answer(const Json& json)
{
    page.text = json.dump();
    return page.text.c_str();
}

std::uint64_t wholeNumber(const char* text)
{
    return std::strtoull(text, nullptr, 10);
}

std::string decimal(std::uint64_t n)
{
    return std::to_string(n);
}

std::string decimalWide(Wide n)
{
    return groupedNumber(n, plainStyle());
}

// The same stream that lotto-sim draws for this seed and tip; the walks
// keep no records of their own (the join keeps the pictures').
StreamJob streamOf(const SimPlan& plan)
{
    StreamJob job = streamJobOf(plan);
    job.nextRecordAfter = nullptr;
    return job;
}

std::vector<TipTally> sum(std::vector<TipTally> a, const std::vector<TipTally>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        a[i] += b[i];
    return a;
}

// The state one draw after `state` (the state of the stream at one of its
// draws), and that draw.
Picture oneDrawAfter(const StreamRecord& state)
{
    Picture p{state, {}};
    LottoRandom random{LottoRandom::jump(state.position)(page.job.seedState)};
    StreamRequest one = page.job.request(1, UINT64_MAX);
    one.stopClasses = 0;
    const StreamResult r = drawStream(EnginePath::Portable, random, one, p.at.tallies.data(), never);
    p.at.draws += r.draws;
    p.at.position += r.values;
    p.draw = r.last;
    return p;
}

StreamRecord fromStart(const StreamRecord& r)
{
    return {page.from.draws + r.draws, r.position, sum(r.tallies, page.from.tallies)};
}

// Takes the join's records, each one draw before a picture.
void makePictures()
{
    for (const StreamRecord& r : page.join->takeRecords())
        page.made.push_back(page.shown = oneDrawAfter(fromStart(r)));
}

// The years of `draws` draws as a number, as lotto-sim's charts have them.
double yearsOf(std::uint64_t draws)
{
    return double(Wide(draws) * YearNumerator) / double(YearDenominator);
}

SimResult resultOf(const Picture& p)
{
    SimResult r;
    r.draws = p.at.draws;
    r.tallies = p.at.tallies;
    return r;
}

// The page's rule set `rules` (0 classic, 1 2013, 2 current) as an index
// of its settings.
std::size_t ruleSet(int rules)
{
    return std::size_t(std::clamp(rules, 0, RuleSets - 1));
}

Json moneyJson(const SimSetting& s, const std::vector<TipTally>& tallies, std::uint64_t draws)
{
    const ClassTally wins = totalWins(s.plan, tallies);
    const Money m = moneyOf(s.prizes, s.stake, draws, fieldsOf(s.plan), wins.perClass);
    Json j;
    j["spent"] = euroAmount(m.spent, page.style);
    j["won"] = euroAmount(m.won, page.style);
    j["net"] = euroAmount(m.won - m.spent, page.style);
    j["netCents"] = decimalWide(m.won - m.spent);
    j["returnPerEuro"] = m.spent > 0 ? decimalNumber(m.won, m.spent, 4, page.style) : "";
    return j;
}

Json pictureJson(const Picture& p)
{
    const SimSetting& window = page.settings[std::size_t(WindowRules)];
    const ClassTally perClass = totalWins(window.plan, p.at.tallies);
    const auto counters = windowCounters(WindowRules, perClass.perClass);
    Json j;
    j["draws"] = decimal(p.at.draws);
    Json c = Json::array();
    for (int k = 1; k <= highestClass(WindowRules); ++k)
        c.push_back(decimal(counters[std::size_t(k)]));
    j["counters"] = c;
    if (p.at.draws > 0) {
        Json numbers = Json::array();
        for (int n = 1; n <= 49; ++n)
            if (p.draw.numbers >> (n - 1) & 1u)
                numbers.push_back(n);
        j["numbers"] = numbers;
        j["zusatz"] = p.draw.zusatzZahl;
        j["super"] = p.draw.superZahl;
    }
    Json money = Json::array();
    for (const SimSetting& s : page.settings)
        money.push_back(moneyJson(s, p.at.tallies, p.at.draws));
    j["money"] = money;
    j["years"] = yearsText(Wide(p.at.draws));
    j["chartYears"] = yearsOf(p.at.draws);
    return j;
}

} // namespace

extern "C" {

// Settings: {"seed": S, "tip": [six numbers], "super": Z, "language": "de"|"en"}.
// Answers with what does not change while the page runs: the exact odds of
// the window's eight rows, each rule set's name, stake and long-run return,
// and the engine's path.
EMSCRIPTEN_KEEPALIVE const char* lw_setup(const char* settings)
{
    const Json in = Json::parse(settings);
    SimPlan plan;
    plan.seed = in.at("seed").get<std::uint32_t>();
    plan.tips = {in.at("tip").get<TipNumbers>()};
    plan.superZahl = in.at("super").get<std::int32_t>();
    plan.draws = UINT64_MAX;
    plan.threads = 1;
    std::vector<Rules> everyRuleSet;
    std::vector<Cents> stakes;
    for (const RuleSetRow& row : ruleSetRows) {
        everyRuleSet.push_back(row.rules);
        stakes.push_back(row.stake);
    }
    page.join.reset(); // it holds the job
    page.settings = settingsUnder(plan, everyRuleSet, stakes, {}, "portable");
    const bool german = in.value("language", "en") == "de";
    page.style = german ? NumberStyle{".", ","} : NumberStyle{",", "."};
    reportStyle() = page.style;
    useCatalogue(german ? catalogueOf(GermanPo) : Catalogue{});
    page.odds.clear();
    for (const SimSetting& s : page.settings)
        page.odds.push_back(slipOdds(s.plan));
    page.job = streamOf(page.settings.front().plan);
    page.from = {0, 0, std::vector<TipTally>(page.job.tips.size())};
    page.shown = {page.from, {}};
    page.made.clear();

    Json out;
    Json odds = Json::array();
    for (int k = 1; k <= highestClass(WindowRules); ++k)
        odds.push_back(exactOdds(WindowRules, k));
    out["exactOdds"] = odds;
    Json rules = Json::array();
    for (const SimSetting& s : page.settings) {
        const Expectation e = expectedReturn(s.plan.rules, s.prizes, s.stake);
        rules.push_back({{"name", rulesName(s.plan.rules)},
                         {"stake", euroAmount(s.stake, page.style)},
                         {"longRun", decimalNumber(e.numerator, e.denominator, 4, page.style)}});
    }
    out["rules"] = rules;
    out["engine"] = enginePathName(activeEnginePath()); // what the walkers of this module draw with
    return answer(out);
}

// A walker's work: "BEGIN END MOST", the values [BEGIN, END) walked as if a
// draw began at BEGIN, at most MOST draws. The walk is left in the words
// (lw_words); answers with their number.
EMSCRIPTEN_KEEPALIVE std::uint32_t lw_walk(const char* request)
{
    char* rest = nullptr;
    const std::uint64_t begin = std::strtoull(request, &rest, 10);
    const std::uint64_t end = std::strtoull(rest, &rest, 10);
    const std::uint64_t most = std::strtoull(rest, &rest, 10);
    const StretchWalk walk = walkStretch(page.job, begin, end, most, never);
    const std::size_t tips = page.job.tips.size();
    page.words = {walk.begin, walk.end, walk.stopped, walk.halted, walk.checkpoints.size()};
    for (const StreamRecord& c : walk.checkpoints) {
        page.words.push_back(c.draws);
        page.words.push_back(c.position);
        for (std::size_t t = 0; t < tips; ++t)
            page.words.insert(page.words.end(), std::begin(c.tallies[t].perState), std::end(c.tallies[t].perState));
    }
    return static_cast<std::uint32_t>(page.words.size());
}

// Room for n words, where a walk is read from or written to.
EMSCRIPTEN_KEEPALIVE std::uint64_t* lw_words(std::uint32_t n)
{
    if (page.words.size() < n)
        page.words.resize(n);
    return page.words.data();
}

// The joiner: begins joining the stream where the page stands, for at most
// MOST draws of the whole run in all ("" or 0: no end). Answers with the
// position of its first value (where stretch 0 begins) and the draws it
// may make, as the walks' MOST.
EMSCRIPTEN_KEEPALIVE const char* lw_join_begin(const char* most)
{
    const std::uint64_t total = wholeNumber(most);
    page.join.reset();
    page.job.begin = page.from.position;
    page.job.maxDraws = total == 0 ? UINT64_MAX : total - std::min(total, page.from.draws);
    // A record one draw before each picture of the chart's samples, about
    // ten a decade as lotto-sim's chart has them, and one before the last
    // draw. The other pictures are taken where a joined walk ends
    // (lw_join_add), which costs no draws: a record between a walk's
    // checkpoints would be drawn again from the one before it.
    page.job.nextRecordAfter = [](std::uint64_t n) -> std::uint64_t {
        const std::uint64_t last = page.job.maxDraws - 1;
        if (page.job.maxDraws == 0 || n >= last)
            return UINT64_MAX;
        return std::min(last, nextSampleAfter(page.from.draws + n + 1) - 1 - page.from.draws);
    };
    page.join.emplace(page.job);
    page.made.clear();
    const std::uint64_t walkMost =
        page.job.maxDraws > UINT64_MAX - MeetWithin ? UINT64_MAX : page.job.maxDraws + MeetWithin;
    return answer({{"begin", decimal(page.job.begin)}, {"most", decimal(walkMost)}, {"ended", page.join->ended()}});
}

// Joins the walk in the words, which must be the next stretch's, and with
// `picture` takes a picture where it ends (the joiner asks some 30 ms
// apart). Answers 1 when the stream has ended (its draws made), else 0.
EMSCRIPTEN_KEEPALIVE int lw_join_add(int picture)
{
    const std::size_t tips = page.job.tips.size();
    StretchWalk walk;
    const std::uint64_t* w = page.words.data();
    walk.begin = w[0];
    walk.end = w[1];
    walk.stopped = w[2] != 0;
    walk.halted = w[3] != 0;
    const std::uint64_t count = w[4];
    w += 5;
    for (std::uint64_t i = 0; i < count; ++i) {
        StreamRecord& c = walk.checkpoints.emplace_back();
        c.draws = *w++;
        c.position = *w++;
        c.tallies.resize(tips);
        for (std::size_t t = 0; t < tips; ++t)
            for (int s = 0; s < StateSlots; ++s)
                c.tallies[t].perState[s] = *w++;
    }
    page.join->add(walk, never);
    makePictures();
    if (!page.join->ended()) {
        const StreamRecord end = fromStart({page.join->draws(), page.join->position(), page.join->tallies()});
        if (picture && page.shown.at.draws <= end.draws)
            page.made.push_back(page.shown = oneDrawAfter(end));
        return 0;
    }
    // The last picture is the end of the run: a run of one draw has no
    // record before it.
    if (page.shown.at.draws < page.from.draws + page.join->draws())
        page.made.push_back(page.shown = oneDrawAfter(page.from));
    return 1;
}

// The pictures made since the last call, oldest first.
EMSCRIPTEN_KEEPALIVE const char* lw_pictures()
{
    Json pictures = Json::array();
    for (const Picture& p : page.made)
        pictures.push_back(pictureJson(p));
    page.made.clear();
    return answer(pictures);
}

// Stop: the stream stands at the picture shown last, whatever was joined
// after it; answers with that picture.
EMSCRIPTEN_KEEPALIVE const char* lw_stop()
{
    page.join.reset();
    page.made.clear();
    page.from = page.shown.at;
    return answer(pictureJson(page.shown));
}

// lotto-sim's verdict in plain words on the picture shown last, under
// rule set `rules` (the position of its row, as lw_setup lists them): a
// list of paragraphs.
EMSCRIPTEN_KEEPALIVE const char* lw_verdict(int rules)
{
    const std::size_t r = ruleSet(rules);
    return answer(simVerdict(page.settings[r], resultOf(page.shown), page.odds[r]));
}

// lotto-sim's money chart of a run of DRAWS draws (decimal text) under rule
// set `rules`, as --plot-money draws it but for the run's own line: its
// legend's words and its band and expected line, {labels: {observed,
// expected, band}, points: [{years, expected, low, high}]} in euros. Some
// milliseconds of work: a walker makes it.
EMSCRIPTEN_KEEPALIVE const char* lw_money_band(int rules, const char* draws)
{
    SimResult r;
    r.draws = wholeNumber(draws);
    const MoneyChartData chart = moneyChartData(page.settings[ruleSet(rules)], r);
    Json points = Json::array();
    for (const MoneyBandPoint& b : chart.band)
        points.push_back({{"years", b.years}, {"expected", b.expected}, {"low", b.low}, {"high", b.high}});
    return answer(
        {{"labels", {{"observed", chart.observedLabel}, {"expected", chart.expectedLabel}, {"band", chart.bandLabel}}},
         {"points", points}});
}

// The window's Auto Tip, from the clock's second: "n1 ... n6 super".
EMSCRIPTEN_KEEPALIVE const char* lw_auto_tip()
{
    std::int32_t tip[10] = {};
    TipZiehen(tip);
    Json j = Json::array();
    for (int k = 1; k <= 7; ++k)
        j.push_back(tip[k]);
    return answer(j);
}

} // extern "C"
