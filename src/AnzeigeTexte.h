#pragma once
#include "LottoEngine.h"
#include "SysUtils.h"

#include <QStringView>

// One text of the statistics display, held in place so that composing the
// texts again allocates nothing.
struct AnzeigeText {
    static constexpr int Capacity = 32;
    char16_t chars[Capacity];
    int size = 0;

    QStringView view() const { return QStringView(chars, size); }
};

// The 25 texts that show one state of the worker, composed apart from the
// window so that they can be checked and timed without one. Keep one object
// and compose into it again at every refresh.
struct AnzeigeTexte {
    // The drawn numbers in ascending order. Only the first `gewinnZahlen` are
    // composed (fewer than six before the first draw); the fields of the
    // others keep their previous texts.
    AnzeigeText GewinnZahl[6];
    int gewinnZahlen = 0;
    AnzeigeText SuperZahl;
    AnzeigeText GewinnZusatzZahl;
    AnzeigeText AnzahlZiehungen;
    AnzeigeText AnzahlGewinnKlasse[8];    // class k at k - 1
    AnzeigeText StatistikGewinnKlasse[8]; // class k at k - 1

    void compose(const LottoEngine& engine, const NumberSeparators& separators);
};
