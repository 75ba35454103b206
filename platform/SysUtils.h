#pragma once
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>

// Integer conversion of a text. The syntax: leading blanks (' ' only), an
// optional "+" or "-", then decimal digits, or hexadecimal digits after "$",
// "x", "X", "0x" or "0X"; nothing after the last digit. The sign applies to a
// hexadecimal value as to a decimal one ("-$F" is -15), and every value must
// lie in the signed 32-bit range ("$80000000" is no number, "-$80000000" is).
// Only ASCII digits and letters count.
bool TryStrToInt(const QString& s, std::int32_t& value);

// The same conversion; a text that is no number raises EConvertError.
std::int32_t StrToInt(const QString& s);

QString IntToStr(std::int64_t value);

// The separators of the grouped number text.
struct NumberSeparators {
    QChar thousands = u',';
    QChar decimal = u'.';
    bool group = true; // false: no thousands separator at all
};

// The separators of a locale's settings. An empty group separator means no
// grouping; a separator that is not a single character cannot serve and
// falls back: the thousands separator to a comma, the decimal one to a full
// stop.
NumberSeparators numberSeparators(QStringView groupSeparator, QStringView decimalPoint);

// The user's separators, as Qt reads them from the environment (LC_ALL,
// LC_NUMERIC, LANG on Unix).
NumberSeparators regionalNumberSeparators();

// Enough room for any grouped number text: fifteen digits with four
// separators, or the longest scientific form "1,84467440737096E19".
inline constexpr int GroupedNumberMaxLength = 19;

// Writes the grouped number text of `value` at `out`, which has room for
// GroupedNumberMaxLength characters, and returns its length. Below 10^15
// every digit is shown with the thousands separator between groups of three;
// from 10^15 on it is rounded to 15 significant digits (a sixteenth digit of
// 5 or more rounds up), trailing zeros dropped, and written as the first digit, the decimal separator and the
// other digits (if any), "E" and the power of ten: 10^15 is "1E15". Integer
// arithmetic only: a double cannot hold every 64-bit count.
int writeGroupedNumber(std::uint64_t value, const NumberSeparators& separators, char16_t* out);

QString groupedNumberText(std::uint64_t value, const NumberSeparators& separators);

// Enough room for the decimal text of any 64-bit integer, sign included.
inline constexpr int DecimalMaxLength = 20;

// Writes the decimal text of `value` at `out` (room for DecimalMaxLength
// characters) and returns its length.
int writeDecimal(std::int64_t value, char16_t* out);
