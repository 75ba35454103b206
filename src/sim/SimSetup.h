#pragma once
#include "SimOptions.h"
#include "SimReport.h"

#include <cstdint>
#include <string>

// What lotto-sim's options leave open, filled in: the seed from the clock,
// the threads from the processors, a tip and a super number drawn where
// they are missing, the stake and the prizes of the rules.
struct SimDefaults {
    std::uint32_t clockSecond = 0;
    unsigned cores = 1;
    // Seeds the generator that draws a missing tip: the clock's second, the
    // run's own seed, would make the tip the run's first draw.
    std::uint32_t tipSeed = 0;
};

SimSetting settingOf(const SimOptions& options, const SimDefaults& defaults, const std::string& engine);
