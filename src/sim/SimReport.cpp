#include "SimReport.h"

#include "SimFormat.h"
#include "SimLanguage.h"
#include "SimRules.h"
#include "SimSlip.h"

#include <cmath>
#include <cstdio>

namespace {

// Code points, not bytes, make the width of a column.
std::size_t width(const std::string& text)
{
    std::size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string left(const std::string& text, std::size_t w)
{
    return text + std::string(w > width(text) ? w - width(text) : 0, ' ');
}

std::string right(const std::string& text, std::size_t w)
{
    return std::string(w > width(text) ? w - width(text) : 0, ' ') + text;
}

std::string fixed(double value, int places)
{
    const double unit = std::pow(10.0, places);
    return decimalNumber(static_cast<Wide>(std::llround(value * unit)), static_cast<Wide>(unit), places);
}

// The labels at the left of the report's lines, with a column of their own.
std::string label(const char* english)
{
    static const std::size_t w = [] {
        std::size_t most = 8;
        for (const char* l : {"Seed", "Rules", "Tip", "Tips", "Until", "Draws", "Spent", "Won", "Net", "Return"})
            most = std::max(most, width(tr(l)));
        return most + 1;
    }();
    return left(tr(english), w);
}

std::string euros(Wide cents)
{
    return fill(tr("%1 €"), {euroAmount(cents)});
}

// "1 in 56.66" below a thousand, "1 in 139,838,160" above.
std::string oneIn(double odds)
{
    return fill(tr("1 in %1"), {odds >= 1000 ? groupedNumber(std::llround(odds)) : fixed(odds, 2)});
}

std::string tipText(const TipNumbers& tip)
{
    return numbersText({tip.begin(), tip.end()});
}

std::string years(std::uint64_t draws)
{
    const Wide numerator = Wide(draws) * YearNumerator;
    return decimalNumber(numerator, YearDenominator, numerator < 100 * YearDenominator ? 1 : 0);
}

std::string rulesLine(Rules rules)
{
    switch (rules) {
    case Rules::Classic: return tr("classic: eight classes with the Zusatzzahl, in force until 4 May 2013");
    case Rules::Of2013:
        return tr("2013: nine classes, the Superzahl counts from two right, "
                  "in force from 4 May 2013 to 22 September 2020");
    case Rules::Current: break;
    }
    return tr("current: nine classes, the Superzahl counts from two right, in force since 23 September 2020");
}

std::string untilLine(const SimSetting& s, const SimResult& r)
{
    const SimPlan& plan = s.plan;
    const std::string klasse =
        fill(tr("class %1 (%2)"), {std::to_string(plan.until), tr(className(plan.rules, plan.until))});
    if (!r.untilReached)
        return fill(r.interrupted ? tr("%1 had not come when the run was cut short")
                                  : tr("%1 did not come in %2 draws"),
                    {klasse, groupedNumber(r.draws)});
    const std::vector<ClassTally> wins = winsOf(plan, r.tallies);
    std::string tips, systems;
    for (std::size_t i = 0; i < wins.size(); ++i) {
        if (wins[i].perClass[plan.until] == 0)
            continue;
        std::string& list = i < plan.tips.size() ? tips : systems;
        list += (list.empty() ? "" : ", ") + std::to_string(i < plan.tips.size() ? i + 1 : i - plan.tips.size() + 1);
    }
    const std::string at = fill(tr("%1 came in draw %2"), {klasse, groupedNumber(r.draws)});
    if (plan.tips.size() == 1 && plan.systems.empty())
        return at;
    std::string on = tips.empty() ? "" : fill(tr("on tip %1"), {tips});
    if (!systems.empty())
        on += (on.empty() ? "" : ", ") + fill(tr("on system %1"), {systems});
    return at + ", " + on;
}

std::string countersTable(const SimPlan& plan, const SimResult& r, const std::uint64_t (&perClass)[10])
{
    const auto treffer = trefferOf(plan.rules, perClass);
    const std::uint64_t fields = fieldsOf(plan);
    std::string out = left(tr("Treffer"), 32) + right(tr("count"), 15) + "   " + left(tr("observed odds"), 21)
                      + tr("exact odds") + "\n";
    for (int slot = 1; slot <= highestClass(plan.rules); ++slot) {
        const std::uint64_t count = treffer[std::size_t(slot)];
        const std::string observed = count ? oneIn(double(r.draws) * double(fields) / double(count)) : "-";
        out += left("[" + std::to_string(slot) + "] " + tr(className(plan.rules, slot)), 32)
               + right(groupedNumber(count), 15) + "   " + left(observed, 21) + oneIn(exactOdds(plan.rules, slot))
               + "\n";
    }
    if (plan.rules == Rules::Classic)
        out += tr("[2] also counts the draws of [1], [4] those of [3], [6] those of [5], [8] those of [7].")
               + std::string("\n");
    if (fields > 1)
        out += fill(tr("The odds are per field: the draws of all %1 fields counted together."), {groupedNumber(fields)})
               + "\n";
    return out;
}

std::string prizeText(const Prize& p)
{
    switch (p.kind) {
    case Prize::Kind::Unknown: return tr("unknown");
    case Prize::Kind::Fixed: return euros(p.cents) + " (" + tr("fixed") + ")";
    case Prize::Kind::Given: return euros(p.cents) + " (" + tr("given") + ")";
    default: return euros(p.cents);
    }
}

std::string classesTable(const SimSetting& s, const std::uint64_t (&perClass)[10])
{
    const Rules rules = s.plan.rules;
    std::size_t nameWidth = width(tr("Class"));
    for (int k = 1; k <= highestClass(rules); ++k)
        nameWidth = std::max(nameWidth, width(std::to_string(k) + " " + tr(className(rules, k))));
    // A system's fields win many times a tip's: the columns take the widest.
    std::size_t winsWidth = 12, wonWidth = 18;
    for (int k = 1; k <= highestClass(rules); ++k) {
        winsWidth = std::max(winsWidth, width(groupedNumber(perClass[k])) + 2);
        wonWidth = std::max(wonWidth, width(euros(Wide(perClass[k]) * s.prizes[std::size_t(k)].cents)) + 2);
    }
    const auto row = [&](const std::string& name, const std::string& odds, const std::string& prize,
                         const std::string& wins, const std::string& won) {
        return left(name, nameWidth + 2) + left(odds, 19) + right(prize, 18) + right(wins, winsWidth)
               + right(won, wonWidth) + "\n";
    };
    std::string out = row(tr("Class"), tr("exact odds"), tr("prize each"), tr("wins"), tr("won"));
    std::string unknown;
    for (int k = 1; k <= highestClass(rules); ++k) {
        const Prize& p = s.prizes[std::size_t(k)];
        const bool known = p.kind != Prize::Kind::Unknown;
        out += row(std::to_string(k) + " " + tr(className(rules, k)),
                   oneIn(double(Combinations) / double(combinationsOfClass(rules, k))), prizeText(p),
                   groupedNumber(perClass[k]), known ? euros(Wide(perClass[k]) * p.cents) : "-");
        if (!known)
            unknown += (unknown.empty() ? "" : ", ") + std::to_string(k);
    }
    if (!unknown.empty())
        out += fill(tr("The sources of the rules give no prize for class %1 at this stake: give it with "
                       "--prize K=EUR."),
                    {unknown})
               + "\n";
    return out;
}

std::string moneyLines(const SimSetting& s, const SimResult& r, const std::uint64_t (&perClass)[10])
{
    const std::uint64_t fields = fieldsOf(s.plan);
    const Money m = moneyOf(s.prizes, s.stake, r.draws, fields, perClass);
    const Expectation e = expectedReturn(s.plan.rules, s.prizes, s.stake);
    std::string out;
    out += label("Spent") + euros(m.spent) + " "
           + fill(fields == 1 ? tr("for %1 draws of one field at %3") : tr("for %1 draws of %2 fields at %3"),
                  {groupedNumber(r.draws), groupedNumber(fields), euros(s.stake)})
           + "\n";
    out += label("Won") + euros(m.won)
           + (m.leavesOutHits ? " " + std::string(tr("without the wins whose prize is unknown")) : "") + "\n";
    out += label("Net") + euros(m.won - m.spent) + "\n";
    const std::string longRun = decimalNumber(e.numerator, e.denominator, 4);
    out += label("Return")
           + (m.spent > 0 ? fill(tr("%1 € won per euro spent"), {decimalNumber(m.won, m.spent, 4)}) : std::string("-"))
           + "; "
           + fill(e.complete ? tr("in the long run %1 €")
                             : tr("in the long run at least %1 €, the unknown prizes left out"),
                  {longRun})
           + "\n";
    return out;
}

// A line for each tip and each system: its numbers, fields, wins of each
// class and what they won.
std::string slipTable(const SimSetting& s, const SimResult& r)
{
    const SimPlan& plan = s.plan;
    const int classes = highestClass(plan.rules);
    const std::vector<ClassTally> wins = winsOf(plan, r.tallies);
    std::vector<std::string> names, numbers;
    std::vector<std::uint64_t> fields;
    for (std::size_t i = 0; i < plan.tips.size(); ++i) {
        names.push_back(fill(tr("tip %1"), {std::to_string(i + 1)}));
        numbers.push_back(tipText(plan.tips[i]));
        fields.push_back(1);
    }
    for (std::size_t i = 0; i < plan.systems.size(); ++i) {
        names.push_back(fill(tr("system %1"), {std::to_string(i + 1)}));
        numbers.push_back(numbersText(plan.systems[i]));
        fields.push_back(fieldsOfSystem(plan.systems[i]));
    }
    std::size_t nameWidth = 0, numbersWidth = width(tr("numbers")), fieldsWidth = width(tr("fields"));
    for (std::size_t i = 0; i < names.size(); ++i) {
        nameWidth = std::max(nameWidth, width(names[i]));
        numbersWidth = std::max(numbersWidth, width(numbers[i]));
        fieldsWidth = std::max(fieldsWidth, width(groupedNumber(fields[i])));
    }
    std::size_t w[10] = {};
    for (int k = 1; k <= classes; ++k) {
        w[k] = std::to_string(k).size() + 3;
        for (const ClassTally& t : wins)
            w[k] = std::max(w[k], width(groupedNumber(t.perClass[k])) + 2);
    }
    std::string out =
        left("", nameWidth + 1) + left(tr("numbers"), numbersWidth + 1) + right(tr("fields"), fieldsWidth);
    for (int k = 1; k <= classes; ++k)
        out += right("[" + std::to_string(k) + "]", w[k]);
    out += right(tr("won"), 20) + "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += left(names[i], nameWidth + 1) + left(numbers[i], numbersWidth + 1)
               + right(groupedNumber(fields[i]), fieldsWidth);
        for (int k = 1; k <= classes; ++k)
            out += right(groupedNumber(wins[i].perClass[k]), w[k]);
        const Money m = moneyOf(s.prizes, s.stake, r.draws, fields[i], wins[i].perClass);
        out += right(euros(m.won), 20) + "\n";
    }
    out += tr("[k]: the fields that won class k, each win counted.") + std::string("\n");
    return out;
}

} // namespace

std::string simText(const SimSetting& s, const SimResult& r)
{
    const SimPlan& plan = s.plan;
    const ClassTally total = totalWins(plan, r.tallies);
    const auto& perClass = total.perClass;
    const double rate = r.seconds > 0 ? double(r.draws) / r.seconds : 0;

    std::string out;
    if (r.interrupted)
        out +=
            fill(tr("CUT SHORT by Ctrl-C after %1 draws: this is the report of those draws."), {groupedNumber(r.draws)})
            + "\n\n";
    out += label("Seed")
           + fill(plan.threads == 1 ? tr("%1, one thread, engine %3") : tr("%1, %2 threads, engine %3"),
                  {std::to_string(plan.seed), std::to_string(plan.threads), s.engine})
           + "\n";
    out += label("Rules") + rulesLine(plan.rules) + "\n";
    const bool oneTip = plan.tips.size() == 1 && plan.systems.empty();
    // Where the tip and the Superzahl came from, when not from the command line.
    const char* tipLine = s.tipFromSeed && s.superFromSeed ? trLater("%1, Superzahl %2, both from the seed")
                          : s.tipFromSeed                  ? trLater("%1 from the seed, Superzahl %2")
                          : s.superFromSeed                ? trLater("%1, Superzahl %2 from the seed")
                                                           : trLater("%1, Superzahl %2");
    if (oneTip) {
        out += label("Tip") + fill(tr(tipLine), {tipText(plan.tips[0]), std::to_string(plan.superZahl)}) + "\n";
    } else {
        out += label("Tips")
               + fill(s.superFromSeed ? tr("%1 fields, Superzahl %2 for all, from the seed")
                                      : tr("%1 fields, Superzahl %2 for all"),
                      {groupedNumber(fieldsOf(plan)), std::to_string(plan.superZahl)})
               + "\n";
    }
    if (plan.until)
        out += label("Until") + untilLine(s, r) + "\n";
    out += label("Draws")
           + fill(tr("%1 in %2 s, %3 a second"),
                  {groupedNumber(r.draws), fixed(r.seconds, 2), groupedNumber(std::llround(rate))})
           + "\n";
    out += left("", width(label("Draws"))) + fill(tr("as many as %1 years of two draws a week"), {years(r.draws)})
           + "\n\n";
    out += countersTable(plan, r, perClass) + "\n";
    out += classesTable(s, perClass) + "\n";
    if (!oneTip)
        out += slipTable(s, r) + "\n";
    out += moneyLines(s, r, perClass);
    return out;
}
