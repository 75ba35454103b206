#pragma once
#include "SimPlan.h"

#include <array>
#include <cstdint>
#include <vector>

// The exact chances of a whole slip in one draw. Of all the draws there are
// (six of the 49 numbers, under the classic rules the Zusatzzahl one of the
// 43 others, the Superzahl one of ten), it counts how many give the slip's
// fields which classes: so "some field of the slip has class k" has an
// exact probability, whatever the tips and systems share, and the money a
// draw wins has an exact law.
//
// Numbers that lie on the same tips and systems are alike to the slip, so
// the count runs over how many drawn numbers fall in each such group, not
// over the 13,983,816 draws one by one: a tip has two groups, twelve tips a
// few dozen.

struct SlipOutcome {
    std::array<std::uint32_t, ClassSlots> fields{}; // index k: the fields with class k
    std::uint64_t draws = 0;                        // how many of all draws give this
};

struct SlipOdds {
    std::uint64_t allDraws = 0;        // 13,983,816 · 43 · 10 classic, 13,983,816 · 10 later
    std::vector<SlipOutcome> outcomes; // each with a field winning something; the rest win nothing
    // The draws in which some field of the slip has class k.
    std::uint64_t drawsWithClass(int k) const;
    // One draw in how many has class k on some field: allDraws / drawsWithClass(k).
    double waitFor(int k) const;
};

SlipOdds slipOdds(const SimPlan& plan);
