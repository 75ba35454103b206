#include "SimChartData.h"

#include "SimFormat.h"
#include "SimLanguage.h"
#include "SimRules.h"
#include "SimSlip.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
                       {rulesName(rules), std::to_string(s.plan.seed), groupedNumber(r.draws)});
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

std::string plotFileProblem(const std::string& path)
{
    const std::filesystem::path file(path);
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".svg" && extension != ".png")
        return "--plot: \"" + path + "\" does not end in .svg or .png";
    std::error_code error;
    const bool existed = std::filesystem::exists(file, error);
    if (std::filesystem::is_directory(file, error))
        return "--plot: \"" + path + "\" is a folder";
    // Opened for appending, a file that is there keeps what it holds.
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f)
        return "--plot: cannot write \"" + path + "\": " + std::strerror(errno);
    std::fclose(f);
    if (!existed)
        std::filesystem::remove(file, error);
    return {};
}
