#include "SimOptions.h"

#include "SideLottery.h"
#include "SimFormat.h"
#include "SimLanguage.h"
#include "SimPlan.h"
#include "SimRules.h"
#include "SimSlip.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace {

// One option of the command line: its name, the name of its value in the
// usage (none for a flag), the range of a whole-number value, how the value
// is stored, and its line in the usage.
struct Option {
    const char* name;
    const char* value;
    std::uint64_t min, max;
    std::string (*store)(SimOptions&, const Option&, const std::string&);
    const char* help;
    unsigned most = 1; // how often it may be given
};

bool parseWhole(const std::string& text, std::uint64_t& out)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Parses a whole number within min..max; the reason it is refused, or empty.
std::string parseWhole(const std::string& option, const std::string& text, std::uint64_t min, std::uint64_t max,
                       std::uint64_t& out)
{
    if (parseWhole(text, out) && out >= min && out <= max)
        return {};
    return option + ": \"" + text + "\" is not a whole number from " + groupedNumber(Wide(min), NumberStyle{}) + " to "
           + groupedNumber(Wide(max), NumberStyle{});
}

// The type a member holds, also where it is optional.
template <class T>
struct Held {
    using type = T;
};
template <class T>
struct Held<std::optional<T>> {
    using type = T;
};

template <auto member>
std::string storeWhole(SimOptions& o, const Option& option, const std::string& text)
{
    std::uint64_t n = 0;
    std::string why = parseWhole(option.name, text, option.min, option.max, n);
    o.*member = static_cast<typename Held<std::remove_cvref_t<decltype(o.*member)>>::type>(n);
    return why;
}

template <auto member>
std::string storeFlag(SimOptions& o, const Option&, const std::string&)
{
    o.*member = true;
    return {};
}

// Different whole numbers within the option's range, split at commas, at
// most `most` of them.
std::string parseNumbers(const Option& option, const std::string& text, std::size_t most,
                         std::vector<std::int32_t>& numbers)
{
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        std::uint64_t n;
        if (std::string why = parseWhole(option.name, text.substr(start, comma - start), option.min, option.max, n);
            !why.empty())
            return why;
        if (numbers.size() == most)
            return std::string(option.name) + ": more than " + (most == 6 ? "six" : std::to_string(most)) + " numbers";
        if (std::find(numbers.begin(), numbers.end(), static_cast<std::int32_t>(n)) != numbers.end())
            return std::string(option.name) + ": " + std::to_string(n) + " appears twice";
        numbers.push_back(static_cast<std::int32_t>(n));
        start = comma + 1;
    }
    return {};
}

std::string storeTip(SimOptions& o, const Option& option, const std::string& text)
{
    std::vector<std::int32_t> numbers;
    if (std::string why = parseNumbers(option, text, 6, numbers); !why.empty())
        return why;
    if (numbers.size() < 6)
        return std::string(option.name) + ": six numbers needed, " + std::to_string(numbers.size()) + " given";
    std::copy(numbers.begin(), numbers.end(), o.tips.emplace_back().begin());
    return {};
}

std::string storeSystem(SimOptions& o, const Option& option, const std::string& text)
{
    SystemNumbers& system = o.systems.emplace_back();
    if (std::string why = parseNumbers(option, text, MostSystemNumbers, system); !why.empty())
        return why;
    if (system.size() < FewestSystemNumbers)
        return std::string(option.name) + ": " + std::to_string(FewestSystemNumbers) + " to "
               + std::to_string(MostSystemNumbers) + " numbers needed, " + std::to_string(system.size()) + " given";
    return {};
}

// An amount in euros with at most two decimals after a full stop or a comma
// ("1.20", "1,2", "5"), as cents within min..max cents.
std::string parseEuros(const std::string& option, const std::string& text, std::uint64_t min, std::uint64_t max,
                       Cents& out)
{
    const std::string why = option + ": \"" + text + "\" is not an amount in euros from "
                            + euroAmount(Wide(min), NumberStyle{}) + " to " + euroAmount(Wide(max), NumberStyle{})
                            + ", such as 1.20";
    const std::size_t point = text.find_first_of(".,");
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    std::uint64_t euros = 0, cents = 0;
    if (!parseWhole(whole, euros) || euros > max / 100 || fraction.size() > 2
        || (point != std::string::npos && !parseWhole(fraction, cents)))
        return why;
    cents = euros * 100 + (fraction.size() == 1 ? cents * 10 : cents);
    if (cents < min || cents > max)
        return why;
    out = static_cast<Cents>(cents);
    return {};
}

std::string storeStake(SimOptions& o, const Option& option, const std::string& text)
{
    return parseEuros(option.name, text, option.min, option.max, o.stake.emplace());
}

std::string storePrize(SimOptions& o, const Option& option, const std::string& text)
{
    const std::size_t eq = text.find('=');
    std::uint64_t k = 0;
    if (eq == std::string::npos || !parseWhole(text.substr(0, eq), k) || k < 1 || k > MostClasses)
        return std::string(option.name) + ": \"" + text + "\" is not a class and an amount such as 9=6.00";
    for (const GivenPrize& g : o.prizes)
        if (g.klasse == static_cast<int>(k))
            return std::string(option.name) + ": class " + std::to_string(k) + " is given twice";
    GivenPrize& given = o.prizes.emplace_back();
    given.klasse = static_cast<int>(k);
    return parseEuros(option.name, text.substr(eq + 1), option.min, option.max, given.cents);
}

// "classic, 2013 or current": every rule set, as a refusal lists them.
std::string ruleSetNames()
{
    std::string names;
    for (std::size_t i = 0; i < std::size(ruleSetRows); ++i)
        names.append(i == 0 ? "" : i + 1 < std::size(ruleSetRows) ? ", " : " or ").append(ruleSetRows[i].name);
    return names;
}

std::string storeRules(SimOptions& o, const Option& option, const std::string& text)
{
    o.rules.clear();
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string name = text.substr(start, comma - start);
        const std::optional<Rules> rules = rulesNamed(name);
        if (!rules)
            return std::string(option.name) + ": \"" + name + "\" is not a rule set: " + ruleSetNames();
        if (std::find(o.rules.begin(), o.rules.end(), *rules) != o.rules.end())
            return std::string(option.name) + ": " + name + " appears twice";
        o.rules.push_back(*rules);
        start = comma + 1;
    }
    return {};
}

std::string storePart(SimOptions& o, const Option& option, const std::string& text)
{
    const std::size_t slash = text.find('/');
    std::uint64_t i = 0, n = 0;
    if (slash == std::string::npos || !parseWhole(text.substr(0, slash), i) || !parseWhole(text.substr(slash + 1), n)
        || n < 1 || n > option.max || i < 1 || i > n)
        return std::string(option.name) + ": \"" + text
               + "\" is not a part I/N with 1 <= I <= N <= " + groupedNumber(Wide(option.max), NumberStyle{});
    o.part.emplace(static_cast<unsigned>(i), static_cast<unsigned>(n));
    return {};
}

// A class of the rules, or of a side lottery: "spiel77:1", "super6:6".
std::string storeUntil(SimOptions& o, const Option& option, const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        std::uint64_t k = 0;
        std::string why = parseWhole(option.name, text, option.min, option.max, k);
        o.until = static_cast<int>(k);
        return why;
    }
    const std::optional<SideGame> game = sideGameNamed(text.substr(0, colon));
    std::uint64_t k = 0;
    if (!game)
        return std::string(option.name) + ": \"" + text
               + "\" is not a class K or a side lottery's, spiel77:K or super6:K";
    const int digits = sideRules(*game).digits;
    if (!parseWhole(text.substr(colon + 1), k) || k < 1 || k > std::uint64_t(digits))
        return std::string(option.name) + ": " + sideRules(*game).name + " has classes 1 to " + std::to_string(digits)
               + ", not \"" + text.substr(colon + 1) + "\"";
    o.untilSide = SideClass{*game, static_cast<int>(k)};
    return {};
}

// Seven digits, leading zeros kept: 0123456.
std::string storeLosnummer(SimOptions& o, const Option& option, const std::string& text)
{
    std::uint64_t n = 0;
    if (text.size() != 7 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })
        || !parseWhole(text, n))
        return std::string(option.name) + ": \"" + text + "\" is not a Losnummer of seven digits, such as 0123456";
    o.losnummer = static_cast<std::uint32_t>(n);
    return {};
}

template <auto member>
std::string storeFile(SimOptions& o, const Option& option, const std::string& text)
{
    if (text.empty())
        return std::string(option.name) + ": the file name is empty";
    o.*member = text;
    return {};
}

constexpr std::uint64_t maxStake = 1000000, maxPrize = std::uint64_t{100000000000};

const Option options[] = {
    {"--draws", "N", 0, MostDraws, storeWhole<&SimOptions::draws>,
     trLater("how many draws; needed unless --years or --until gives the end, and with --until the most to make")},
    {"--years", "Y", 0, MostDraws / DrawsPerYear, storeWhole<&SimOptions::years>,
     trLater("Y years of two draws a week, 104 draws a year, in place of --draws; the report then speaks in "
             "years")},
    {"--seed", "S", 0, std::numeric_limits<std::uint32_t>::max(), storeWhole<&SimOptions::seed>,
     trLater("seed of the generator, 0 to 4,294,967,295 (default: the clock's second, as the window does)")},
    {"--tip", "A,B,C,D,E,F", 1, 49, storeTip,
     trLater("six different numbers from 1 to 49 (default: the tip the seed stands for); give it up to 12 times for "
             "the twelve "
             "fields of a play slip, all classified on the same draws"),
     MaxTips},
    {"--super", "Z", 0, 9, storeWhole<&SimOptions::superZahl>,
     trLater("the super number of the slip, for all its tips, 0 to 9 (default: the one the seed stands for)")},
    {"--system", "A,B,...", 1, 49, storeSystem,
     trLater("a system (Vollsystem): 7 to 13 different numbers from 1 to 49, playing every field of six of them, "
             "C(7,6) = 7 to C(13,6) = 1716 fields; may be given several times and with --tip, up to 12 tips and "
             "systems on one slip"),
     MaxTips},
    {"--rules", "R[,R...]", 0, 0, storeRules,
     trLater("classic: the window's eight classes with the Zusatzzahl, in force until 4 May 2013 (default); 2013: "
             "nine classes, Superzahl from two right, 4 May 2013 to 22 September 2020; current: the nine classes "
             "since 23 September 2020. Several, such as classic,2013,current: the same draws reported under each "
             "in turn")},
    {"--stake", "EUR", 1, maxStake, storeStake,
     trLater("the stake per field and draw (default: 0.75 classic, 1.00 2013, 1.20 current)")},
    {"--prize", "K=EUR", 0, maxPrize, storePrize,
     trLater("the prize of one win of class K instead of its quota; may be given for each class"), MostClasses},
    {"--until", "K", 1, MostClasses, storeUntil,
     trLater("draw until the first draw of class K for any field, or of class K of a side lottery played, spiel77:K "
             "or super6:K (or --draws draws, --years years)")},
    {"--spiel77", nullptr, 0, 0, storeFlag<&SimOptions::spiel77>,
     trLater("play Spiel 77 too: the seven digits of the Losnummer against a winning number of its own, 2.50 EUR a "
             "draw")},
    {"--super6", nullptr, 0, 0, storeFlag<&SimOptions::super6>,
     trLater("play Super 6 too: the last six digits of the Losnummer against a winning number of its own, 1.25 EUR a "
             "draw")},
    {"--losnummer", "NNNNNNN", 0, 0, storeLosnummer,
     trLater("the slip's seven-digit Losnummer, such as 0123456; its last digit is the Superzahl (default: from the "
             "seed)")},
    {"--threads", "T", 1, MostThreads, storeWhole<&SimOptions::threads>,
     trLater("draw on T threads, 1 to 256 (default: every processor the process may run on); every T draws the "
             "very same stream")},
    {"--part", "I/N", 1, 65536, storePart,
     trLater("make the I-th of N consecutive parts of the run's draws, as JSON for --merge (needs --json)")},
    {"--merge", nullptr, 0, 0, storeFlag<&SimOptions::merge>,
     trLater("read the parts' JSON files named after the options and report the whole run")},
    {"--plot", "FILE", 0, 0, storeFile<&SimOptions::plot>,
     trLater("draw the observed odds of every class over the run against the exact odds into FILE.svg or FILE.png")},
    {"--plot-money", "FILE", 0, 0, storeFile<&SimOptions::moneyPlot>,
     trLater("draw the slip's net money over the years of the run, with the expected line and the band of 95 in "
             "100 runs, into FILE.svg or FILE.png")},
    {"--json", nullptr, 0, 0, storeFlag<&SimOptions::json>, trLater("print one JSON object instead of the report")},
    {"--help", nullptr, 0, 0, storeFlag<&SimOptions::help>, trLater("print this text")},
    {"--version", nullptr, 0, 0, storeFlag<&SimOptions::version>, trLater("print the name and version")},
};

const Option* findOption(const std::string& name)
{
    const std::string wanted = name == "-h" ? "--help" : name;
    const auto found =
        std::find_if(std::begin(options), std::end(options), [&](const Option& o) { return wanted == o.name; });
    return found == std::end(options) ? nullptr : found;
}

// Code points, not bytes, make the width of a line.
std::size_t width(const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The help lines in the user's language wrapped to the width of a terminal,
// beside their option.
std::string optionLines()
{
    constexpr std::size_t indent = 16, columns = 78;
    std::string out;
    for (const Option& o : options) {
        std::string line = std::string("  ") + o.name + (o.value ? std::string(" ") + o.value : "");
        if (width(line) >= indent) { // the help goes below a long option
            out += line + "\n";
            line.clear();
        }
        line.resize(indent, ' ');
        std::size_t start = 0;
        for (const std::string help = tr(o.help); start < help.size();) {
            std::size_t end = help.find(' ', start);
            end = end == std::string::npos ? help.size() : end;
            if (width(line) > indent && width(line) + 1 + width(help.substr(start, end - start)) > columns) {
                out += line + "\n";
                line.assign(indent, ' ');
            }
            if (width(line) > indent)
                line += ' ';
            line += help.substr(start, end - start);
            start = end + 1;
        }
        out += line + "\n";
    }
    return out;
}

} // namespace

std::string simUsage()
{
    return std::string(tr("Usage:"))
           + " lotto-sim --draws N | --years Y [OPTION]...\n"
             "       lotto-sim --until K [--draws N | --years Y] [OPTION]...\n"
             "       lotto-sim --merge [--json] [--plot FILE] [--plot-money FILE] PART.json...\n"
             "       lotto-sim --help | --version\n"
             "OPTION: [--seed S] [--tip A,B,C,D,E,F]... [--system A,B,...]... [--super Z]\n"
             "        [--rules R[,R...]] [--stake EUR] [--prize K=EUR]... [--threads T]\n"
             "        [--spiel77] [--super6] [--losnummer NNNNNNN]\n"
             "        [--plot FILE.svg|FILE.png] [--plot-money FILE] [--json] [--part I/N]\n\n"
           + tr("Draws the German lottery 6 aus 49 N times against up to twelve tips and\n"
                "systems with the engine of the window program, counts the hits of every prize\n"
                "class and prints them with their observed and exact odds, and what the play\n"
                "cost and won in euros and in years of two draws a week.\n")
           + "\n" + optionLines() + "\n"
           + tr("The run is one exact stream on any number of threads and parts: seeded with S\n"
                "it makes the same draws as the window's worker seeded with S, except that it\n"
                "leaves out the worker's reseed from the clock and 5-second pause after six\n"
                "right numbers.\n"
                "A prize is the class's theoretical quota (every tip played once, half the\n"
                "stakes paid out, rounded down to 0.10 EUR) or the rules' fixed prize. A system\n"
                "costs the stake for each of its fields; fees are not counted.\n"
                "Ctrl-C ends a run early: the report of the draws so far, exit code 130.\n"
                "The engine takes the fastest path the processor has; to force one, set\n"
                "LOTTO_ENGINE=avx512-zen5|avx512|avx2|portable.\n"
                "Bad arguments end the program with exit code 2.\n");
}

std::string simVersion()
{
    return std::string("lotto-sim ") + LOTTO_VERSION + "\n";
}

std::string oneLine(const std::string& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            out += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
        else
            out += c;
    }
    return out;
}

SimParse parseSimArgs(const std::vector<std::string>& args)
{
    SimParse p;
    const auto refuse = [&p](const std::string& why) {
        p.error = oneLine(why); // an argument quoted in it may hold a line break
        return p;
    };
    std::vector<const Option*> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        const std::size_t eq = name.find('=');
        const bool joined = name.starts_with("--") && eq != std::string::npos;
        if (joined) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const Option* option = findOption(name);
        if (!option && !name.starts_with("-")) {
            p.options.files.push_back(args[i]);
            continue;
        }
        if (!option)
            return refuse("unknown argument \"" + args[i] + "\"");
        if (!option->value && joined)
            return refuse(std::string(option->name) + " takes no value");
        if (option->value) {
            const auto times = std::count(given.begin(), given.end(), option);
            if (times > 0 && option->most == 1)
                return refuse(std::string(option->name) + " is given twice");
            if (times == option->most)
                return refuse(std::string(option->name) + ": at most " + std::to_string(option->most)
                              + (option->most == MaxTips ? ", the fields of a play slip" : ""));
            if (!joined) {
                if (i + 1 == args.size())
                    return refuse(std::string(option->name) + " needs a value");
                value = args[++i];
            }
        }
        given.push_back(option);
        if (std::string why = option->store(p.options, *option, value); !why.empty())
            return refuse(why);
    }
    const SimOptions& o = p.options;
    if ((o.help || o.version) && !o.files.empty())
        return refuse("unknown argument \"" + o.files.front() + "\"");
    if (o.help || o.version)
        return p;
    if (o.tips.size() + o.systems.size() > MaxTips)
        return refuse("--tip and --system: at most " + std::to_string(MaxTips)
                      + " together, the fields of a play slip");
    if (o.untilSide && !(o.untilSide->game == SideGame::Spiel77 ? o.spiel77 : o.super6))
        return refuse("--until " + sideClassName(*o.untilSide) + " needs --" + sideRules(o.untilSide->game).option
                      + ": the slip does not play " + sideRules(o.untilSide->game).name);
    if (o.losnummer && o.superZahl && *o.superZahl != superZahlOf(*o.losnummer))
        return refuse("--losnummer " + losnummerText(*o.losnummer) + " ends in "
                      + std::to_string(superZahlOf(*o.losnummer)) + ", the slip's Superzahl, but --super is "
                      + std::to_string(*o.superZahl));
    if (o.until && o.rules.size() > 1)
        return refuse("--until does not go with several rule sets: each would end the run on other draws");
    if (!o.plot.empty() && o.rules.size() > 1)
        return refuse("--plot does not go with several rule sets: the chart shows the classes of one");
    if (!o.moneyPlot.empty() && o.rules.size() > 1)
        return refuse("--plot-money does not go with several rule sets: the chart shows the money of one");
    if (!o.plot.empty() && o.plot == o.moneyPlot)
        return refuse("--plot and --plot-money name the same file");
    if (o.draws && o.years)
        return refuse("--draws and --years both give the run's length: give one of them");
    for (const Rules rules : o.rules) {
        const std::string classes =
            std::string("the ") + rulesName(rules) + " rules have classes 1 to " + std::to_string(highestClass(rules));
        if (o.until > highestClass(rules))
            return refuse("--until: " + classes);
        for (const GivenPrize& g : o.prizes)
            if (g.klasse > highestClass(rules))
                return refuse("--prize: class " + std::to_string(g.klasse) + " does not exist: " + classes);
    }
    if (o.merge) {
        for (const Option* g : given)
            if (g->name != std::string("--merge") && g->name != std::string("--json")
                && g->name != std::string("--plot") && g->name != std::string("--plot-money"))
                return refuse(std::string("--merge takes the run from its parts: ") + g->name + " does not go with it");
        if (o.files.empty())
            return refuse("--merge: no part files named");
        return p;
    }
    if (!o.files.empty())
        return refuse("unknown argument \"" + o.files.front() + "\"");
    if (o.part) {
        if (!o.json)
            return refuse("--part writes a part for --merge: add --json");
        if (!o.draws && !o.years)
            return refuse("--part needs --draws or --years: the parts split a run of known length");
        if (o.until || o.untilSide)
            return refuse("--part does not go with --until: a run that ends on a class is one stream");
        if (!o.plot.empty() || !o.moneyPlot.empty())
            return refuse("--part does not go with --plot or --plot-money: the charts come with --merge");
        if (!o.seed)
            return refuse("--part needs --seed: every part draws from the same stream");
    }
    if (!o.draws && !o.years && !o.until && !o.untilSide)
        return refuse("how long to draw is missing: give --draws N or --years Y (or --until K)");
    return p;
}
