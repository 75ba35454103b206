#pragma once
#include "SimCatalogue.h"

#include <initializer_list>
#include <optional>
#include <string>

// The language of the report: German under German regional settings, English
// otherwise, through gettext's catalogue of lotto-sim.

// Takes the regional settings from the environment (LC_ALL, LC_MESSAGES,
// LANG, ...), binds the catalogue beside the program or where it is
// installed, and sets the separators of the report's numbers. Numbers that
// the C library formats keep the full stop (JSON).
void setUpLanguage();

// The text in the user's language; the English text itself without a
// translation.
const char* tr(const char* english);

// From here on tr takes its translations from `catalogue` (SimCatalogue.h)
// instead of gettext's; an empty one leaves every text English, none gives
// gettext its turn again. For the builds without gettext (the web page),
// which choose their language themselves.
void useCatalogue(std::optional<Catalogue> catalogue);

// Marks a text for the catalogue that is translated later, where it is used.
constexpr const char* trLater(const char* english)
{
    return english;
}

// The text with %1, %2, ... replaced by the arguments in that order.
std::string fill(std::string text, std::initializer_list<std::string> args);
