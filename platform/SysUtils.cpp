#include "SysUtils.h"

#include "Exception.h"

#include <QLocale>

namespace {

// The value of an ASCII digit in `base` (10 or 16), or -1. Other scripts'
// digits are no digits here.
int digitValue(char16_t c, unsigned base)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (base == 16) {
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
    }
    return -1;
}

bool isHexPrefix(char16_t c)
{
    return c == u'$' || c == u'x' || c == u'X';
}

// Writes the digits of `value` at `out` and returns how many.
int writeDigits(std::uint64_t value, char16_t* out)
{
    char16_t reversed[20];
    int n = 0;
    do {
        reversed[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

constexpr std::uint64_t FirstScientific = 1'000'000'000'000'000ULL; // 10^15
constexpr int SignificantDigits = 15;

} // namespace

bool TryStrToInt(const QString& s, std::int32_t& value)
{
    const char16_t* p = QStringView(s).utf16();
    const char16_t* const end = p + s.size();
    while (p != end && *p == u' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == u'+' || *p == u'-')) {
        negative = *p == u'-';
        ++p;
    }
    unsigned base = 10;
    if (p != end && isHexPrefix(*p)) {
        base = 16;
        ++p;
    } else if (end - p >= 2 && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X')) {
        base = 16;
        p += 2;
    }
    if (p == end)
        return false;

    // Checked after every digit, so no run of digits can overflow.
    const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
    std::uint64_t magnitude = 0;
    for (; p != end; ++p) {
        const int digit = digitValue(*p, base);
        if (digit < 0)
            return false;
        magnitude = magnitude * base + static_cast<unsigned>(digit);
        if (magnitude > limit)
            return false;
    }
    value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                               : static_cast<std::int64_t>(magnitude));
    return true;
}

std::int32_t StrToInt(const QString& s)
{
    std::int32_t value = 0;
    if (!TryStrToInt(s, value))
        throw EConvertError(QLatin1Char('\'') + s + QStringLiteral("' ist kein gültiger Integerwert"));
    return value;
}

int writeDecimal(std::int64_t value, char16_t* out)
{
    if (value >= 0)
        return writeDigits(static_cast<std::uint64_t>(value), out);
    out[0] = u'-';
    // Negated in unsigned arithmetic, which holds the magnitude of INT64_MIN.
    return 1 + writeDigits(0 - static_cast<std::uint64_t>(value), out + 1);
}

QString IntToStr(std::int64_t value)
{
    char16_t text[DecimalMaxLength];
    return QString(reinterpret_cast<const QChar*>(text), writeDecimal(value, text));
}

NumberSeparators numberSeparators(QStringView groupSeparator, QStringView decimalPoint)
{
    NumberSeparators separators;
    if (groupSeparator.isEmpty())
        separators.group = false;
    else if (groupSeparator.size() == 1)
        separators.thousands = groupSeparator[0];
    if (decimalPoint.size() == 1)
        separators.decimal = decimalPoint[0];
    return separators;
}

NumberSeparators regionalNumberSeparators()
{
    const QLocale locale = QLocale::system();
    return numberSeparators(locale.groupSeparator(), locale.decimalPoint());
}

int writeGroupedNumber(std::uint64_t value, const NumberSeparators& separators, char16_t* out)
{
    if (value < FirstScientific) {
        char16_t digits[SignificantDigits];
        const int n = writeDigits(value, digits);
        int length = 0;
        for (int i = 0; i < n; ++i) {
            out[length++] = digits[i];
            const int following = n - 1 - i;
            if (separators.group && following > 0 && following % 3 == 0)
                out[length++] = separators.thousands.unicode();
        }
        return length;
    }

    // value = mantissa * scale + rest, mantissa of fifteen digits.
    int exponent = SignificantDigits - 1;
    std::uint64_t scale = 1;
    while (value / scale >= FirstScientific) {
        scale *= 10;
        ++exponent;
    }
    std::uint64_t mantissa = value / scale;
    // The rest is at least half the scale exactly when the sixteenth digit is 5 or more.
    if (value % scale >= scale / 2) {
        ++mantissa;
        if (mantissa == FirstScientific) {
            mantissa /= 10;
            ++exponent;
        }
    }
    while (mantissa % 10 == 0)
        mantissa /= 10;

    char16_t digits[SignificantDigits];
    const int n = writeDigits(mantissa, digits);
    int length = 0;
    out[length++] = digits[0];
    if (n > 1) {
        out[length++] = separators.decimal.unicode();
        for (int i = 1; i < n; ++i)
            out[length++] = digits[i];
    }
    out[length++] = u'E';
    return length + writeDigits(static_cast<std::uint64_t>(exponent), out + length);
}

QString groupedNumberText(std::uint64_t value, const NumberSeparators& separators)
{
    char16_t text[GroupedNumberMaxLength];
    return QString(reinterpret_cast<const QChar*>(text), writeGroupedNumber(value, separators, text));
}
