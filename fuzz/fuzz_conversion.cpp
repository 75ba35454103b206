// Feeds any bytes, read as UTF-8 and as raw UTF-16, to the integer conversion
// and compares it with a plain reference of the syntax.
#include "Exception.h"
#include "SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The syntax written out as simply as possible: blanks, sign, prefix, digits.
std::optional<std::int32_t> reference(const std::u16string& s)
{
    std::size_t i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    int base = 10;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == s.size())
        return std::nullopt;
    std::string digits;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i];
        const bool dec = c >= u'0' && c <= u'9';
        const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!(dec || (base == 16 && hex)))
            return std::nullopt;
        digits += static_cast<char>(c);
    }
    // Leading zeros never change the value; what remains must fit in 32 bits.
    const std::size_t nonZero = digits.find_first_not_of('0');
    const std::string significant = nonZero == std::string::npos ? "0" : digits.substr(nonZero);
    if (significant.size() > 10)
        return std::nullopt;
    const long long magnitude = std::stoll(significant, nullptr, base);
    const long long v = negative ? -magnitude : magnitude;
    if (v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

void check(const QString& text)
{
    const std::u16string s(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
    const std::optional<std::int32_t> expected = reference(s);
    std::int32_t value = 12345;
    const bool ok = TryStrToInt(text, value);
    if (ok != expected.has_value() || (ok && value != *expected))
        std::abort();
    try {
        const std::int32_t raised = StrToInt(text);
        if (!ok || raised != value)
            std::abort();
    } catch (const EConvertError& e) {
        if (ok || e.Message() != QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    check(QString(reinterpret_cast<const QChar*>(data), static_cast<qsizetype>(size / 2)));
    return 0;
}
