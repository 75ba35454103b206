#pragma once
#include <map>
#include <string>
#include <string_view>

// A catalogue of translations read from the text of a gettext .po file, for
// the builds without gettext (the web page): the very texts that msgfmt
// would compile from it, so that there is one copy of them to keep.

// English text -> its translation.
using Catalogue = std::map<std::string, std::string, std::less<>>;

// The translations of `po` that msgfmt keeps: neither fuzzy nor empty, not
// the header, not obsolete, and none with a context or plural forms, which
// a lookup by the English text alone never finds.
Catalogue catalogueOf(std::string_view po);
