#include "AnzeigeTexte.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr char16_t OddsPrefix[] = u"1  zu  ";
constexpr char16_t NoOddsYet[] = u"Noch kein Statistik Möglich!";

template <std::size_t N>
void assign(AnzeigeText& text, const char16_t (&literal)[N])
{
    static_assert(N - 1 <= AnzeigeText::Capacity);
    std::copy(literal, literal + N - 1, text.chars);
    text.size = static_cast<int>(N - 1);
}

void assignDecimal(AnzeigeText& text, std::int32_t value)
{
    static_assert(DecimalMaxLength <= AnzeigeText::Capacity);
    text.size = writeDecimal(value, text.chars);
}

void assignGrouped(AnzeigeText& text, std::uint64_t value, const NumberSeparators& separators)
{
    static_assert(GroupedNumberMaxLength <= AnzeigeText::Capacity);
    text.size = writeGroupedNumber(value, separators, text.chars);
}

// "1  zu  " and the quotient; a class whose quotient is 0 (no hit yet, or
// more hits than draws) has no odds to show, whatever its number.
void assignOdds(AnzeigeText& text, std::uint64_t quotient, const NumberSeparators& separators)
{
    if (quotient == 0) {
        assign(text, NoOddsYet);
        return;
    }
    constexpr int prefixLength = static_cast<int>(std::size(OddsPrefix) - 1);
    static_assert(prefixLength + GroupedNumberMaxLength <= AnzeigeText::Capacity);
    assign(text, OddsPrefix);
    text.size += writeGroupedNumber(quotient, separators, text.chars + prefixLength);
}

} // namespace

void AnzeigeTexte::compose(const LottoEngine& engine, const NumberSeparators& separators)
{
    gewinnZahlen = 0;
    for (int n = 1; n <= 49 && gewinnZahlen < 6; ++n)
        if (engine.Gezogen[n] != 0)
            assignDecimal(GewinnZahl[gewinnZahlen++], n);
    assignDecimal(SuperZahl, engine.SuperZahl);
    assignDecimal(GewinnZusatzZahl, engine.ZusatzZahl);
    assignGrouped(AnzahlZiehungen, engine.Ziehungen, separators);

    // Each class divides by its own counter, which holds every hit of that
    // class (an even class's counter includes the odd class below it); a sum
    // of two counters would count hits twice or mix two classes.
    for (int k = 1; k <= 8; ++k) {
        assignGrouped(AnzahlGewinnKlasse[k - 1], engine.Treffer[k], separators);
        assignOdds(StatistikGewinnKlasse[k - 1], LottoEngine::Quote(engine.Ziehungen, engine.Treffer[k]), separators);
    }
}
