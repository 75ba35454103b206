#include "LottoEngine.h"

#include <algorithm>

namespace {
std::int32_t lotteryNumber(std::int32_t value)
{
    return value % 49 + 1;
}
} // namespace

void LottoEngine::NeueZiehung(LottoRandom& random)
{
    std::fill(std::begin(Gezogen), std::end(Gezogen), 0);
    Gezogen[lotteryNumber(random.next())] = 1;
    for (int found = 1; found < 6;) {
        const std::int32_t n = lotteryNumber(random.next());
        if (Gezogen[n] == 0) {
            Gezogen[n] = 1;
            ++found;
        }
    }
    do {
        ZusatzZahl = lotteryNumber(random.next());
    } while (Gezogen[ZusatzZahl] != 0);
    SuperZahl = random.next() % 10;
}

std::int32_t LottoEngine::GewinnKlasseErmitteln()
{
    int right = 0;
    bool zusatz = false;
    for (int i = 1; i <= 6; ++i) {
        const std::int32_t t = Tip[i];
        if (Gezogen[t] == 1)
            ++right;
        else if (t == ZusatzZahl)
            zusatz = true;
    }
    switch (right) {
    case 6: GewinnKlasse = Tip[7] == SuperZahl ? 1 : 2; break;
    case 5: GewinnKlasse = zusatz ? 3 : 4; break;
    case 4: GewinnKlasse = zusatz ? 5 : 6; break;
    case 3: GewinnKlasse = zusatz ? 7 : 8; break;
    default: GewinnKlasse = 0; break;
    }
    return GewinnKlasse;
}

void LottoEngine::TrefferZaehlen(std::int32_t k)
{
    // The odd classes are also counted in the even slot above them, so that
    // slot holds every draw with that many right numbers.
    if (k >= 1 && k <= 8) {
        ++Treffer[k];
        if (k % 2 == 1)
            ++Treffer[k + 1];
    }
}

void LottoEngine::Zuruecksetzen()
{
    Ziehungen = 0;
    std::fill(std::begin(Gezogen), std::end(Gezogen), 0);
    ZusatzZahl = 0;
    SuperZahl = 0;
    std::fill(std::begin(Treffer), std::end(Treffer), 0);
}

LottoEngine::Event LottoEngine::drawUntilEventStepByStep(LottoRandom& random, const std::atomic<bool>& halt,
                                                         std::uint64_t until)
{
    for (;;) {
        if (halt.load(std::memory_order_relaxed) || Ziehungen >= until)
            return {true, GewinnKlasse};
        NeueZiehung(random);
        ++Ziehungen;
        const std::int32_t k = GewinnKlasseErmitteln();
        TrefferZaehlen(k);
        if (isWorkerEvent(k) || Ziehungen % RefreshInterval == 0 || Ziehungen == until)
            return {false, k};
    }
}
