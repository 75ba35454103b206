#include "SimLanguage.h"

#include "SimFormat.h"

#include <clocale>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#if LOTTO_SIM_GETTEXT
#include <libintl.h>
#endif

#if LOTTO_SIM_GETTEXT
namespace {

constexpr const char* Domain = "lotto-sim";

// share/locale beside the program's bin folder: in the build tree and
// wherever the program was installed; else the install's own.
std::string catalogueFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = program.parent_path().parent_path() / "share" / "locale";
        if (std::filesystem::is_directory(beside, error))
            return beside.string();
    }
    return LOTTO_SIM_LOCALEDIR;
}

} // namespace
#endif

void setUpLanguage()
{
    std::setlocale(LC_ALL, "");
    const std::lconv* conv = std::localeconv();
    NumberStyle& style = reportStyle();
    if (conv->thousands_sep && *conv->thousands_sep)
        style.thousands = conv->thousands_sep;
    if (conv->decimal_point && *conv->decimal_point)
        style.decimal = conv->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
#if LOTTO_SIM_GETTEXT
    bindtextdomain(Domain, catalogueFolder().c_str());
    bind_textdomain_codeset(Domain, "UTF-8");
#endif
}

namespace {

std::optional<Catalogue>& chosenCatalogue()
{
    static std::optional<Catalogue> catalogue;
    return catalogue;
}

} // namespace

void useCatalogue(std::optional<Catalogue> catalogue)
{
    chosenCatalogue() = std::move(catalogue);
}

const char* tr(const char* english)
{
    if (const std::optional<Catalogue>& catalogue = chosenCatalogue()) {
        const auto found = catalogue->find(std::string_view(english));
        return found == catalogue->end() ? english : found->second.c_str();
    }
#if LOTTO_SIM_GETTEXT
    return dgettext(Domain, english);
#else
    return english;
#endif
}

std::string fill(std::string text, std::initializer_list<std::string> args)
{
    const std::vector<std::string> values(args);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && next >= '1' && next <= '9' && std::size_t(next - '1') < values.size()) {
            out += values[std::size_t(next - '1')];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
