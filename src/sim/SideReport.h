#pragma once
#include "SimReport.h"

#include <cstddef>
#include <string>
#include <vector>

// The side lotteries in the report, in the user's language, when the slip
// plays any: a block for each (the Losnummer's digits it plays and its
// stake, its classes with their exact odds, prizes, wins and money, and
// for Spiel 77 that its jackpot pays the guaranteed minimum), then the whole
// slip side by side with its parts, per euro and in the long run.
std::string sideLotteriesText(const SimSetting& setting, const SimResult& result, std::size_t width);

// The report's "Until" line for --until spiel77:K or super6:K.
std::string sideUntilText(const SimSetting& setting, const SimResult& result);

// The verdict's paragraphs for the side lotteries: after --until, the
// wait for the class against the average one; what the whole slip cost and
// won, and what it lost of every euro against the long run.
std::vector<std::string> sideVerdict(const SimSetting& setting, const SimResult& result);
