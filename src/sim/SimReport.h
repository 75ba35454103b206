#pragma once
#include "SimMoney.h"
#include "SimRun.h"

#include <string>

// Everything a report shows besides the counts: how the run was set up.
struct SimSetting {
    SimPlan plan;
    Cents stake = 0;
    PrizeTable prizes;
    std::string engine; // the engine's path
    // Left to the program: what the seed stands for (SimSeedTip.h).
    bool tipFromSeed = false, superFromSeed = false;
};

// The report for people, in the user's language: the run, every counter
// with its observed and exact odds, every class with its prize and its wins,
// the money spent and won; with several tips or a system each one's wins.
std::string simText(const SimSetting& setting, const SimResult& result);
