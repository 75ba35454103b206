// Prints the band and the expected line of lotto-sim's money chart
// (--plot-money) for a run of one field, as JSON: the web page's test holds
// the page's band, which the page's engine makes, against it.
//   money_band RULES DRAWS   e.g. money_band current 20000000
// [{"years": ..., "expected": ..., "low": ..., "high": ...}, ...] in euros.
#include "SimChartData.h"
#include "SimMoney.h"
#include "SimRules.h"
#include "SimSetup.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    const std::optional<Rules> rules = argc == 3 ? rulesNamed(argv[1]) : std::nullopt;
    if (!rules) {
        std::fprintf(stderr, "usage: money_band classic|2013|current DRAWS\n");
        return 2;
    }
    SimPlan plan;
    plan.tips = {TipNumbers{1, 2, 3, 4, 5, 6}}; // any one field has the same law
    const SimSetting setting = settingsUnder(plan, {*rules}, {defaultStake(*rules)}, {}, "portable").front();
    SimResult result;
    result.draws = std::strtoull(argv[2], nullptr, 10);
    nlohmann::json band = nlohmann::json::array();
    for (const MoneyBandPoint& b : moneyChartData(setting, result).band)
        band.push_back({{"years", b.years}, {"expected", b.expected}, {"low", b.low}, {"high", b.high}});
    std::cout << band.dump() << "\n";
}
