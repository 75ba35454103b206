// drawUntilEvent, the worker's inner loop, on the engine's fastest path: a
// stream of draws against the one tip, stopping where the worker has
// something to do. It leaves every field and the generator exactly as
// drawUntilEventStepByStep would.
#include "DrawStream.h"
#include "LottoEngine.h"

#include <algorithm>

namespace {

// The tip as the stream takes it; false when a number stands on it twice,
// which only the step-by-step classification counts right. Entries outside
// 1..49 never match a drawn number.
bool streamTipOf(const std::int32_t* tip, StreamTip& streamTip)
{
    streamTip = StreamTip{0, tip[7]};
    for (int i = 1; i <= 6; ++i) {
        if (tip[i] < 1 || tip[i] > 49)
            continue;
        const std::uint64_t bit = std::uint64_t(1) << (tip[i] - 1);
        if (streamTip.numbers & bit)
            return false;
        streamTip.numbers |= bit;
    }
    return true;
}

// The worker has something to do after a draw of these classes.
constexpr std::uint32_t EventClasses = 1u << 1 | 1u << 2 | 1u << 3;

} // namespace

LottoEngine::Event LottoEngine::drawUntilEvent(LottoRandom& random, const std::atomic<bool>& halt, std::uint64_t until)
{
    return drawUntilEvent(activeEnginePath(), random, halt, until);
}

LottoEngine::Event LottoEngine::drawUntilEvent(EnginePath path, LottoRandom& random, const std::atomic<bool>& halt,
                                               std::uint64_t until)
{
    if (halt.load(std::memory_order_relaxed) || Ziehungen >= until)
        return {true, GewinnKlasse};
    StreamTip tip;
    if (!streamTipOf(Tip, tip))
        return drawUntilEventStepByStep(random, halt, until);

    const std::uint64_t left = std::min(RefreshInterval - Ziehungen % RefreshInterval, until - Ziehungen);
    const StreamRequest request{&tip, 1, Rules::Classic, left, EventClasses};
    TipTally tally;
    const StreamResult r = drawStream(path, random, request, &tally, halt);
    if (r.draws == 0)
        return {true, GewinnKlasse};

    Ziehungen += r.draws;
    Gezogen[0] = 0;
    for (int n = 1; n < 60; ++n)
        Gezogen[n] = static_cast<std::int32_t>(r.last.numbers >> (n - 1) & 1u);
    ZusatzZahl = r.last.zusatzZahl;
    SuperZahl = r.last.superZahl;
    GewinnKlasse = r.last.klasse;
    // The odd classes are also counted in the even slot above them.
    for (int odd = 1; odd < 9; odd += 2) {
        Treffer[odd] += tally.perClass[odd];
        Treffer[odd + 1] += tally.perClass[odd] + tally.perClass[odd + 1];
    }
    return {r.halted, r.last.klasse};
}
