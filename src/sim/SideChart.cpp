#include "SideChart.h"

#include <functional>
#include <map>

Wide sideNetCents(const SidePlay& play, const std::vector<SideTally>& tallies)
{
    Wide net = 0;
    for (std::size_t g = 0; g < play.games.size() && g < tallies.size(); ++g) {
        const Money m = sideMoney(play.games[g], tallies[g]);
        net += m.won - m.spent;
    }
    return net;
}

double sideExpectedNetCents(const SidePlay& play)
{
    double net = 0;
    for (const SideGame game : play.games) {
        const Expectation e = sideExpectedReturn(game);
        net += double(sideRules(game).stake) * (double(e.numerator) / double(e.denominator) - 1);
    }
    return net;
}

WinLaw withSideLotteries(const WinLaw& lotto, const SidePlay& play)
{
    // Every amount with its chance, nothing won included.
    std::map<double, double, std::greater<>> law{{0.0, 1.0}};
    for (std::size_t j = 0; j < lotto.cents.size(); ++j) {
        law[0.0] -= lotto.chance[j];
        law[lotto.cents[j]] += lotto.chance[j];
    }
    for (const SideGame game : play.games) {
        const SideRules& rules = sideRules(game);
        std::map<double, double, std::greater<>> sum;
        for (const auto& [cents, chance] : law) {
            double none = chance;
            for (int k = 1; k <= rules.digits; ++k) {
                const SideOdds odds = sideOdds(game, k);
                const double p = chance * double(odds.numerator) / double(odds.denominator);
                sum[cents + double(rules.prizes[std::size_t(k)])] += p;
                none -= p;
            }
            sum[cents] += none;
        }
        law = std::move(sum);
    }
    WinLaw out;
    for (const auto& [cents, chance] : law)
        if (cents > 0) {
            out.cents.push_back(cents);
            out.chance.push_back(chance);
        }
    return out;
}
