#pragma once
#include "Wide.h"

#include <cstdint>
#include <string>

// Numbers as text with the separators of the user's regional settings.

struct NumberStyle {
    std::string thousands = ",";
    std::string decimal = ".";
};

// The style of the report: set once at start from the regional settings.
NumberStyle& reportStyle();
// JSON's: no grouping, a full stop.
const NumberStyle& plainStyle();

// 1234567 as "1,234,567".
std::string groupedNumber(Wide n, const NumberStyle& style = reportStyle());

// numerator / denominator with `places` decimals, rounded half up:
// (2, 3, 2) gives "0.67". A negative fraction gets a leading "-".
std::string decimalNumber(Wide numerator, Wide denominator, int places, const NumberStyle& style = reportStyle());

// Cents as euros with two decimals: -123456 as "-1,234.56".
std::string euroAmount(Wide cents, const NumberStyle& style = reportStyle());

// A year of play: two draws a week, 52 weeks. `draws` draws are
// draws · YearNumerator / YearDenominator years.
constexpr std::uint64_t DrawsPerYear = 104;
constexpr Wide YearNumerator = 1, YearDenominator = DrawsPerYear;

// numerator / denominator draws in years: whole years where they are whole
// or a hundred or more, else with one decimal ("40", "39.4", "1,344,598").
std::string yearsText(Wide numerator, Wide denominator = 1);
