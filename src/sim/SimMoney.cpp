#include "SimMoney.h"

#include "SimRules.h"

namespace {

Cents roundedDown(Wide cents, Cents step)
{
    return static_cast<Cents>(cents - cents % step);
}

} // namespace

Cents defaultStake(Rules rules)
{
    return ruleSetRow(rules).stake;
}

PrizeTable prizeTable(Rules rules, Cents stake, const std::vector<GivenPrize>& given)
{
    const RuleSetRow& row = ruleSetRow(rules);
    const auto& key = row.key;
    // Amounts scaled by 2,000,000 stay whole: the pool is half the stakes,
    // and a share is in tenths of a percent of it.
    constexpr Wide scale = 2000000;
    const Wide pool = Wide(Combinations) * stake * (scale / 2);
    Wide remainder = pool;
    for (int k = 1; k <= highestClass(rules); ++k) {
        if (key[k].of == Share::Of::Pool)
            remainder -= pool * key[k].value / 1000;
        else if (key[k].of == Share::Of::Fixed)
            remainder -= Wide(combinationsOfClass(rules, k)) * key[k].value * scale;
    }

    // A share of `of`, divided among the class's combinations and rounded.
    const auto quota = [&](Wide of, int k) {
        const Wide combinations = combinationsOfClass(rules, k);
        return Prize{Prize::Kind::Quota, roundedDown(of * key[k].value / (1000 * scale * combinations), row.quotaStep)};
    };
    PrizeTable prizes;
    for (int k = 1; k <= highestClass(rules); ++k) {
        Prize& p = prizes[k];
        switch (key[k].of) {
        case Share::Of::Pool: p = quota(pool, k); break;
        case Share::Of::Remainder: p = remainder < 0 ? Prize{Prize::Kind::Unknown, 0} : quota(remainder, k); break;
        case Share::Of::Fixed: p = {Prize::Kind::Fixed, key[k].value}; break;
        case Share::Of::None: break;
        }
    }
    for (const GivenPrize& g : given)
        if (g.klasse >= 1 && g.klasse <= highestClass(rules))
            prizes[g.klasse] = {Prize::Kind::Given, g.cents};
    return prizes;
}

Money moneyOf(const PrizeTable& prizes, Cents stake, std::uint64_t draws, std::uint64_t fields,
              const std::uint64_t (&perClass)[ClassSlots])
{
    Money m;
    m.spent = Wide(draws) * fields * stake;
    for (std::size_t k = 1; k < prizes.size(); ++k) {
        if (prizes[k].kind == Prize::Kind::Unknown)
            m.leavesOutHits = m.leavesOutHits || perClass[k] > 0;
        else
            m.won += Wide(perClass[k]) * prizes[k].cents;
    }
    return m;
}

Expectation expectedReturn(Rules rules, const PrizeTable& prizes, Cents stake)
{
    Expectation e;
    e.denominator = Wide(Combinations) * stake;
    for (int k = 1; k <= highestClass(rules); ++k) {
        if (prizes[k].kind == Prize::Kind::Unknown)
            e.complete = false;
        else
            e.numerator += Wide(combinationsOfClass(rules, k)) * prizes[k].cents;
    }
    return e;
}
