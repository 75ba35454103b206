#pragma once
#include "SimPlan.h"
#include "SimSetup.h"

#include <string>

// The report for people, in the user's language, in lines of at most
// `width` columns: the run, every counter with its observed and exact odds,
// every class with its prize and its wins, the money spent and won, with
// several tips or a system each one's wins, and the verdict in plain words.
std::string simText(const SimSetting& setting, const SimResult& result, std::size_t width = 80);

// After the reports of several rule sets on the same draws: one line for
// each, its stake, money and wins of the top classes.
std::string ruleSetsText(const std::vector<SimSetting>& settings, const SimResult& result, std::size_t width = 80);
