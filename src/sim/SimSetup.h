#pragma once
#include "SimOptions.h"
#include "SimReport.h"

#include <cstdint>
#include <string>
#include <vector>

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
