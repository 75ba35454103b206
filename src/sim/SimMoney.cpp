#include "SimMoney.h"

#include "SimRules.h"

namespace {

// A class's part of the prize pool, in tenths of a percent.
struct Share {
    enum class Of : std::uint8_t { None, Pool, Remainder, Fixed };
    Of of = Of::None;
    std::int64_t value = 0; // per mille of the pool or of the remainder; cents when Fixed
};

using Key = std::array<Share, 10>;

// Until 4 May 2013: every class a share of the whole pool.
constexpr Key classicKey = {{
    {},
    {Share::Of::Pool, 100},
    {Share::Of::Pool, 80},
    {Share::Of::Pool, 50},
    {Share::Of::Pool, 130},
    {Share::Of::Pool, 20},
    {Share::Of::Pool, 100},
    {Share::Of::Pool, 80},
    {Share::Of::Pool, 440},
}};

// From 4 May 2013 to 22 September 2020: class 1 12.8 % of the pool, class 9
// a fixed 5 €, classes 2 to 8 their shares of what remains.
constexpr Key key2013 = {{
    {},
    {Share::Of::Pool, 128},
    {Share::Of::Remainder, 100},
    {Share::Of::Remainder, 50},
    {Share::Of::Remainder, 150},
    {Share::Of::Remainder, 50},
    {Share::Of::Remainder, 100},
    {Share::Of::Remainder, 100},
    {Share::Of::Remainder, 450},
    {Share::Of::Fixed, 500},
}};

// Since 23 September 2020: class 1 15 % of the pool, class 9 a fixed 6 €,
// classes 2 to 8 their shares of what remains.
constexpr Key currentKey = {{
    {},
    {Share::Of::Pool, 150},
    {Share::Of::Remainder, 150},
    {Share::Of::Remainder, 52},
    {Share::Of::Remainder, 155},
    {Share::Of::Remainder, 43},
    {Share::Of::Remainder, 102},
    {Share::Of::Remainder, 87},
    {Share::Of::Remainder, 411},
    {Share::Of::Fixed, 600},
}};

Cents downToTenCents(Wide cents)
{
    return static_cast<Cents>(cents - cents % 10);
}

} // namespace

Cents defaultStake(Rules rules)
{
    switch (rules) {
    case Rules::Classic: return 75;
    case Rules::Of2013: return 100;
    case Rules::Current: break;
    }
    return 120;
}

PrizeTable prizeTable(Rules rules, Cents stake, const std::vector<GivenPrize>& given)
{
    const Key& key = rules == Rules::Classic ? classicKey : rules == Rules::Of2013 ? key2013 : currentKey;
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

    PrizeTable prizes;
    for (int k = 1; k <= highestClass(rules); ++k) {
        const Wide combinations = combinationsOfClass(rules, k);
        Prize& p = prizes[k];
        switch (key[k].of) {
        case Share::Of::Pool:
            p = {Prize::Kind::Quota, downToTenCents(pool * key[k].value / (1000 * scale * combinations))};
            break;
        case Share::Of::Remainder:
            if (remainder < 0)
                p = {Prize::Kind::Unknown, 0};
            else
                p = {Prize::Kind::Quota, downToTenCents(remainder * key[k].value / (1000 * scale * combinations))};
            break;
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
              const std::uint64_t (&perClass)[10])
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
