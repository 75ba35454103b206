#include "SimFormat.h"

#include <algorithm>

NumberStyle& reportStyle()
{
    static NumberStyle style;
    return style;
}

const NumberStyle& plainStyle()
{
    static const NumberStyle style{"", "."};
    return style;
}

std::string groupedNumber(Wide n, const NumberStyle& style)
{
    const bool negative = n < 0;
    std::string digits;
    do {
        const int digit = static_cast<int>(n % 10);
        digits += static_cast<char>('0' + (negative ? -digit : digit));
        n /= 10;
    } while (n != 0);
    std::string out = negative ? "-" : "";
    for (std::size_t i = digits.size(); i-- > 0;) {
        out += digits[i];
        if (i > 0 && i % 3 == 0)
            out += style.thousands;
    }
    return out;
}

std::string decimalNumber(Wide numerator, Wide denominator, int places, const NumberStyle& style)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    Wide unit = 1;
    for (int i = 0; i < places; ++i)
        unit *= 10;
    const Wide magnitude = negative ? -numerator : numerator;
    const Wide scaled = (magnitude * unit * 2 + denominator) / (denominator * 2);
    std::string out = negative && scaled != 0 ? "-" : "";
    out += groupedNumber(scaled / unit, style);
    if (places > 0) {
        std::string fraction = std::to_string(static_cast<long long>(scaled % unit));
        out += style.decimal + std::string(static_cast<std::size_t>(places) - fraction.size(), '0') + fraction;
    }
    return out;
}

std::string euroAmount(Wide cents, const NumberStyle& style)
{
    return decimalNumber(cents, 100, 2, style);
}

std::string yearsText(Wide numerator, Wide denominator)
{
    const Wide over = denominator * Wide(DrawsPerYear);
    const bool whole = numerator % over == 0 || numerator >= 100 * over;
    return decimalNumber(numerator, over, whole ? 0 : 1);
}
