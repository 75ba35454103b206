#pragma once
#include "SimOdds.h"
#include "SimPlan.h"
#include "SimSetup.h"

#include <cstdint>
#include <string>
#include <vector>

// The verdict that ends every report, in plain words and the user's
// language: how long the slip's best class takes on average, in draws and in
// years of two draws a week; what this run saw; after --until, this run's
// wait against the average one and the share of runs that wait longer, from
// the geometric law; what the play cost and won, and what it lost of every
// euro against the long run; a run that won more than it cost is called
// luck, with how rare it is. Nothing here knows of a terminal: the lines are
// paragraphs, to be wrapped where they are shown.
std::vector<std::string> simVerdict(const SimSetting& setting, const SimResult& result, const SlipOdds& odds);

// The share of runs in which class k has not come on any field of the slip
// after `draws` draws: (1 - q)^draws, q the chance of a draw to bring it.
double shareWithout(const SlipOdds& odds, int k, std::uint64_t draws);
// And the others, 1 - (1 - q)^draws, as exact where it is small.
double shareWith(const SlipOdds& odds, int k, std::uint64_t draws);

// The words the report shares with the verdict.
std::string euroText(Wide cents);                        // "1,234.50 €"
std::string classText(Rules rules, int k);               // "class 1 (6 right + Superzahl)"
std::string spanText(std::uint64_t draws, bool inYears); // "4,160 draws (40 years)", "40 years (4,160 draws)"
std::string shareText(double share);                     // "58.9 % of runs", "1 in 1,234 runs", ...
