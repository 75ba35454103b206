#pragma once
#include "DrawStream.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// What lotto-sim reads of the rule sets (their rows: RuleSets.h): their
// names, their counters and the exact odds of each.

// What the counter treffer[slot] of a run counts: under the classic rules the
// window's counters, whose even slots also count the draws of the odd slot
// below them; under the current rules each class alone. Slot 0 counts nothing.
std::uint64_t combinationsOfCounter(Rules rules, int slot);
std::array<std::uint64_t, ClassSlots> trefferOf(Rules rules, const std::uint64_t (&perClass)[ClassSlots]);

// One hit in how many draws, exactly: Combinations over the combinations.
double exactOdds(Rules rules, int slot);

// "6 right + Superzahl", untranslated (the report translates it); "" for a
// class the rules do not have.
const char* className(Rules rules, int k);

const char* rulesName(Rules rules); // "classic", "2013", "current", untranslated
std::optional<Rules> rulesNamed(std::string_view name);
