#pragma once
#include "SimPlan.h"
#include "SimSetup.h"

#include <string>
#include <vector>

// What the chart of a run shows, worked out without any drawing: for every
// class its observed odds at each sample of the run, the band in which the
// observed odds of a run that long fall 95 times in 100, and the exact odds.
// The chart itself is drawn elsewhere, from this alone.

struct ChartPoint {
    double fields = 0; // draws times fields: the x of the point
    double odds = 0;   // observed, one in that many; 0 while the class has no hit
    double low = 0;    // the band; `high` is infinite where a run that
    double high = 0;   // long often has no hit of the class at all
};

struct ChartSeries {
    std::string label; // "1 6 right + Superzahl"
    double exactOdds = 0;
    std::vector<ChartPoint> points;
};

struct ChartData {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::string legendNote; // what the dashed lines and the bands are
    std::vector<ChartSeries> series;
};

ChartData chartData(const SimSetting& setting, const SimResult& result);

// The counts between which Binomial(n, p) falls with 95 % probability
// (2.5 % below and 2.5 % above).
void band95(double n, double p, double& lowCount, double& highCount);

// The money chart: the slip's net money (won less spent) over the years of
// the run, from the same samples, against the net a run that long has on
// average and the band in which the net of 95 runs in 100 falls.

struct MoneyPoint {
    double years = 0;
    double euros = 0; // this run's net
};

struct MoneyBandPoint {
    double years = 0;
    double expected = 0; // euros
    double low = 0;      // 2.5 % of runs end below it
    double high = 0;     // and 2.5 % above
};

struct MoneyChartData {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::string observedLabel, expectedLabel, bandLabel; // the legend
    std::vector<MoneyPoint> observed;                    // from 0 years, the last at the run's end
    std::vector<MoneyBandPoint> band;                    // evenly spaced over the run
};

MoneyChartData moneyChartData(const SimSetting& setting, const SimResult& result);

// The law of what one draw of the slip wins, in cents: each amount above 0
// with its probability (the rest of the draws win nothing).
struct WinLaw {
    std::vector<double> cents;
    std::vector<double> chance;
};
WinLaw winLaw(const SimSetting& setting);

// The amounts in cents between which what `draws` draws win falls in 95
// runs of 100 (2.5 % below `low`, 2.5 % above `high`): simulated on the law
// with a fixed seed, the frequent amounts taken together by the normal law
// and the rare large ones drawn win by win as the Poisson law has them, so
// that a jackpot that a run that long seldom sees widens the band only as
// often as it comes.
void wonBand95(const WinLaw& law, std::uint64_t draws, double& low, double& high);
