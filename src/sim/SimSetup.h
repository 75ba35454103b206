#pragma once
#include "SimOptions.h"
#include "SimReport.h"

#include <cstdint>
#include <string>
#include <vector>

// What lotto-sim's options leave open, filled in: the seed from the clock,
// the threads from the processors, a tip and a super number drawn where
// they are missing, the stake and the prizes of each rule set.
struct SimDefaults {
    std::uint32_t clockSecond = 0;
    unsigned cores = 1;
    // Seeds the generator that draws a missing tip: the clock's second, the
    // run's own seed, would make the tip the run's first draw.
    std::uint32_t tipSeed = 0;
};

// One setting per rule set, in the order given; their plans differ only in
// the rules, and each counts what all of them need, so that one run of any
// of them serves every report.
std::vector<SimSetting> settingsOf(const SimOptions& options, const SimDefaults& defaults, const std::string& engine);

// The plan under each of the rule sets, with its stake: plans that differ
// only in the rules, each counting what all of them need.
std::vector<SimSetting> settingsUnder(SimPlan plan, const std::vector<Rules>& rules, const std::vector<Cents>& stakes,
                                      const std::vector<GivenPrize>& given, const std::string& engine);
