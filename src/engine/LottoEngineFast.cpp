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
        const std::uint64_t bit = numberBit(tip[i]);
        if (streamTip.numbers & bit)
            return false;
        streamTip.numbers |= bit;
    }
    return true;
}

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
    const StreamRequest request{&tip, 1, WindowRules, left, WorkerEventClasses};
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
    const auto counters = windowCounters(WindowRules, classTally(WindowRules, tip, tally).perClass);
    for (int k = 1; k < ClassSlots; ++k)
        Treffer[k] += counters[k];
    return {r.halted, r.last.klasse};
}
