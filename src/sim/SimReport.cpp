#include "SimReport.h"

#include "SideReport.h"
#include "SimFormat.h"
#include "SimLanguage.h"
#include "SimOdds.h"
#include "SimRules.h"
#include "SimSlip.h"
#include "SimTable.h"
#include "SimVerdict.h"

#include <cmath>

namespace {

std::string fixed(double value, int places)
{
    const double unit = std::pow(10.0, places);
    return decimalNumber(static_cast<Wide>(std::llround(value * unit)), static_cast<Wide>(unit), places);
}

// The labels at the left of the report's lines, with a column of their own.
std::size_t labelWidth()
{
    static const std::size_t w = [] {
        std::size_t most = 8;
        for (const char* l :
             {"Seed", "Rules", "Tip", "Tips", "Until", "Draws", "Years", "Spent", "Won", "Net", "Return"})
            most = std::max(most, textWidth(tr(l)));
        return most + 1;
    }();
    return w;
}

// A labelled line of the report, wrapped at the width. (The name marks the
// label for the catalogue, scripts/translations.sh.)
std::string label(const char* english, const std::string& text, std::size_t width)
{
    return labelled(tr(english), labelWidth(), text, width);
}

// "[3]"
std::string slotText(int k)
{
    std::string text = "[";
    text += std::to_string(k);
    return text += "]";
}

// "1 in 56.66" below a thousand, "1 in 139,838,160" above.
std::string oneIn(double odds)
{
    return fill(tr("1 in %1"), {odds >= 1000 ? groupedNumber(std::llround(odds)) : fixed(odds, 2)});
}

// The slip's tips and systems, one a line below the label.
std::string entryLines(const SimPlan& plan, std::size_t width)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < plan.tips.size(); ++i)
        entries.emplace_back(fill(tr("tip %1"), {std::to_string(i + 1)}),
                             numbersText({plan.tips[i].begin(), plan.tips[i].end()}));
    for (std::size_t i = 0; i < plan.systems.size(); ++i)
        entries.emplace_back(
            fill(tr("system %1"), {std::to_string(i + 1)}),
            fill(tr("%1, %2 fields"), {numbersText(plan.systems[i]), groupedNumber(fieldsOfSystem(plan.systems[i]))}));
    std::size_t nameWidth = 0;
    for (const auto& [name, numbers] : entries)
        nameWidth = std::max(nameWidth, textWidth(name) + 2);
    std::string out;
    const std::string indent(labelWidth(), ' ');
    for (const auto& [name, numbers] : entries)
        out += labelled(indent + name, labelWidth() + nameWidth, numbers, width);
    return out;
}

std::string untilText(const SimSetting& s, const SimResult& r)
{
    const SimPlan& plan = s.plan;
    const std::string klasse = classText(plan.rules, plan.until);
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
        if (!list.empty())
            list += ", ";
        list += std::to_string(i < plan.tips.size() ? i + 1 : i - plan.tips.size() + 1);
    }
    std::string at = fill(tr("%1 came in draw %2"), {klasse, groupedNumber(r.draws)});
    if (plan.tips.size() == 1 && plan.systems.empty())
        return at;
    std::string on = tips.empty() ? "" : fill(tr("on tip %1"), {tips});
    if (!systems.empty())
        on += (on.empty() ? "" : ", ") + fill(tr("on system %1"), {systems});
    return at + ", " + on;
}

std::string runLines(const SimSetting& s, const SimResult& r, std::size_t width)
{
    const double rate = r.seconds > 0 ? double(r.draws) / r.seconds : 0;
    const std::string seconds = fixed(r.seconds, 2), perSecond = groupedNumber(std::llround(rate));
    // The time and the rate on a line of their own: a machine's speed never
    // changes where the report's lines break.
    if (s.inYears)
        return label("Years",
                     fill(tr("%1 years of two draws a week, %2 draws"),
                          {yearsText(Wide(r.draws)), groupedNumber(r.draws)}),
                     width)
               + labelled("", labelWidth(), fill(tr("in %1 s, %2 a second"), {seconds, perSecond}), width);
    return label("Draws", fill(tr("%1 in %2 s, %3 a second"), {groupedNumber(r.draws), seconds, perSecond}), width)
           + labelled("", labelWidth(), fill(tr("as many as %1 years of two draws a week"), {yearsText(Wide(r.draws))}),
                      width);
}

std::string hitsTable(const SimPlan& plan, const SimResult& r, const std::uint64_t (&perClass)[ClassSlots],
                      std::size_t width)
{
    const auto treffer = trefferOf(plan.rules, perClass);
    const std::uint64_t fields = fieldsOf(plan);
    TextTable table({{tr("Hits"), false}, {tr("count")}, {tr("observed odds"), false}, {tr("exact odds"), false}});
    for (int slot = 1; slot <= highestClass(plan.rules); ++slot) {
        const std::uint64_t count = treffer[std::size_t(slot)];
        table.add({slotText(slot) + " " + tr(className(plan.rules, slot)), groupedNumber(count),
                   count ? oneIn(double(r.draws) * double(fields) / double(count)) : "-",
                   oneIn(exactOdds(plan.rules, slot))});
    }
    std::string out = table.text(width);
    if (ruleSetRow(plan.rules).counters == Counters::WithClassAbove)
        out += paragraph(tr("[2], [4], [6] and [8] also count the draws of the class above them."), width);
    if (fields > 1)
        out += paragraph(
            fill(tr("The odds are per field: the draws of all %1 fields counted together."), {groupedNumber(fields)}),
            width);
    return out;
}

std::string classesTable(const SimSetting& s, const std::uint64_t (&perClass)[ClassSlots], std::size_t width)
{
    const Rules rules = s.plan.rules;
    TextTable table({{tr("Class"), false}, {tr("prize each")}, {tr("wins")}, {tr("won")}});
    std::string fixed, given, unknown;
    const auto list = [](std::string& to, int k) { to += (to.empty() ? "" : ", ") + std::to_string(k); };
    for (int k = 1; k <= highestClass(rules); ++k) {
        const Prize& p = s.prizes[std::size_t(k)];
        const bool known = p.kind != Prize::Kind::Unknown;
        table.add({std::to_string(k) + " " + tr(className(rules, k)), known ? euroText(p.cents) : tr("unknown"),
                   groupedNumber(perClass[k]), known ? euroText(Wide(perClass[k]) * p.cents) : "-"});
        if (p.kind == Prize::Kind::Fixed)
            list(fixed, k);
        if (p.kind == Prize::Kind::Given)
            list(given, k);
        if (!known)
            list(unknown, k);
    }
    std::vector<std::string> but;
    if (!fixed.empty())
        but.push_back(fill(tr("class %1 fixed by the rules"), {fixed}));
    if (!given.empty())
        but.push_back(fill(tr("class %1 given with --prize"), {given}));
    if (!unknown.empty())
        but.push_back(fill(tr("class %1 unknown"), {unknown}));
    std::string prizes = tr("Each prize is its class's theoretical quota");
    for (std::size_t i = 0; i < but.size(); ++i)
        prizes
            .append(i == 0                ? std::string(", ") + tr("but for")
                    : i + 1 == but.size() ? std::string(" ") + tr("and")
                                          : ",")
            .append(" ")
            .append(but[i]);
    std::string out = table.text(width) + paragraph(prizes + ".", width);
    if (!unknown.empty())
        out += paragraph(fill(tr("The sources of the rules give no prize for class %1 at this stake: give it with "
                                 "--prize K=EUR."),
                              {unknown}),
                         width);
    return out;
}

std::string moneyLines(const SimSetting& s, const SimResult& r, const std::uint64_t (&perClass)[ClassSlots],
                       std::size_t width)
{
    const std::uint64_t fields = fieldsOf(s.plan);
    const Money m = moneyOf(s.prizes, s.stake, r.draws, fields, perClass);
    const Expectation e = expectedReturn(s.plan.rules, s.prizes, s.stake);
    const std::string draws = s.inYears
                                  ? fill(tr("%2 years (%1 draws)"), {groupedNumber(r.draws), yearsText(Wide(r.draws))})
                                  : fill(tr("%1 draws"), {groupedNumber(r.draws)});
    std::string out;
    out += label("Spent",
                 euroText(m.spent) + " "
                     + fill(fields == 1 ? tr("for %1 of one field at %3") : tr("for %1 of %2 fields at %3"),
                            {draws, groupedNumber(fields), euroText(s.stake)}),
                 width);
    out += label("Won",
                 euroText(m.won)
                     + (m.leavesOutHits ? std::string(" ") + tr("without the wins whose prize is unknown") : ""),
                 width);
    out += label("Net", euroText(m.won - m.spent), width);
    const std::string longRun = decimalNumber(e.numerator, e.denominator, 4);
    out +=
        label("Return",
              (m.spent > 0 ? fill(tr("%1 € won per euro spent"), {decimalNumber(m.won, m.spent, 4)}) : std::string("-"))
                  + "; "
                  + fill(e.complete ? tr("in the long run %1 €")
                                    : tr("in the long run at least %1 €, the unknown prizes left out"),
                         {longRun}),
              width);
    return out;
}

// A line for each tip and each system: its fields, its wins of each class
// and what they won.
std::string slipTable(const SimSetting& s, const SimResult& r, std::size_t width)
{
    const SimPlan& plan = s.plan;
    const int classes = highestClass(plan.rules);
    const std::vector<ClassTally> wins = winsOf(plan, r.tallies);
    std::vector<TextColumn> columns{{tr("Slip"), false}, {tr("fields")}};
    for (int k = 1; k <= classes; ++k)
        columns.push_back({slotText(k)});
    columns.push_back({tr("won")});
    TextTable table(std::move(columns));
    for (std::size_t i = 0; i < wins.size(); ++i) {
        const bool tip = i < plan.tips.size();
        const std::uint64_t fields = tip ? 1 : fieldsOfSystem(plan.systems[i - plan.tips.size()]);
        std::vector<std::string> row{
            fill(tip ? tr("tip %1") : tr("system %1"), {std::to_string(tip ? i + 1 : i - plan.tips.size() + 1)}),
            groupedNumber(fields)};
        for (int k = 1; k <= classes; ++k)
            row.push_back(groupedNumber(wins[i].perClass[k]));
        row.push_back(euroText(moneyOf(s.prizes, s.stake, r.draws, fields, wins[i].perClass).won));
        table.add(std::move(row));
    }
    return table.text(width) + paragraph(tr("[k]: the fields that won class k, each win counted."), width);
}

std::string verdictLines(const SimSetting& s, const SimResult& r, std::size_t width)
{
    std::string out = std::string(tr("In plain words")) + "\n";
    for (const std::string& p : simVerdict(s, r, slipOdds(s.plan)))
        out += paragraph(p, width);
    for (const std::string& p : sideVerdict(s, r))
        out += paragraph(p, width);
    return out;
}

} // namespace

std::string simText(const SimSetting& s, const SimResult& r, std::size_t width)
{
    width = std::max(width, NarrowestWidth);
    const SimPlan& plan = s.plan;
    const ClassTally total = totalWins(plan, r.tallies);
    const auto& perClass = total.perClass;

    std::string out;
    if (r.interrupted)
        out += paragraph(fill(tr("CUT SHORT by Ctrl-C after %1 draws: this is the report of those draws."),
                              {groupedNumber(r.draws)}),
                         width)
               + "\n";
    out += label("Seed",
                 fill(plan.threads == 1 ? tr("%1, one thread, engine %3") : tr("%1, %2 threads, engine %3"),
                      {std::to_string(plan.seed), std::to_string(plan.threads), s.engine}),
                 width);
    out += label("Rules", tr(ruleSetRow(plan.rules).line), width);
    const bool oneTip = plan.tips.size() == 1 && plan.systems.empty();
    // Where the tip and the Superzahl came from, when not from the command line.
    const char* tipLine = s.tipFromSeed && s.superFromSeed ? trLater("%1, Superzahl %2, both from the seed")
                          : s.tipFromSeed                  ? trLater("%1 from the seed, Superzahl %2")
                          : s.superFromSeed                ? trLater("%1, Superzahl %2 from the seed")
                                                           : trLater("%1, Superzahl %2");
    if (oneTip) {
        out += label("Tip",
                     fill(tr(tipLine),
                          {numbersText({plan.tips[0].begin(), plan.tips[0].end()}), std::to_string(plan.superZahl)}),
                     width);
    } else {
        out += label("Tips",
                     fill(s.superFromSeed ? tr("%1 fields, Superzahl %2 for all, from the seed")
                                          : tr("%1 fields, Superzahl %2 for all"),
                          {groupedNumber(fieldsOf(plan)), std::to_string(plan.superZahl)}),
                     width)
               + entryLines(plan, width);
    }
    if (plan.until)
        out += label("Until", untilText(s, r), width);
    else if (plan.untilSide)
        out += label("Until", sideUntilText(s, r), width);
    out += runLines(s, r, width) + "\n";
    out += hitsTable(plan, r, perClass, width) + "\n";
    out += classesTable(s, perClass, width) + "\n";
    if (!oneTip)
        out += slipTable(s, r, width) + "\n";
    out += moneyLines(s, r, perClass, width) + "\n";
    out += sideLotteriesText(s, r, width);
    out += verdictLines(s, r, width);
    return out;
}

std::string ruleSetsText(const std::vector<SimSetting>& settings, const SimResult& r, std::size_t width)
{
    width = std::max(width, NarrowestWidth);
    TextTable table({{tr("Rules"), false},
                     {tr("stake")},
                     {tr("spent")},
                     {tr("won")},
                     {tr("net")},
                     {tr("per €")},
                     {"[1]"},
                     {"[2]"},
                     {"[3]"}});
    const auto whole = [](Wide cents) { return decimalNumber(cents, 100, 0); };
    for (const SimSetting& s : settings) {
        const ClassTally total = totalWins(s.plan, r.tallies);
        const Money m = moneyOf(s.prizes, s.stake, r.draws, fieldsOf(s.plan), total.perClass);
        table.add({tr(rulesName(s.plan.rules)), euroAmount(s.stake), whole(m.spent), whole(m.won),
                   whole(m.won - m.spent), m.spent > 0 ? decimalNumber(m.won, m.spent, 4) : "-",
                   groupedNumber(total.perClass[1]), groupedNumber(total.perClass[2]),
                   groupedNumber(total.perClass[3])});
    }
    return paragraph(tr("The rule sets side by side, on the same draws, in whole euros:"), width) + table.text(width)
           + paragraph(tr("per €: won per euro spent; [k]: the wins of each rule set's own class k."), width);
}
