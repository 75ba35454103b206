#include "SimCatalogue.h"

#include <optional>

namespace {

// The text of a quoted .po string, its C escapes undone; empty when the
// line holds none.
std::optional<std::string> quoted(std::string_view line)
{
    const std::size_t open = line.find('"'), close = line.rfind('"');
    if (open == std::string_view::npos || close <= open)
        return std::nullopt;
    std::string text;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (line[i] != '\\' || i + 1 == close) {
            text += line[i];
            continue;
        }
        switch (const char c = line[++i]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        default: text += c; break; // \" \\ and the like
        }
    }
    return text;
}

// One entry as it is read: its keyword's strings and its flags.
struct Entry {
    std::string id, text;
    bool fuzzy = false, unusable = false; // a context or plural forms
    std::string* into = nullptr;          // where a continued string goes
};

void keep(Catalogue& catalogue, Entry& e)
{
    if (!e.id.empty() && !e.text.empty() && !e.fuzzy && !e.unusable)
        catalogue[e.id] = e.text;
    e = {};
}

} // namespace

Catalogue catalogueOf(std::string_view po)
{
    Catalogue catalogue;
    Entry e;
    bool inText = false; // the entry's msgstr has begun: a keyword after it begins the next entry
    while (!po.empty()) {
        const std::size_t end = po.find('\n');
        std::string_view line = po.substr(0, end);
        po.remove_prefix(end == std::string_view::npos ? po.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto starts = [&](std::string_view word) { return line.substr(0, word.size()) == word; };
        if (line.empty() || (starts("#") && !starts("#,"))) // obsolete entries (#~) are comments too
            continue;
        const bool keyword = starts("msgctxt") || starts("msgid") || starts("msgstr");
        if ((keyword || starts("#,")) && inText && !starts("msgstr")) {
            keep(catalogue, e);
            inText = false;
        }
        if (starts("#,")) {
            e.fuzzy = e.fuzzy || line.find("fuzzy") != std::string_view::npos;
            continue;
        }
        const std::optional<std::string> text = quoted(line);
        if (starts("msgctxt") || starts("msgid_plural") || starts("msgstr[")) {
            e.unusable = true;
            e.into = nullptr;
            inText = inText || starts("msgstr[");
        } else if (starts("msgid")) {
            e.into = &e.id;
        } else if (starts("msgstr")) {
            e.into = &e.text;
            inText = true;
        } else if (!starts("\"")) {
            continue;
        }
        if (e.into && text)
            *e.into += *text;
    }
    if (inText)
        keep(catalogue, e);
    return catalogue;
}
