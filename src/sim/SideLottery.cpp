/*
 * Works on the constant rules table: final digits compared give a class, and a tally of draws by
 * digits right gives money. Classes run against the digits right, class 1 being all of them, hence
 * the recurring digits + 1 - k.
 */
#include "SideLottery.h"

// The remainder has at most seven digits, so the padding length cannot wrap below zero; 42 becomes
// "0000042".
std::string losnummerText(std::uint32_t losnummer)
{
    std::string text = std::to_string(losnummer % LosnummerEnd);
    return std::string(7 - text.size(), '0') + text;
}

std::string sideClassName(const SideClass& c)
{
    return std::string(sideRules(c.game).option) + ":" + std::to_string(c.klasse);
}

std::optional<SideGame> sideGameNamed(std::string_view option)
{
    for (const SideRules& rules : sideRulesTable)
        if (option == rules.option)
            return rules.game;
    return std::nullopt;
}

// Against 9994567, the Losnummer 1234567 has four digits right in Spiel 77, so class 7 + 1 - 4 =
// 4. The bound on digits keeps Super 6 from looking at the seventh digit.
int sideClassOf(SideGame game, std::uint32_t losnummer, std::uint32_t winning)
{
    const int digits = sideRules(game).digits;
    int right = 0;
    while (right < digits && losnummer % 10 == winning % 10) {
        ++right;
        losnummer /= 10;
        winning /= 10;
    }
    return right == 0 ? 0 : digits + 1 - right;
}

// right[0] counts too, so losing draws are charged their stake in sideMoney.
std::uint64_t SideTally::draws() const
{
    std::uint64_t n = 0;
    for (const std::uint64_t count : right)
        n += count;
    return n;
}

SideOdds sideOdds(SideGame game, int k)
{
    const int digits = sideRules(game).digits;
    const int right = digits + 1 - k;
    // r right and not r + 1: the r digits agree, the next one is one of nine others.
    return right == digits ? SideOdds{1, tenToThe(digits)} : SideOdds{9, tenToThe(right + 1)};
}

Money sideMoney(SideGame game, const SideTally& tally)
{
    const SideRules& rules = sideRules(game);
    Money money;
    money.spent = Wide(rules.stake) * Wide(tally.draws());
    for (int k = 1; k <= rules.digits; ++k)
        money.won += Wide(rules.prizes[std::size_t(k)]) * Wide(tally.wins(game, k));
    return money;
}

Expectation sideExpectedReturn(SideGame game)
{
    const SideRules& rules = sideRules(game);
    // Over 10^digits equally likely winning numbers, class k is won by
    // numerator(k) * 10^digits / denominator(k) of them.
    const std::uint64_t all = tenToThe(rules.digits);
    Expectation e;
    for (int k = 1; k <= rules.digits; ++k) {
        const SideOdds odds = sideOdds(game, k);
        // Dividing first loses nothing, as each denominator is a power of ten no larger than
        // `all`: class 7 of Spiel 77 is won by 10^7 / 100 * 9 = 900,000 numbers.
        e.numerator += Wide(rules.prizes[std::size_t(k)]) * Wide(all / odds.denominator * odds.numerator);
    }
    e.denominator = Wide(all) * Wide(rules.stake);
    return e;
}
