/*
 * Turns a run's side lottery tallies into the report's blocks and summary table, the line on the
 * class awaited, and the verdict's paragraphs. partsOf gives the money of 6 aus 49 and of each
 * side lottery, and wholeOf adds these up; table and verdict both draw on the pair, so their
 * totals agree. r.side runs parallel to the play's games, and the two public functions that index
 * it compare the sizes first. sideUntilText makes no such check and needs s.plan.untilSide to be
 * set.
 */
#include "SideReport.h"

#include "SideLottery.h"
#include "SimFormat.h"
#include "SimLanguage.h"
#include "SimSlip.h"
#include "SimTable.h"
#include "SimVerdict.h"

#include <cmath>

namespace {

// "7 digits right", "1 digit right"
std::string rightText(int right)
{
    return right == 1 ? std::string(tr("1 digit right")) : fill(tr("%1 digits right"), {std::to_string(right)});
}

// "1 in 10,000,000", "1 in 11.11": whole from a thousand on, as the odds of
// the rules are written.
std::string oddsText(const SideOdds& odds)
{
    const Wide in = Wide(odds.denominator), of = Wide(odds.numerator);
    // The threshold is multiplied out, so it is exact without a division: 100 over 9 compares 100
    // with 9000 and gets two decimals, 11.11, while 10,000,000 over 1 gets none.
    return fill(tr("1 in %1"), {decimalNumber(in, of, in >= 1000 * of ? 0 : 2)});
}

std::string perEuroText(double value)
{
    // The double becomes a whole number of ten-thousandths, rounded to the nearest, because
    // decimalNumber takes a fraction of integers: 0.48127 turns into 4813 over 10000.
    return decimalNumber(Wide(std::llround(value * 10000)), 10000, 4);
}

double ratio(const Expectation& e)
{
    return double(e.numerator) / double(e.denominator);
}

// "Spiel 77 and Super 6", in the order played.
std::string namesText(const SidePlay& play)
{
    std::string names;
    for (std::size_t g = 0; g < play.games.size(); ++g)
        names += (g == 0 ? "" : std::string(" ") + tr("and") + " ") + sideRules(play.games[g]).name;
    return names;
}

// The whole slip's money: 6 aus 49's and each side lottery's.
struct Part {
    std::string name;
    Cents stake = 0; // a draw
    Money money;
    double longRun = 0; // won per euro staked
    bool longRunKnown = true;
};
// Puts 6 aus 49 first and then the side lotteries in the play's order. r.side[g] is read
// unchecked, so a caller must have matched its size to the games.
std::vector<Part> partsOf(const SimSetting& s, const SimResult& r)
{
    const ClassTally total = totalWins(s.plan, r.tallies);
    const std::uint64_t fields = fieldsOf(s.plan);
    const Expectation lotto = expectedReturn(s.plan.rules, s.prizes, s.stake);
    std::vector<Part> parts{{"6 aus 49", s.stake * Cents(fields),
                             moneyOf(s.prizes, s.stake, r.draws, fields, total.perClass), ratio(lotto),
                             lotto.complete}};
    for (std::size_t g = 0; g < s.plan.side.games.size(); ++g) {
        const SideRules& rules = sideRules(s.plan.side.games[g]);
        parts.push_back(
            {rules.name, rules.stake, sideMoney(rules.game, r.side[g]), ratio(sideExpectedReturn(rules.game)), true});
    }
    return parts;
}

// Adds the parts' money and averages their long-run rates by stake, as rates per euro cannot
// simply be added: 100 cents at 0.5 and 300 cents at 0.4 give (50 + 120) / 400 = 0.425. The stakes
// must not sum to zero, since the last step divides by them. One part with an unknown rate makes
// the whole's unknown.
Part wholeOf(const std::vector<Part>& parts)
{
    Part whole{tr("whole slip"), 0, {}, 0, true};
    for (const Part& p : parts) {
        whole.stake += p.stake;
        whole.money.spent += p.money.spent;
        whole.money.won += p.money.won;
        whole.money.leavesOutHits = whole.money.leavesOutHits || p.money.leavesOutHits;
        whole.longRun += p.longRun * double(p.stake);
        whole.longRunKnown = whole.longRunKnown && p.longRunKnown;
    }
    whole.longRun /= double(whole.stake);
    return whole;
}

std::string blockText(const SimSetting& s, const SimResult& r, std::size_t g, std::size_t width)
{
    const SideRules& rules = sideRules(s.plan.side.games[g]);
    const SideTally& tally = r.side[g];
    const std::string los = losnummerText(s.plan.side.losnummer);
    // Spiel 77 plays all seven digits, Super 6 the last six.
    const std::string heading = rules.digits == 7
                                    ? fill(s.losnummerFromSeed ? tr("%1: the Losnummer %2 from the seed, %3 a draw")
                                                               : tr("%1: the Losnummer %2, %3 a draw"),
                                           {rules.name, los, euroText(rules.stake)})
                                    : fill(tr("%1: the Losnummer's last six digits, %2, %3 a draw"),
                                           {rules.name, los.substr(1), euroText(rules.stake)});
    TextTable table({{tr("Class"), false}, {tr("exact odds"), false}, {tr("prize each")}, {tr("wins")}, {tr("won")}});
    // Class k needs digits + 1 - k digits right: with seven digits, class 1 needs all seven and
    // class 7 just one. prizes is indexed by the class itself, so slot 0 is passed over.
    for (int k = 1; k <= rules.digits; ++k) {
        const Cents prize = rules.prizes[std::size_t(k)];
        const std::uint64_t wins = tally.wins(rules.game, k);
        table.add({std::to_string(k) + " " + rightText(rules.digits + 1 - k), oddsText(sideOdds(rules.game, k)),
                   euroText(prize), groupedNumber(wins), euroText(Wide(prize) * Wide(wins))});
    }
    std::string out = paragraph(heading, width) + table.text(width);
    if (rules.jackpot)
        out += paragraph(fill(tr("Class 1 is a jackpot: it pays its guaranteed minimum of %1 here, since no other "
                                 "players are simulated to let it grow."),
                              {euroText(rules.prizes[1])}),
                         width);
    const Money m = sideMoney(rules.game, tally);
    // The dash stands in for the rate when nothing was spent, where the division would be by zero.
    out += paragraph(fill(tr("Spent %1, won %2, net %3: %4 € won per euro spent; in the long run %5 €."),
                          {euroText(m.spent), euroText(m.won), euroText(m.won - m.spent),
                           m.spent > 0 ? decimalNumber(m.won, m.spent, 4) : std::string("-"),
                           perEuroText(ratio(sideExpectedReturn(rules.game)))}),
                     width);
    return out;
}

} // namespace

std::string sideLotteriesText(const SimSetting& s, const SimResult& r, std::size_t width)
{
    const SidePlay& play = s.plan.side;
    // Gives empty text when no side lottery is played or the result holds a different number of
    // tallies than the play has games; blockText and partsOf index r.side by game and rely on
    // this.
    if (!play.any() || r.side.size() != play.games.size())
        return {};
    std::string out;
    for (std::size_t g = 0; g < play.games.size(); ++g)
        out += blockText(s, r, g, width) + "\n";
    const std::vector<Part> parts = partsOf(s, r);
    const Part whole = wholeOf(parts);
    TextTable table({{tr("Slip"), false},
                     {tr("a draw")},
                     {tr("spent")},
                     {tr("won")},
                     {tr("net")},
                     {tr("per €")},
                     {tr("long run")}});
    std::vector<Part> rows = parts;
    rows.push_back(whole);
    for (const Part& p : rows)
        table.add({p.name, euroText(p.stake), euroText(p.money.spent), euroText(p.money.won),
                   euroText(p.money.won - p.money.spent),
                   p.money.spent > 0 ? decimalNumber(p.money.won, p.money.spent, 4) : std::string("-"),
                   p.longRunKnown ? perEuroText(p.longRun) : std::string("-")});
    out += paragraph(fill(tr("The whole slip, 6 aus 49 with %1, %2 a draw:"), {namesText(play), euroText(whole.stake)}),
                     width)
           + table.text(width)
           + paragraph(tr("a draw: its stake; per €: won per euro spent; long run: won per euro on average."), width)
           + "\n";
    return out;
}

std::string sideUntilText(const SimSetting& s, const SimResult& r)
{
    const SideClass& c = *s.plan.untilSide;
    const SideRules& rules = sideRules(c.game);
    const std::string klasse =
        fill(tr("class %1 of %2 (%3)"), {std::to_string(c.klasse), rules.name, rightText(rules.digits + 1 - c.klasse)});
    if (r.untilReached)
        return fill(tr("%1 came in draw %2"), {klasse, groupedNumber(r.draws)});
    // Only the second wording names the number of draws; an interrupted run gets the first.
    return fill(r.interrupted ? tr("%1 had not come when the run was cut short") : tr("%1 did not come in %2 draws"),
                {klasse, groupedNumber(r.draws)});
}

std::vector<std::string> sideVerdict(const SimSetting& s, const SimResult& r)
{
    const SidePlay& play = s.plan.side;
    std::vector<std::string> lines;
    if (!play.any() || r.side.size() != play.games.size() || r.draws == 0)
        return lines;
    if (s.plan.untilSide) {
        const SideClass& c = *s.plan.untilSide;
        const SideOdds odds = sideOdds(c.game, c.klasse);
        const double q = double(odds.numerator) / double(odds.denominator);
        const std::string wait = decimalNumber(Wide(odds.denominator), Wide(odds.numerator),
                                               odds.denominator >= 1000 * odds.numerator ? 0 : 2);
        const std::string years = yearsText(Wide(odds.denominator), Wide(odds.numerator));
        // The chance that n draws in a row miss is (1 - q)^n, taken through log1p because 1 - q
        // would lose digits of a tiny q. With q of 1 in 10,000,000 and 10,000,000 draws it is
        // exp(-1), about 37 %.
        const std::string longer = shareText(std::exp(double(r.draws) * std::log1p(-q)));
        const std::string until = sideUntilText(s, r);
        // The clause from sideUntilText opens the sentence here, so its first letter is raised;
        // toupper needs the value of an unsigned char, as other negative values are undefined. The
        // wording for a class that has not come leaves out %2, the years played.
        lines.push_back(
            fill(r.untilReached ? tr("%1, after %2 years; on average it comes once in %3 draws (%4 years), "
                                     "and %5 wait longer.")
                                : tr("%1; on average it comes once in %3 draws (%4 years), and %5 wait "
                                     "longer than that."),
                 {std::string(1, char(std::toupper(static_cast<unsigned char>(until[0])))) + until.substr(1),
                  yearsText(Wide(r.draws)), wait, years, longer}));
    }
    const Part whole = wholeOf(partsOf(s, r));
    const Money& m = whole.money;
    // The loss is rounded to hundredths of a cent and divided by 100: a rate of 0.4812 gives 5188,
    // that is 51.88 cents, which is then printed without decimals.
    const std::string longRun = fill(tr("In the long run the whole slip loses %1 cents of every euro."),
                                     {decimalNumber(Wide(std::llround((1 - whole.longRun) * 10000)), 100, 0)});
    // The loss is scaled by 100 before the division to give cents per euro: 1000 spent and 400 won
    // make 60000 / 1000 = 60. Winning exactly the money spent takes the other branch, with a
    // difference of zero.
    if (m.won < m.spent)
        lines.push_back(fill(tr("With %1, the whole slip cost %2 and won %3: it lost %4 cents of every euro staked."),
                             {namesText(play), euroText(m.spent), euroText(m.won),
                              decimalNumber((m.spent - m.won) * 100, m.spent, 0)})
                        + " " + longRun);
    else
        lines.push_back(fill(tr("With %1, the whole slip cost %2 and won %3, %4 more: that is luck."),
                             {namesText(play), euroText(m.spent), euroText(m.won), euroText(m.won - m.spent)})
                        + " " + longRun);
    return lines;
}
