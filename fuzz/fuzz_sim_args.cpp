// Feeds any list of arguments (the input split at its NUL bytes) to
// lotto-sim's command line: it must give either settings within their ranges
// or one line of refusal, never a crash or a hang, and the same answer twice.
#include "SimOptions.h"
#include "SimRules.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkSettings(const SimOptions& o)
{
    if (o.help || o.version)
        return;
    if (o.merge) { // the run comes from the parts' files
        require(!o.files.empty() && !o.draws && !o.years && !o.seed && o.tips.empty() && !o.superZahl && !o.threads
                && !o.stake && o.systems.empty() && o.prizes.empty() && o.until == 0 && !o.part
                && o.rules == std::vector<Rules>{Rules::Classic} && !o.losnummer && !o.spiel77 && !o.super6
                && !o.untilSide);
        return;
    }
    require(o.files.empty());
    require(!o.rules.empty() && (o.rules.size() == 1 || (o.until == 0 && o.plot.empty() && o.moneyPlot.empty())));
    int classes = 9;
    for (std::size_t i = 0; i < o.rules.size(); ++i) {
        classes = std::min(classes, highestClass(o.rules[i]));
        require(rulesNamed(rulesName(o.rules[i])) == o.rules[i]);
        for (std::size_t j = 0; j < i; ++j)
            require(o.rules[i] != o.rules[j]);
    }
    require(o.draws.has_value() || o.years.has_value() || o.until > 0 || o.untilSide);
    require(!o.untilSide
            || (o.untilSide->klasse >= 1 && o.untilSide->klasse <= sideRules(o.untilSide->game).digits
                && (o.untilSide->game == SideGame::Spiel77 ? o.spiel77 : o.super6)));
    require(!(o.draws && o.years) && (!o.years || *o.years <= UINT64_MAX / 104));
    require(o.plot.empty() || o.plot != o.moneyPlot);
    require(o.tips.size() + o.systems.size() <= std::size_t(MaxTips));
    for (const SystemNumbers& system : o.systems) {
        require(system.size() >= 7 && system.size() <= 13);
        for (std::size_t i = 0; i < system.size(); ++i) {
            require(system[i] >= 1 && system[i] <= 49);
            for (std::size_t j = 0; j < i; ++j)
                require(system[i] != system[j]);
        }
    }
    for (const TipNumbers& tip : o.tips) {
        for (std::size_t i = 0; i < tip.size(); ++i) {
            require(tip[i] >= 1 && tip[i] <= 49);
            for (std::size_t j = 0; j < i; ++j)
                require(tip[i] != tip[j]);
        }
    }
    require(!o.superZahl || (*o.superZahl >= 0 && *o.superZahl <= 9));
    // The Losnummer's last digit is the Superzahl.
    require(!o.losnummer || (*o.losnummer <= 9999999 && (!o.superZahl || *o.superZahl == int(*o.losnummer % 10))));
    require(!o.threads || (*o.threads >= 1 && *o.threads <= 256));
    require(o.until >= 0 && o.until <= classes);
    if (o.part) {
        require(o.part->first >= 1 && o.part->first <= o.part->second && o.part->second <= 65536);
        require(o.json && (o.draws || o.years) && o.until == 0 && !o.untilSide && o.plot.empty()
                && o.moneyPlot.empty());
    }
    require(!o.stake || (*o.stake >= 1 && *o.stake <= 1000000));
    for (std::size_t i = 0; i < o.prizes.size(); ++i) {
        require(o.prizes[i].klasse >= 1 && o.prizes[i].klasse <= classes);
        require(o.prizes[i].cents >= 0 && o.prizes[i].cents <= Cents{100000000000});
        for (std::size_t j = 0; j < i; ++j)
            require(o.prizes[i].klasse != o.prizes[j].klasse);
    }
}

bool sameSettings(const SimOptions& a, const SimOptions& b)
{
    const auto prizesOf = [](const SimOptions& o) {
        std::vector<std::pair<int, Cents>> p;
        for (const GivenPrize& g : o.prizes)
            p.emplace_back(g.klasse, g.cents);
        return p;
    };
    return a.seed == b.seed && a.draws == b.draws && a.years == b.years && a.moneyPlot == b.moneyPlot
           && a.tips == b.tips && a.systems == b.systems && a.superZahl == b.superZahl && a.threads == b.threads
           && a.rules == b.rules && a.stake == b.stake && prizesOf(a) == prizesOf(b) && a.until == b.until
           && a.plot == b.plot && a.json == b.json && a.help == b.help && a.version == b.version && a.part == b.part
           && a.merge == b.merge && a.files == b.files && a.losnummer == b.losnummer && a.spiel77 == b.spiel77
           && a.super6 == b.super6 && a.untilSide == b.untilSide;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    const char* text = reinterpret_cast<const char*>(data);
    for (std::size_t start = 0; start <= size;) {
        const auto* end = std::find(text + start, text + size, '\0');
        args.emplace_back(text + start, end);
        start = std::size_t(end - text) + 1;
    }
    const SimParse first = parseSimArgs(args);
    const SimParse again = parseSimArgs(args);
    require(first.error == again.error);
    if (!first.error.empty()) {
        // One line: printable, no line break, and no settings relied upon.
        require(std::none_of(first.error.begin(), first.error.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }));
        return 0;
    }
    require(sameSettings(first.options, again.options));
    checkSettings(first.options);
    return 0;
}
