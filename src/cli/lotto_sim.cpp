// lotto-sim: the window program's draw engine on the command line, as fast
// as the machine allows, with the money and the years of the play.
#include "EnginePath.h"
#include "Interrupt.h"
#include "SideLottery.h"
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
#include "StandardOutput.h"
#if LOTTO_SIM_CHART
#include "SimChart.h"
#endif

#include <atomic>
#include <cstdio>
#include <exception>
#include <new>
#include <tuple>

namespace {

// Set by Ctrl-C; every stream of the run looks at it.
std::atomic<bool> halt{false};

#if !LOTTO_SIM_CHART
struct ChartFile {}; // no chart to write
#endif

// The charts' files, opened when the run starts.
struct Charts {
    ChartFile odds, money;
};

int refuse(const std::string& why)
{
    std::fprintf(stderr, "lotto-sim: %s (see lotto-sim --help)\n", oneLine(why).c_str());
    return 2;
}

// How many draws the class awaited takes on average with these many fields.
double expectedDraws(const SimPlan& plan)
{
    if (plan.untilSide) {
        const SideOdds odds = sideOdds(plan.untilSide->game, plan.untilSide->klasse);
        return double(odds.denominator) / double(odds.numerator);
    }
    if (!plan.until)
        return 0;
    return double(Combinations) / double(combinationsOfClass(plan.rules, plan.until)) / double(fieldsOf(plan));
}

// Prints `text` on standard output, whole; 0, or 1 when it could not.
int print(const std::string& text, const char* what)
{
    if (const std::string why = writeStandardOutput(text); !why.empty()) {
        std::fprintf(stderr, "lotto-sim: %s to standard output: %s\n", what, why.c_str());
        return 1;
    }
    return 0;
}

// Prints the run's report under each rule set, then writes its charts; 1
// when the report or a chart could not be written (`lost`: the report).
int report(const SimOptions& options, const std::vector<SimSetting>& settings, const SimResult& result,
           [[maybe_unused]] Charts& charts, bool& lost)
{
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
    // The report first: the charts, drawn and written after it, may take a
    // while, and a second Ctrl-C then ends the program at once.
    lost = print(report, "cannot write the report") != 0;
    std::string chartProblem;
#if LOTTO_SIM_CHART
    if (!options.plot.empty())
        chartProblem = writeChart(chartData(settings.front(), result), charts.odds, options.plot);
    if (!options.moneyPlot.empty() && chartProblem.empty())
        chartProblem = writeMoneyChart(moneyChartData(settings.front(), result), charts.money, options.moneyPlot);
#endif
    if (!chartProblem.empty())
        std::fprintf(stderr, "lotto-sim: %s\n", oneLine(chartProblem).c_str());
    return lost || !chartProblem.empty() ? 1 : 0;
}

int run(int argc, char** argv, const std::string& outputProblem)
{
    setUpLanguage();
    const SimParse parsed = parseSimArgs({argv + 1, argv + argc});
    if (!parsed.error.empty())
        return refuse(parsed.error);
    const SimOptions& options = parsed.options;
    // Before any draw: hours later there would be nowhere to put the report.
    if (!outputProblem.empty()) {
        std::fprintf(stderr, "lotto-sim: %s: nowhere to write\n", outputProblem.c_str());
        return 1;
    }
    if (options.help)
        return print(simUsage(), "cannot write the usage");
    if (options.version)
        return print(simVersion(), "cannot write the version");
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
    Charts charts;
#if LOTTO_SIM_CHART
    for (const auto& [file, option, chart] : {std::tuple{&options.plot, "--plot", &charts.odds},
                                              std::tuple{&options.moneyPlot, "--plot-money", &charts.money}})
        if (!file->empty())
            if (const std::string problem = chart->open(*file, option); !problem.empty())
                return refuse(problem);
#endif

    if (options.merge) {
        const MergedRun merged = mergeParts(options.files);
        if (!merged.error.empty()) {
            std::fprintf(stderr, "lotto-sim: %s\n", oneLine(merged.error).c_str());
            return 2;
        }
        if ((!options.plot.empty() || !options.moneyPlot.empty()) && merged.settings.size() > 1)
            return refuse("--plot and --plot-money do not go with several rule sets: a chart shows one");
        bool lost = false;
        return report(options, merged.settings, merged.result, charts, lost);
    }

    const std::vector<SimSetting> settings =
        settingsOf(options, {clockSeconds(), usableCores()}, enginePathName(engine.path));
    const SimPlan& plan = settings.front().plan;

    catchInterrupts(halt);
    if (options.part) {
        const auto [part, parts] = *options.part;
        const StreamJob job = partJob(plan, part, parts);
        StreamRun run;
        {
            ProgressLine progress(plan.draws / parts, 0, settings.front().inYears);
            run = runStream(job, plan.threads, plan.stretchValues, halt, std::ref(progress));
        }
        const std::string json = partJson(settings, options.prizes, part, parts, job, run).dump() + "\n";
        if (print(json, "the part was not written whole"))
            return 1;
        return run.interrupted ? 130 : 0;
    }
    SimResult result;
    {
        ProgressLine progress(options.draws || options.years ? plan.draws : 0, expectedDraws(plan),
                              settings.front().inYears);
        result = runSimulation(plan, halt, std::ref(progress));
    }
    bool lost = false;
    const int status = report(options, settings, result, charts, lost);
    return result.interrupted && !lost ? 130 : status;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string outputProblem = keepStandardStreams();
    // Whatever fails, in any thread, ends here with one line: out of memory
    // too, which a worker thread, a large part file or a chart may run into.
    try {
        return run(argc, argv, outputProblem);
    } catch (const std::bad_alloc&) {
        std::fputs("lotto-sim: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lotto-sim: %s\n", oneLine(e.what()).c_str());
    }
    return 1;
}
