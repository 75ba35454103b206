#include "SimChartData.h"

#include "SideChart.h"
#include "SimFormat.h"
#include "SimLanguage.h"
#include "SimOdds.h"
#include "SimRules.h"
#include "SimSlip.h"

#include <algorithm>
#include <map>
#include <random>
#include <utility>

#include <cmath>
#include <limits>

void band95(double n, double p, double& lowCount, double& highCount)
{
    const double mean = n * p;
    if (mean > 200) { // the normal law is close enough here
        const double sd = std::sqrt(mean * (1 - p));
        lowCount = std::max(0.0, std::ceil(mean - 1.96 * sd));
        highCount = std::floor(mean + 1.96 * sd);
        return;
    }
    // p is below 2 %: the count follows Poisson's law with that mean.
    double pmf = std::exp(-mean), cdf = pmf;
    double k = 0;
    lowCount = -1;
    while (cdf < 0.975) {
        if (lowCount < 0 && cdf >= 0.025)
            lowCount = k;
        k += 1;
        pmf *= mean / k;
        cdf += pmf;
    }
    if (lowCount < 0)
        lowCount = k;
    highCount = k;
}

ChartData chartData(const SimSetting& s, const SimResult& r)
{
    const Rules rules = s.plan.rules;
    const double fields = double(fieldsOf(s.plan));
    ChartData chart;
    chart.title = fill(tr("Observed against exact odds, %1 rules, seed %2, %3 draws"),
                       {tr(rulesName(rules)), std::to_string(s.plan.seed), groupedNumber(r.draws)});
    if (fields > 1)
        chart.title += fill(tr(" of %1 fields"), {groupedNumber(fieldsOf(s.plan))});
    chart.xLabel = fields > 1 ? tr("draws times fields") : tr("draws");
    chart.yLabel = tr("odds, one hit in");
    chart.legendNote = tr("dashed: the exact odds; shaded: where 95 of 100 runs that long fall");
    std::vector<ClassTally> totals;
    for (const SimSample& sample : r.samples)
        totals.push_back(totalWins(s.plan, sample.tallies));
    for (int k = 1; k <= highestClass(rules); ++k) {
        ChartSeries series;
        series.label = std::to_string(k) + " " + tr(className(rules, k));
        const double p = double(combinationsOfClass(rules, k)) / double(Combinations);
        series.exactOdds = 1 / p;
        for (std::size_t j = 0; j < r.samples.size(); ++j) {
            const SimSample& sample = r.samples[j];
            ChartPoint point;
            point.fields = double(sample.draws) * fields;
            if (point.fields <= 0)
                continue;
            const double count = double(totals[j].perClass[k]);
            point.odds = count > 0 ? point.fields / count : 0;
            double lowCount, highCount;
            band95(point.fields, p, lowCount, highCount);
            point.low = highCount > 0 ? point.fields / highCount : std::numeric_limits<double>::infinity();
            point.high = lowCount > 0 ? point.fields / lowCount : std::numeric_limits<double>::infinity();
            series.points.push_back(point);
        }
        chart.series.push_back(std::move(series));
    }
    return chart;
}

WinLaw winLaw(const SimSetting& s)
{
    const SlipOdds odds = slipOdds(s.plan);
    std::map<Wide, std::uint64_t, std::greater<>> draws; // by amount, the largest first
    for (const SlipOutcome& o : odds.outcomes) {
        Wide cents = 0;
        for (int k = 1; k <= highestClass(s.plan.rules); ++k)
            if (s.prizes[std::size_t(k)].kind != Prize::Kind::Unknown)
                cents += Wide(o.fields[std::size_t(k)]) * s.prizes[std::size_t(k)].cents;
        if (cents > 0)
            draws[cents] += o.draws;
    }
    WinLaw law;
    for (const auto& [cents, n] : draws) {
        law.cents.push_back(double(cents));
        law.chance.push_back(double(n) / double(odds.allDraws));
    }
    return law;
}

namespace {

// The simulated runs' random numbers, the same for every length: for each
// run a normal deviate, a uniform one for its count of large wins and one
// for each of those wins, so that the band is smooth in the length.
//
// They are made here from the generator's bits rather than by the C++
// library's distributions, whose ways are each library's own (libstdc++ and
// libc++ give other normal deviates from the same generator): so the band is
// the same wherever lotto-sim is built, the web page's module included.
constexpr int BandRuns = 3000, MostWins = 64;
class BandRandom {
public:
    std::vector<double> normal, count, pick;
    BandRandom()
    {
        for (int r = 0; r < BandRuns; ++r) {
            normal.push_back(nextNormal());
            count.push_back(uniform());
            for (int w = 0; w < MostWins; ++w)
                pick.push_back(uniform());
        }
    }

private:
    std::mt19937_64 random_{20260101};
    double spare_ = 0;
    bool hasSpare_ = false;

    // In [0, 1): the top 53 bits of a value, exactly a double's fraction.
    double uniform() { return static_cast<double>(random_() >> 11) * 0x1p-53; }

    // Marsaglia's polar method, two deviates from each point taken in the
    // unit circle: arithmetic, a square root and a logarithm, which every
    // IEEE machine and C library give alike or within a rounding.
    double nextNormal()
    {
        if (std::exchange(hasSpare_, false))
            return spare_;
        double u = 0, v = 0, s = 0;
        do {
            u = 2 * uniform() - 1;
            v = 2 * uniform() - 1;
            s = u * u + v * v;
        } while (s >= 1 || s == 0);
        const double f = std::sqrt(-2 * std::log(s) / s);
        spare_ = v * f;
        hasSpare_ = true;
        return u * f;
    }
};

} // namespace

void wonBand95(const WinLaw& law, std::uint64_t draws, double& low, double& high)
{
    static const BandRandom random;
    constexpr double Frequent = 30;  // expected wins of an amount from which the normal law serves
    constexpr double MostEvents = 8; // expected large wins a run draws one by one
    const double n = double(draws);
    // The frequent amounts together by the normal law, with the spread of
    // their multinomial counts; of the rare ones the largest one win at a
    // time, so many that a run expects MostEvents of them (the law lists the
    // largest first), and the smaller rest by the normal law too.
    double mean = 0, square = 0, rest = 0, restSpread = 0, pooled = 0;
    std::vector<double> pooledCents, pooledUpTo;
    for (std::size_t j = 0; j < law.cents.size(); ++j) {
        const double c = law.cents[j], p = law.chance[j];
        if (n * p >= Frequent) {
            mean += c * p;
            square += c * c * p;
        } else if ((pooled + p) * n <= MostEvents || pooledCents.empty()) {
            pooled += p;
            pooledCents.push_back(c);
            pooledUpTo.push_back(pooled);
        } else {
            rest += c * p;
            restSpread += c * c * p;
        }
    }
    const double spread = std::sqrt(std::max(0.0, n * (square - mean * mean) + n * restSpread));
    mean = n * (mean + rest);
    const double expected = n * pooled, none = std::exp(-expected);
    std::vector<double> won(BandRuns);
    for (int r = 0; r < BandRuns; ++r) {
        double w = mean + spread * random.normal[std::size_t(r)];
        // The count of large wins by inversion of Poisson's law.
        double chance = none, upTo = none;
        int wins = 0;
        while (random.count[std::size_t(r)] > upTo && wins < MostWins) {
            ++wins;
            chance *= expected / wins;
            upTo += chance;
        }
        for (int i = 0; i < wins; ++i) {
            const double u = random.pick[std::size_t(r * MostWins + i)] * pooled;
            const auto at = std::lower_bound(pooledUpTo.begin(), pooledUpTo.end(), u) - pooledUpTo.begin();
            w += pooledCents[std::size_t(std::min<std::ptrdiff_t>(at, std::ptrdiff_t(pooledCents.size()) - 1))];
        }
        won[std::size_t(r)] = std::max(w, 0.0);
    }
    const auto at = [&](std::size_t rank) {
        std::nth_element(won.begin(), won.begin() + std::ptrdiff_t(rank), won.end());
        return won[rank];
    };
    low = at(std::size_t(BandRuns * 0.025));
    high = at(std::size_t(BandRuns * 0.975) - 1);
}

MoneyChartData moneyChartData(const SimSetting& s, const SimResult& r)
{
    const std::uint64_t fields = fieldsOf(s.plan);
    MoneyChartData chart;
    chart.title = fill(tr("Net money of the slip over %1 years, %2 rules, seed %3"),
                       {yearsText(Wide(r.draws)), tr(rulesName(s.plan.rules)), std::to_string(s.plan.seed)});
    chart.xLabel = tr("years of two draws a week");
    chart.yLabel = tr("net money: won less spent");
    chart.observedLabel = tr("this run");
    chart.expectedLabel = tr("expected");
    chart.bandLabel = tr("where 95 of 100 runs are");
    const auto years = [](std::uint64_t draws) { return double(draws) / double(DrawsPerYear); };
    chart.observed.push_back({0, 0});
    for (const SimSample& sample : r.samples) {
        if (sample.draws == 0)
            continue;
        const Money m = moneyOf(s.prizes, s.stake, sample.draws, fields, totalWins(s.plan, sample.tallies).perClass);
        const Wide side = sideNetCents(s.plan.side, sample.side); // the whole slip's
        chart.observed.push_back({years(sample.draws), double(m.won - m.spent + side) / 100});
    }
    const Expectation e = expectedReturn(s.plan.rules, s.prizes, s.stake);
    const double perDraw = double(fields) * double(s.stake) / 100; // euros staked a draw
    const double back = double(e.numerator) / double(e.denominator);
    const WinLaw law = withSideLotteries(winLaw(s), s.plan.side);
    Cents sideStakes = 0;
    for (const SideGame game : s.plan.side.games)
        sideStakes += sideRules(game).stake;
    constexpr int Steps = 60;
    for (int i = 0; i <= Steps; ++i) {
        const std::uint64_t n = r.draws / Steps * std::uint64_t(i) + r.draws % Steps * std::uint64_t(i) / Steps;
        double low = 0, high = 0;
        wonBand95(law, n, low, high);
        const double spent = double(n) * (perDraw + double(sideStakes) / 100);
        const double expected = double(n) * (perDraw * (back - 1) + sideExpectedNetCents(s.plan.side) / 100);
        chart.band.push_back({years(n), expected, low / 100 - spent, high / 100 - spent});
    }
    return chart;
}
