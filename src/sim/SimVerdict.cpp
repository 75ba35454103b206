/*
 * Writes the closing sentences of a report: how rare the jackpot is, what this run saw, how the
 * wait for a chosen class went, and what the play cost. simVerdict adds up the slip's wins once
 * and passes the same counts to the line builders, which compare them with the exact odds in
 * SlipOdds. The chances come from shareWithout and shareWith, which share one logarithm, and
 * shareText puts them into words. Sentences go through tr and fill, so the numbered placeholders
 * must match the argument order.
 */
#include "SimVerdict.h"

#include "SimFormat.h"
#include "SimLanguage.h"
#include "SimRules.h"
#include "SimSlip.h"

#include <cmath>

namespace {

// The average wait for class k in draws: whole from a thousand on, as the
// odds are written, else with two decimals.
std::string drawsText(const SlipOdds& odds, int k)
{
    const Wide all = Wide(odds.allDraws), with = Wide(odds.drawsWithClass(k));
    // Comparing all with 1000 * with avoids a division: 20000 draws with 10 hits is an average of
    // 2000 and is written whole, while 5000 with 10 is 500 and gets two decimals.
    return decimalNumber(all, with, all >= 1000 * with ? 0 : 2);
}

std::string yearsOfWait(const SlipOdds& odds, int k)
{
    return yearsText(Wide(odds.allDraws), Wide(odds.drawsWithClass(k)));
}

// "once" or "18 times"
std::string timesText(std::uint64_t n)
{
    return n == 1 ? std::string(tr("once")) : fill(tr("%1 times"), {groupedNumber(n)});
}

std::string waitLine(const SimSetting& s, const SlipOdds& odds)
{
    const Rules rules = s.plan.rules;
    const std::uint64_t fields = fieldsOf(s.plan);
    const std::string name = tr(className(rules, 1));
    const std::string wait = drawsText(odds, 1), years = yearsOfWait(odds, 1);
    if (fields == 1)
        return fill(tr("Class 1 (%1), the jackpot, comes once in %2 draws on average: once in %3 years of two "
                       "draws a week."),
                    {name, wait, years});
    return fill(tr("On this slip of %1 fields, class 1 (%2), the jackpot, comes once in %3 draws on average: once "
                   "in %4 years of two draws a week."),
                {groupedNumber(fields), name, wait, years});
}

std::string sawLine(const SimSetting& s, const SimResult& r, const std::uint64_t (&perClass)[ClassSlots])
{
    const std::string span = spanText(r.draws, s.inYears);
    std::string line = perClass[1] == 0 ? fill(tr("This run of %1 did not see it."), {span})
                       : perClass[1] == 1
                           ? fill(tr("This run of %1 saw it once."), {span})
                           : fill(tr("This run of %1 saw it %2 times."), {span, groupedNumber(perClass[1])});
    if (perClass[1] != 0)
        return line;
    int best = 0;
    // Walks from the highest class number down and overwrites, so the lowest number with a win
    // remains: wins in classes 5 and 3 leave 3. Class 1 was dealt with by the return above, and 0
    // means no win.
    for (int k = highestClass(s.plan.rules); k >= 2; --k)
        best = perClass[k] ? k : best;
    if (best == 0)
        return line + " " + tr("It won nothing at all.");
    return line + " "
           + fill(tr("Its best win was %1, %2."), {classText(s.plan.rules, best), timesText(perClass[best])});
}

std::string untilLine(const SimSetting& s, const SimResult& r, const SlipOdds& odds)
{
    const int k = s.plan.until;
    const std::string number = std::to_string(k), name = tr(className(s.plan.rules, k));
    const std::string wait = drawsText(odds, k), years = yearsOfWait(odds, k);
    // The chance that the class stays away for all r.draws draws, which is the share of runs that
    // wait longer than this one. With a chance of 1 in 100 and 100 draws it is 0.99^100, about
    // 36.6 %.
    const std::string longer = shareText(shareWithout(odds, k, r.draws));
    if (r.untilReached)
        return fill(tr("Class %1 (%2) came in draw %3, after %4 years; on average it comes once in %5 draws (%6 "
                       "years), and %7 wait longer."),
                    {number, name, groupedNumber(r.draws), yearsText(Wide(r.draws)), wait, years, longer});
    return fill(r.interrupted ? tr("Class %1 (%2) had not come when the run was cut short after %3; on average it "
                                   "comes once in %4 draws (%5 years), and %6 wait longer than that.")
                              : tr("Class %1 (%2) did not come in %3; on average it comes once in %4 draws (%5 "
                                   "years), and %6 wait longer than that."),
                {number, name, spanText(r.draws, s.inYears), wait, years, longer});
}

// Cents of every euro: (a / b) · 100, rounded.
std::string centsText(Wide a, Wide b)
{
    return decimalNumber(a * 100, b, 0);
}

std::string moneyLine(const SimSetting& s, const SimResult& r, const SlipOdds& odds,
                      const std::uint64_t (&perClass)[ClassSlots])
{
    const Money m = moneyOf(s.prizes, s.stake, r.draws, fieldsOf(s.plan), perClass);
    const Expectation e = expectedReturn(s.plan.rules, s.prizes, s.stake);
    std::string line;
    // Each branch subtracts the smaller amount from the larger, so no difference falls below zero.
    // A stake of 1000 cents that wins 450 loses 550 * 100 / 1000 = 55 cents of every euro.
    if (m.won < m.spent) {
        line = fill(tr("The play cost %1 and won %2: it lost %3 cents of every euro staked."),
                    {euroText(m.spent), euroText(m.won), centsText(m.spent - m.won, m.spent)});
    } else if (m.won == m.spent) {
        line = fill(tr("The play cost %1 and won as much."), {euroText(m.spent)});
    } else {
        int best = 0;
        // Unlike the search in sawLine, this one goes down to class 1, since a jackpot may be what
        // put the play ahead. The sentence then gives the chance of at least one such win in a run
        // of this length.
        for (int k = highestClass(s.plan.rules); k >= 1; --k)
            best = perClass[k] ? k : best;
        line = fill(tr("The play cost %1 and won %2, %3 more. That is luck: in runs of %4, %5 comes at least once "
                       "in %6."),
                    {euroText(m.spent), euroText(m.won), euroText(m.won - m.spent), spanText(r.draws, s.inYears),
                     classText(s.plan.rules, best), shareText(shareWith(odds, best, r.draws))});
    }
    if (m.leavesOutHits)
        line.append(" ").append(tr("The wins whose prize is unknown are left out."));
    // The loss is one minus the expected return, scaled to cents: a return of 1/2 gives 50. When
    // the expectation is not complete, the figure is worded as an upper bound.
    line.append(" ").append(fill(e.complete ? tr("In the long run a player loses %1 cents of every euro.")
                                            : tr("In the long run a player loses at most %1 cents of every euro."),
                                 {centsText(e.denominator - e.numerator, e.denominator)}));
    return line;
}

} // namespace

namespace {

// draws · ln(1 - q): (1 - q)^draws is its exponential.
long double logWithout(const SlipOdds& odds, int k, std::uint64_t draws)
{
    const std::uint64_t with = odds.drawsWithClass(k);
    // A class that cannot come has logarithm 0, which makes shareWithout 1 and shareWith 0. The
    // second test keeps the division below from a zero denominator.
    if (with == 0 || odds.allDraws == 0)
        return 0;
    const long double q = static_cast<long double>(with) / static_cast<long double>(odds.allDraws);
    // log1p keeps the digits of a tiny q that forming 1 - q first would round away. Multiplying
    // the logarithm by the draws replaces a power with a very large exponent.
    return static_cast<long double>(draws) * std::log1p(-q);
}

} // namespace

double shareWithout(const SlipOdds& odds, int k, std::uint64_t draws)
{
    return static_cast<double>(std::exp(logWithout(odds, k, draws)));
}

double shareWith(const SlipOdds& odds, int k, std::uint64_t draws)
{
    // Computes 1 - exp(x) without subtracting two nearly equal numbers. For q = 1e-8 and 100 draws
    // the result is about 1e-6, where plain subtraction would lose many digits.
    return static_cast<double>(-std::expm1(logWithout(odds, k, draws)));
}

std::string euroText(Wide cents)
{
    return fill(tr("%1 €"), {euroAmount(cents)});
}

std::string classText(Rules rules, int k)
{
    return fill(tr("class %1 (%2)"), {std::to_string(k), tr(className(rules, k))});
}

std::string spanText(std::uint64_t draws, bool inYears)
{
    // Both wordings get the same arguments, draws first and years second; the text's own
    // placeholders swap them.
    return fill(inYears ? tr("%2 years (%1 draws)") : tr("%1 draws (%2 years)"),
                {groupedNumber(draws), yearsText(Wide(draws))});
}

std::string shareText(double share)
{
    const auto oneIn = [](double p) { return groupedNumber(Wide(std::llround(1 / p))); };
    // Near either end a rounded percentage would read 0 or 100, so a ratio is given instead:
    // 0.0004 becomes 1 in 2500, and 0.9998 becomes all but 1 in 5000. The exact ends are tested
    // first because oneIn divides by its argument.
    if (share < 0.001)
        return share <= 0 ? std::string(tr("no runs")) : fill(tr("1 in %1 runs"), {oneIn(share)});
    if (share > 0.999)
        return share >= 1 ? std::string(tr("all runs")) : fill(tr("all but 1 in %1 runs"), {oneIn(1 - share)});
    // Rounds to tenths of a percent as an integer: 0.366 becomes 366, and 366 / 10 is written with
    // one decimal as 36.6.
    return fill(tr("%1 % of runs"), {decimalNumber(Wide(std::llround(share * 1000)), 10, 1)});
}

std::vector<std::string> simVerdict(const SimSetting& s, const SimResult& r, const SlipOdds& odds)
{
    const ClassTally total = totalWins(s.plan, r.tallies);
    std::vector<std::string> lines{waitLine(s, odds)};
    // Without draws there is nothing to compare or stake, so only the odds and this sentence are
    // given, and the lines below can count on at least one draw.
    if (r.draws == 0) {
        lines.push_back(tr("This run made no draws."));
        return lines;
    }
    lines.push_back(sawLine(s, r, total.perClass));
    // An until of 0 means no class was waited for.
    if (s.plan.until)
        lines.push_back(untilLine(s, r, odds));
    lines.push_back(moneyLine(s, r, odds, total.perClass));
    return lines;
}
