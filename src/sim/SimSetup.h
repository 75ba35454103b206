#pragma once
#include "SimMoney.h"
#include "SimOptions.h"
#include "SimPlan.h"

#include <cstdint>
#include <string>
#include <vector>

// Everything a report shows besides the counts: how the run was set up.
struct SimSetting {
    SimPlan plan;
    Cents stake = 0;
    PrizeTable prizes;
    std::string engine;   // the engine's path
    bool inYears = false; // the user gave the run's length in years (--years)
    // Left to the program: what the seed stands for (SimSeedTip.h).
    bool tipFromSeed = false, superFromSeed = false;
    bool losnummerFromSeed = false; // the side lotteries' Losnummer
};

// What lotto-sim's options leave open, filled in: the seed from the clock,
// the threads from the processors, the tip and the super number that the
// seed stands for where they are missing (SimSeedTip.h), the stake and the
// prizes of each rule set.
struct SimDefaults {
    std::uint32_t clockSecond = 0;
    unsigned cores = 1;
};

// One setting per rule set, in the order given; their plans differ only in
// the rules, and each counts what all of them need, so that one run of any
// of them serves every report.
std::vector<SimSetting> settingsOf(const SimOptions& options, const SimDefaults& defaults, const std::string& engine);

// The plan under each of the rule sets, with its stake: plans that differ
// only in the rules, each counting what all of them need.
std::vector<SimSetting> settingsUnder(SimPlan plan, const std::vector<Rules>& rules, const std::vector<Cents>& stakes,
                                      const std::vector<GivenPrize>& given, const std::string& engine);
