#include "SimJson.h"

#include "SideJson.h"
#include "SimFormat.h"
#include "SimRules.h"
#include "SimSlip.h"

#include <locale>
#include <sstream>

namespace {

Json trefferJson(Rules rules, const std::uint64_t (&perClass)[ClassSlots])
{
    const auto treffer = trefferOf(rules, perClass);
    return Json(std::vector<std::uint64_t>(treffer.begin(), treffer.end()));
}

} // namespace

double jsonDecimal(const std::string& text)
{
    // Read in the classic locale, as from_chars would (which not every C++
    // library has for floating point yet: emscripten's lacks it).
    double value = 0;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    return value;
}

Json simJsonObject(const SimSetting& s, const SimResult& r)
{
    const SimPlan& plan = s.plan;
    const Rules rules = plan.rules;
    const ClassTally total = totalWins(plan, r.tallies);
    const std::vector<ClassTally> wins = winsOf(plan, r.tallies);
    const auto& perClass = total.perClass;
    const Money money = moneyOf(s.prizes, s.stake, r.draws, fieldsOf(plan), perClass);
    const Expectation e = expectedReturn(rules, s.prizes, s.stake);
    const double rate = r.seconds > 0 ? double(r.draws) / r.seconds : 0;

    Json out;
    out["seed"] = plan.seed;
    out["threads"] = plan.threads;
    out["draws"] = r.draws;
    if (plan.tips.size() == 1)
        out["tip"] = plan.tips[0];
    out["super"] = plan.superZahl;
    out["tip_from"] = s.tipFromSeed ? "seed" : "given";
    out["super_from"] = s.superFromSeed ? "seed" : "given";
    out["treffer"] = trefferJson(rules, perClass);
    out["seconds"] = jsonDecimal(decimalNumber(Wide(std::llround(r.seconds * 1e6)), 1000000, 6, plainStyle()));
    out["draws_per_second"] = std::llround(rate);
    out["rules"] = rulesName(rules);
    out["engine"] = s.engine;
    out["years"] = jsonDecimal(decimalNumber(Wide(r.draws) * YearNumerator, YearDenominator, 2, plainStyle()));
    out["stake_eur"] = jsonEuros(s.stake);
    out["spent_eur"] = jsonEuros(money.spent);
    out["won_eur"] = jsonEuros(money.won);
    out["net_eur"] = jsonEuros(money.won - money.spent);
    Json prizes = Json::array();
    for (int k = 0; k <= highestClass(rules); ++k) {
        const Prize& p = s.prizes[std::size_t(k)];
        prizes.push_back(p.kind == Prize::Kind::Unknown ? Json(nullptr) : jsonEuros(p.cents));
    }
    out["prizes_eur"] = prizes;
    out["expected_return_per_euro"] =
        e.complete ? Json(jsonDecimal(decimalNumber(e.numerator, e.denominator, 6, plainStyle()))) : Json(nullptr);
    out["until"] = plan.untilSide ? Json(sideClassName(*plan.untilSide))
                   : plan.until   ? Json(plan.until)
                                  : Json(nullptr);
    out["until_reached"] = r.untilReached;
    out["interrupted"] = r.interrupted;
    Json tips = Json::array();
    for (std::size_t i = 0; i < plan.tips.size(); ++i) {
        const Money m = moneyOf(s.prizes, s.stake, r.draws, 1, wins[i].perClass);
        Json tip;
        tip["tip"] = plan.tips[i];
        tip["treffer"] = trefferJson(rules, wins[i].perClass);
        tip["won_eur"] = jsonEuros(m.won);
        tips.push_back(tip);
    }
    out["tips"] = tips;
    Json systems = Json::array();
    for (std::size_t i = 0; i < plan.systems.size(); ++i) {
        const ClassTally& w = wins[plan.tips.size() + i];
        const std::uint64_t fields = fieldsOfSystem(plan.systems[i]);
        const Money m = moneyOf(s.prizes, s.stake, r.draws, fields, w.perClass);
        Json system;
        system["system"] = plan.systems[i];
        system["fields"] = fields;
        system["wins"] = std::vector<std::uint64_t>(w.perClass, w.perClass + highestClass(rules) + 1);
        system["won_eur"] = jsonEuros(m.won);
        systems.push_back(system);
    }
    out["systems"] = systems;
    addSideLotteries(out, s, r, money);
    return out;
}

std::string simJson(const SimSetting& s, const SimResult& r)
{
    return simJsonObject(s, r).dump() + "\n";
}

Json jsonEuros(Wide cents)
{
    return jsonDecimal(euroAmount(cents, plainStyle()));
}
