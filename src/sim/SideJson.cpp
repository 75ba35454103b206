/*
 * Prices each side game's tally with sideMoney, lists its classes with their odds and wins, and
 * adds its money to sums that begin with the 6 aus 49 money passed in, so that the slip's totals
 * come last. Games and tallies are paired by index, so nothing is written unless both lists have
 * the same length.
 */
#include "SideJson.h"

#include "SideLottery.h"
#include "SimFormat.h"
#include "SimSlip.h"

namespace {

// Null for a denominator of 0, which the slip's return has when nothing was spent: "no ratio"
// stays distinct from a return of 0.
Json perEuro(Wide numerator, Wide denominator)
{
    return denominator == 0 ? Json(nullptr) : Json(jsonDecimal(decimalNumber(numerator, denominator, 6, plainStyle())));
}

} // namespace

void addSideLotteries(Json& out, const SimSetting& s, const SimResult& r, const Money& lotto)
{
    const SidePlay& play = s.plan.side;
    if (!play.any() || r.side.size() != play.games.size())
        return;
    out["losnummer"] = losnummerText(play.losnummer);
    out["losnummer_from"] = s.losnummerFromSeed ? "seed" : "given";
    Json lotteries = Json::array();
    // Spent and won cover all draws, but the stake is for one draw: s.stake times the fields, to
    // which each side game adds its own stake once.
    Wide spent = lotto.spent, won = lotto.won, stake = Wide(s.stake) * Wide(fieldsOf(s.plan));
    for (std::size_t g = 0; g < play.games.size(); ++g) {
        const SideRules& rules = sideRules(play.games[g]);
        const SideTally& tally = r.side[g];
        const Money money = sideMoney(rules.game, tally);
        const Expectation e = sideExpectedReturn(rules.game);
        Json classes = Json::array();
        for (int k = 1; k <= rules.digits; ++k) {
            const SideOdds odds = sideOdds(rules.game, k);
            const Cents prize = rules.prizes[std::size_t(k)];
            classes.push_back({{"class", k},
                               {"right", rules.digits + 1 - k},
                               {"probability", {odds.numerator, odds.denominator}},
                               {"prize_eur", jsonEuros(prize)},
                               {"wins", tally.wins(rules.game, k)},
                               {"won_eur", jsonEuros(Wide(prize) * Wide(tally.wins(rules.game, k)))}});
        }
        // The digits played are cut from the left: Super 6 starts at 7 - 6 = 1, so "0123456" plays
        // "123456", while Spiel 77 starts at 0 and keeps all seven.
        Json lottery = {{"lottery", rules.option},
                        {"plays", losnummerText(play.losnummer).substr(std::size_t(7 - rules.digits))},
                        {"stake_eur", jsonEuros(rules.stake)},
                        {"spent_eur", jsonEuros(money.spent)},
                        {"won_eur", jsonEuros(money.won)},
                        {"net_eur", jsonEuros(money.won - money.spent)},
                        {"expected_return_per_euro", perEuro(e.numerator, e.denominator)}};
        if (rules.jackpot)
            lottery["jackpot_pays"] = "guaranteed minimum";
        lottery["classes"] = classes;
        lotteries.push_back(lottery);
        spent += money.spent;
        won += money.won;
        stake += rules.stake;
    }
    out["side_lotteries"] = lotteries;
    out["slip"] = {{"stake_eur", jsonEuros(stake)},
                   {"spent_eur", jsonEuros(spent)},
                   {"won_eur", jsonEuros(won)},
                   {"net_eur", jsonEuros(won - spent)},
                   {"return_per_euro", perEuro(won, spent)}};
}
