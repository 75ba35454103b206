#pragma once
#include "DrawStream.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The three rule sets of lotto-sim, their classes and the exact odds of each.
// The rules of 2013 have the classes of the current ones; only the money
// differs (SimMoney).

// Every tip with every super number: 13,983,816 tips times ten. Each class
// is won by a whole number of them, so its probability is that number over
// Combinations.
constexpr std::uint64_t Combinations = 139838160;

// How many of the Combinations win class k (1..highestClass) in one draw.
std::uint64_t combinationsOfClass(Rules rules, int k);

// What the counter treffer[slot] of a run counts: under the classic rules the
// window's counters, whose even slots also count the draws of the odd slot
// below them; under the current rules each class alone. Slot 0 counts nothing.
std::uint64_t combinationsOfCounter(Rules rules, int slot);
std::array<std::uint64_t, 10> trefferOf(Rules rules, const std::uint64_t (&perClass)[10]);

// One hit in how many draws, exactly: Combinations over the combinations.
double exactOdds(Rules rules, int slot);

// "6 right + Superzahl", untranslated (the report translates it).
const char* className(Rules rules, int k);

const char* rulesName(Rules rules); // "classic", "2013", "current"
const char* rulesWord(Rules rules); // the same, untranslated words for people (the report translates them)
std::optional<Rules> rulesNamed(std::string_view name);
