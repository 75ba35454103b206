#pragma once
#include "DrawStream.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The play slip of a run: its single tips, then its systems, one entry of
// the stream each. A system of n numbers plays C(n, 6) fields; the stream
// counts its draws like a tip's, by state, and the rules make its fields'
// wins of them (fieldsByClass).

using TipNumbers = std::array<std::int32_t, 6>;
// A system: 7 to 13 numbers, playing every field of six of them.
using SystemNumbers = std::vector<std::int32_t>;
constexpr int FewestSystemNumbers = 7, MostSystemNumbers = 13;

struct SimPlan; // SimPlan.h

// The tips as the engine compares them.
StreamTip streamTip(const TipNumbers& numbers, std::int32_t superZahl);
std::vector<StreamTip> slipOf(const SimPlan& plan);

std::uint64_t fieldsOfSystem(const SystemNumbers& system); // C(n, 6)
std::uint64_t fieldsOf(const SimPlan& plan);               // of the whole slip

// Each entry's wins by class under the plan's rules; for a system
// perClass[0] is 0, for a tip the draws without a prize.
std::vector<ClassTally> winsOf(const SimPlan& plan, const std::vector<TipTally>& tallies);
// The wins of every field of the slip together, each class alone.
ClassTally totalWins(const SimPlan& plan, const std::vector<TipTally>& tallies);

// "1 3 8 17 22 49"
std::string numbersText(const std::vector<std::int32_t>& numbers);
