#pragma once
#include "DrawStream.h"
#include "SideLottery.h"
#include "SimMoney.h"
#include "SimSlip.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The command line of lotto-sim. What is left out gets its default in main:
// the seed from the clock, the tip and its super number at random, the
// stake of the rules.
struct SimOptions {
    std::optional<std::uint32_t> seed;
    std::optional<std::uint64_t> draws;
    std::optional<std::uint64_t> years; // in place of draws: 104 draws a year
    std::vector<TipNumbers> tips;
    std::vector<SystemNumbers> systems;
    std::optional<std::int32_t> superZahl;
    std::optional<unsigned> threads;                   // default: every processor the process may run on
    std::optional<std::pair<unsigned, unsigned>> part; // I and N of --part I/N
    bool merge = false;
    std::vector<std::string> files;        // the parts to merge
    std::vector<Rules> rules{WindowRules}; // reported in this order, from one run
    std::optional<Cents> stake;
    std::vector<GivenPrize> prizes;
    int until = 0;
    // The side lotteries, played with the slip's Losnummer, whose last digit
    // is the Superzahl.
    bool spiel77 = false, super6 = false;
    std::optional<std::uint32_t> losnummer;
    std::optional<SideClass> untilSide; // --until spiel77:K or super6:K
    std::string plot;
    std::string moneyPlot; // --plot-money
    bool json = false;
    bool help = false;
    bool version = false;
};

struct SimParse {
    SimOptions options;
    std::string error; // one line; empty when the arguments are good
};

// args without the program name.
SimParse parseSimArgs(const std::vector<std::string>& args);

// The text with its control characters (a line break, a tab, ...) written
// as \xNN, so that a message quoting an argument stays one line.
std::string oneLine(const std::string& text);

// The text of --help, in the user's language.
std::string simUsage();

// The text of --version: "lotto-sim 1.0.0", the project's version.
std::string simVersion();
