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
        if ((k >= 1 && k <= 3) || Ziehungen % RefreshInterval == 0 || Ziehungen == until)
            return {false, k};
    }
}

namespace {

// A draw held in registers: the six numbers as bits 1..49 of a mask.
struct Draw {
    std::uint64_t mask;
    std::int32_t zusatz;
    std::int32_t super;
    std::int32_t right; // tip entries among the six numbers
};

// How many tip entries 1..6 name each number. Summed over the drawn numbers it
// is the count of right numbers even for a tip with zeros or repeats, and a
// Zusatzzahl (never drawn) marks the tip exactly when its entry is non-zero.
struct TipCount {
    std::uint8_t n[64] = {};
    explicit TipCount(const std::int32_t* tip)
    {
        for (int i = 1; i <= 6; ++i)
            if (tip[i] >= 1 && tip[i] <= 49)
                ++n[tip[i]];
    }
};

constexpr LottoRandom::Jump ahead[9] = {
    LottoRandom::jump(0), LottoRandom::jump(1), LottoRandom::jump(2),
    LottoRandom::jump(3), LottoRandom::jump(4), LottoRandom::jump(5),
    LottoRandom::jump(6), LottoRandom::jump(7), LottoRandom::jump(8),
};

std::uint32_t numberOf(std::uint64_t state)
{
    return static_cast<std::uint32_t>(LottoRandom::valueOf(state)) % 49u + 1u;
}

// The draw one value at a time, for the draws with a retry.
[[gnu::noinline]] Draw drawStepByStep(std::uint64_t& state, const TipCount& tip)
{
    LottoRandom random{state};
    Draw d{0, 0, 0, 0};
    for (int found = 0; found < 6;) {
        const std::uint32_t n = lotteryNumber(random.next());
        if (!(d.mask >> n & 1u)) {
            d.mask |= std::uint64_t(1) << n;
            d.right += tip.n[n];
            ++found;
        }
    }
    do
        d.zusatz = lotteryNumber(random.next());
    while (d.mask >> d.zusatz & 1u);
    d.super = random.next() % 10;
    state = random.state;
    return d;
}

// The common draw takes exactly eight values: six different numbers, a
// Zusatzzahl apart from them and the super number. All eight come from the
// state by independent multiplies, and only a repeat sends the draw back to
// the step-by-step path, which starts again from the same state.
inline Draw drawOnce(std::uint64_t& state, const TipCount& tip)
{
    const std::uint64_t s = state;
    std::uint32_t n[7];
#pragma GCC unroll 7
    for (int k = 0; k < 7; ++k)
        n[k] = numberOf(ahead[k + 1](s));
    std::uint64_t mask = 0, repeat = 0;
#pragma GCC unroll 6
    for (int k = 0; k < 6; ++k) {
        const std::uint64_t bit = std::uint64_t(1) << n[k];
        repeat |= mask & bit;
        mask |= bit;
    }
    repeat |= mask >> n[6] & 1u;
    if (repeat) [[unlikely]]
        return drawStepByStep(state, tip);
    const std::uint64_t last = ahead[8](s);
    state = last;
    const std::int32_t right = tip.n[n[0]] + tip.n[n[1]] + tip.n[n[2]] + tip.n[n[3]] + tip.n[n[4]] + tip.n[n[5]];
    return {mask, static_cast<std::int32_t>(n[6]), LottoRandom::valueOf(last) % 10, right};
}

// Class by right numbers and one flag: for six right the super number missed,
// otherwise the Zusatzzahl on the tip.
constexpr std::int8_t klasseOf[14] = {0, 0, 0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 1, 2};

} // namespace

LottoEngine::Event LottoEngine::drawUntilEvent(LottoRandom& random, const std::atomic<bool>& halt,
                                               std::uint64_t until)
{
    if (halt.load(std::memory_order_relaxed) || Ziehungen >= until)
        return {true, GewinnKlasse};

    const TipCount tip(Tip);
    const std::int32_t tipSuper = Tip[7];
    std::uint64_t left = std::min(RefreshInterval - Ziehungen % RefreshInterval, until - Ziehungen);
    std::uint64_t perKlasse[9] = {};
    std::uint64_t state = random.state;
    std::uint64_t drawn = 0;
    Draw d;
    std::int32_t k;
    bool halted = false;
    for (;;) {
        d = drawOnce(state, tip);
        ++drawn;
        const bool flag = d.right == 6 ? d.super != tipSuper : tip.n[d.zusatz] != 0;
        k = klasseOf[2 * d.right + flag];
        ++perKlasse[k];
        if (static_cast<unsigned>(k - 1) < 3u || --left == 0)
            break;
        if (halt.load(std::memory_order_relaxed)) {
            halted = true;
            break;
        }
    }

    // Leave every field as the step-by-step loop would have.
    random.state = state;
    Ziehungen += drawn;
    for (int n = 0; n < 60; ++n)
        Gezogen[n] = static_cast<std::int32_t>(d.mask >> n & 1u);
    ZusatzZahl = d.zusatz;
    SuperZahl = d.super;
    GewinnKlasse = k;
    for (int odd = 1; odd < 9; odd += 2) {
        Treffer[odd] += perKlasse[odd];
        Treffer[odd + 1] += perKlasse[odd] + perKlasse[odd + 1];
    }
    return {halted, k};
}
