#include "SimFormat.h"
#include "SimReport.h"
#include "SimRules.h"

#include <cstdio>

namespace {

std::string number(double value, const char* format)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string euros(Wide cents)
{
    return euroAmount(cents, plainStyle());
}

template <class Each>
std::string array(std::size_t count, Each each)
{
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i)
        out += (i ? "," : "") + each(i);
    return out + "]";
}

std::string tipArray(const TipNumbers& tip)
{
    return array(tip.size(), [&](std::size_t i) { return std::to_string(tip[i]); });
}

std::string trefferArray(Rules rules, const std::uint64_t (&perClass)[10])
{
    const auto treffer = trefferOf(rules, perClass);
    return array(treffer.size(), [&](std::size_t k) { return std::to_string(treffer[k]); });
}

} // namespace

std::string simJson(const SimSetting& s, const SimResult& r)
{
    const SimPlan& plan = s.plan;
    const Rules rules = plan.rules;
    const TipTally total = totalOfTips(r);
    const auto& perClass = total.perClass;
    const Money money = moneyOf(s.prizes, s.stake, r.draws, plan.tips.size(), perClass);
    const Expectation e = expectedReturn(rules, s.prizes, s.stake);
    const double rate = r.seconds > 0 ? double(r.draws) / r.seconds : 0;

    std::string out = "{\"seed\":" + std::to_string(plan.seed) + ",\"threads\":" + std::to_string(plan.threads)
                      + ",\"draws\":" + std::to_string(r.draws);
    if (plan.tips.size() == 1)
        out += ",\"tip\":" + tipArray(plan.tips[0]);
    out += ",\"super\":" + std::to_string(plan.superZahl) + ",\"treffer\":" + trefferArray(rules, perClass)
           + ",\"seconds\":" + number(r.seconds, "%.6f") + ",\"draws_per_second\":" + number(rate, "%.0f");
    out += ",\"rules\":\"" + std::string(rulesName(rules)) + "\",\"engine\":\"" + s.engine + "\"";
    out += ",\"years\":" + decimalNumber(Wide(r.draws) * YearNumerator, YearDenominator, 2, plainStyle());
    out += ",\"stake_eur\":" + euros(s.stake) + ",\"spent_eur\":" + euros(money.spent)
           + ",\"won_eur\":" + euros(money.won) + ",\"net_eur\":" + euros(money.won - money.spent);
    out += ",\"prizes_eur\":" + array(std::size_t(highestClass(rules)) + 1, [&](std::size_t k) -> std::string {
               const Prize& p = s.prizes[k];
               return p.kind == Prize::Kind::Unknown ? "null" : euros(p.cents);
           });
    out += ",\"expected_return_per_euro\":"
           + (e.complete ? decimalNumber(e.numerator, e.denominator, 6, plainStyle()) : std::string("null"));
    out += ",\"until\":" + (plan.until ? std::to_string(plan.until) : std::string("null")) + ",\"until_reached\":"
           + (r.untilReached ? "true" : "false") + ",\"interrupted\":" + (r.interrupted ? "true" : "false");
    out += ",\"tips\":" + array(plan.tips.size(), [&](std::size_t i) {
               const Money m = moneyOf(s.prizes, s.stake, r.draws, 1, r.tallies[i].perClass);
               return "{\"tip\":" + tipArray(plan.tips[i]) + ",\"treffer\":"
                      + trefferArray(rules, r.tallies[i].perClass) + ",\"won_eur\":" + euros(m.won) + "}";
           });
    return out + "}\n";
}
