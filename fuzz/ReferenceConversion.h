#pragma once
// The integer conversion's syntax written out as plainly as possible, for the
// fuzzers to hold the real conversion against.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Blanks, sign, prefix, digits; nothing when the text is no number.
inline std::optional<std::int32_t> referenceConversion(const std::u16string& s)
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

inline std::optional<std::int32_t> referenceConversion(const QString& text)
{
    return referenceConversion(
        std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}
