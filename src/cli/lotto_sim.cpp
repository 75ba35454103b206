// lotto-sim: the window program's draw engine on the command line, as fast
// as the machine allows, with the money and the years of the play.
#include "EnginePath.h"
#include "SimChartData.h"
#include "SimJson.h"
#include "SimLanguage.h"
#include "SimOptions.h"
#include "SimPart.h"
#include "SimProgress.h"
#include "SimReport.h"
#include "SimRules.h"
#include "SimRun.h"
#include "SimSetup.h"
#include "SimSlip.h"
#if LOTTO_SIM_CHART
#include "SimChart.h"
#endif

#include <atomic>
#include <csignal>
#include <cstdio>
#include <exception>

namespace {

// Set by Ctrl-C; every stream of the run looks at it.
std::atomic<bool> halt{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler stores into it");

extern "C" void onInterrupt(int)
{
    halt.store(true);
    std::signal(SIGINT, SIG_DFL); // a second Ctrl-C ends the program at once
}

int refuse(const std::string& why)
{
    std::fprintf(stderr, "lotto-sim: %s (see lotto-sim --help)\n", oneLine(why).c_str());
    return 2;
}

// How many draws the class awaited takes on average with these many fields.
double expectedDraws(const SimPlan& plan)
{
    if (!plan.until)
        return 0;
    return double(Combinations) / double(combinationsOfClass(plan.rules, plan.until)) / double(fieldsOf(plan));
}

// Prints the run's report under each rule set and writes its charts; 1 when
// a chart could not be written.
int report(const SimOptions& options, const std::vector<SimSetting>& settings, const SimResult& result)
{
    std::string chartProblem;
#if LOTTO_SIM_CHART
    if (!options.plot.empty())
        chartProblem = writeChart(chartData(settings.front(), result), options.plot);
    if (!options.moneyPlot.empty() && chartProblem.empty())
        chartProblem = writeMoneyChart(moneyChartData(settings.front(), result), options.moneyPlot);
#endif
    std::string report;
    if (options.json && settings.size() == 1) {
        report = simJson(settings.front(), result);
    } else if (options.json) {
        Json all = Json::array();
        for (const SimSetting& setting : settings)
            all.push_back(simJsonObject(setting, result));
        report = all.dump() + "\n";
    } else {
        // As wide as the terminal the report goes to; 80 columns into a file or a pipe.
        const std::size_t columns = terminalColumns(1);
        const std::size_t width = columns ? columns : 80;
        for (const SimSetting& setting : settings) {
            if (!report.empty())
                report += "\n";
            report += simText(setting, result, width);
        }
        if (settings.size() > 1)
            report.append("\n").append(ruleSetsText(settings, result, width));
    }
    std::fputs(report.c_str(), stdout);
    std::fflush(stdout);
    if (!chartProblem.empty())
        std::fprintf(stderr, "lotto-sim: %s\n", oneLine(chartProblem).c_str());
    return chartProblem.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    setUpLanguage();
    const SimParse parsed = parseSimArgs({argv + 1, argv + argc});
    if (!parsed.error.empty())
        return refuse(parsed.error);
    const SimOptions& options = parsed.options;
    if (options.help || options.version) {
        std::fputs((options.help ? simUsage() : simVersion()).c_str(), stdout);
        return 0;
    }
#if !LOTTO_SIM_CHART
    // Built without Qt (LOTTO_SIM_ONLY): no chart to draw.
    if (!options.plot.empty() || !options.moneyPlot.empty()) {
        std::fprintf(stderr, "lotto-sim: %s: this lotto-sim was built without the charts\n",
                     options.plot.empty() ? "--plot-money" : "--plot");
        return 2;
    }
#endif
    const EnginePathChoice engine = enginePathFromEnvironment();
    if (!engine.error.empty())
        return refuse(engine.error);
    for (const auto& [file, option] : {std::pair{options.plot, "--plot"}, std::pair{options.moneyPlot, "--plot-money"}})
        if (!file.empty())
            if (const std::string problem = plotFileProblem(file, option); !problem.empty())
                return refuse(problem);

    if (options.merge) {
        const MergedRun merged = mergeParts(options.files);
        if (!merged.error.empty()) {
            std::fprintf(stderr, "lotto-sim: %s\n", oneLine(merged.error).c_str());
            return 2;
        }
        if ((!options.plot.empty() || !options.moneyPlot.empty()) && merged.settings.size() > 1)
            return refuse("--plot and --plot-money do not go with several rule sets: a chart shows one");
        return report(options, merged.settings, merged.result);
    }

    const std::vector<SimSetting> settings =
        settingsOf(options, {clockSeconds(), usableCores()}, enginePathName(engine.path));
    const SimPlan& plan = settings.front().plan;

    std::signal(SIGINT, onInterrupt);
    try {
        if (options.part) {
            const auto [part, parts] = *options.part;
            const StreamJob job = partJob(plan, part, parts);
            StreamRun run;
            {
                ProgressLine progress(plan.draws / parts, 0, settings.front().inYears);
                run = runStream(job, plan.threads, plan.stretchValues, halt, std::ref(progress));
            }
            std::puts(partJson(settings, options.prizes, part, parts, job, run).dump().c_str());
            std::fflush(stdout);
            return run.interrupted ? 130 : 0;
        }
        SimResult result;
        {
            ProgressLine progress(options.draws || options.years ? plan.draws : 0, expectedDraws(plan),
                                  settings.front().inYears);
            result = runSimulation(plan, halt, std::ref(progress));
        }
        const int status = report(options, settings, result);
        return result.interrupted ? 130 : status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lotto-sim: %s\n", e.what());
        return 1;
    }
}
