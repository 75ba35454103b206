#include "DrawStream.h"

#include "DrawBlock.h"
#include "DrawStreamPaths.h"
#include "EnginePath.h"
#include "EnginePathTable.h"
#include "LottoEngine.h"

#include <bit>

std::int32_t classify(Rules rules, const StreamTip& tip, const StreamDraw& draw)
{
    return klasseOf(rules, std::popcount(tip.numbers & draw.numbers), (tip.numbers >> (draw.zusatzZahl - 1) & 1u) != 0,
                    tip.superZahl == draw.superZahl);
}

StreamResult drawStreamStepByStep(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                                  const std::atomic<bool>& halt)
{
    StreamResult result;
    LottoEngine engine;
    while (result.draws < request.maxDraws) {
        if (halt.load(std::memory_order_relaxed)) {
            result.halted = true;
            break;
        }
        engine.NeueZiehung(random);
        ++result.draws;
        StreamDraw& d = result.last;
        d.numbers = 0;
        for (int n = 1; n <= 49; ++n)
            d.numbers |= std::uint64_t(engine.Gezogen[n] != 0) << (n - 1);
        d.zusatzZahl = engine.ZusatzZahl;
        d.superZahl = engine.SuperZahl;
        bool stop = false;
        for (int i = 0; i < request.tipCount; ++i) {
            const std::int32_t k = classify(request.rules, request.tips[i], d);
            ++tallies[i].perClass[k];
            stop = stop || (request.stopClasses >> k & 1u) != 0;
            if (i == 0)
                d.klasse = k;
        }
        if (stop) {
            result.stoppedOnClass = true;
            break;
        }
    }
    return result;
}

namespace {

// Each thread keeps its own block per vector path, made on first use.
template <EnginePath path>
StreamResult drawInBlocks(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                          const std::atomic<bool>& halt)
{
    constexpr EnginePathRow row = enginePathRow(path);
    thread_local std::unique_ptr<DrawBlock> block;
    // Stopping at draws without a prize is for tests; a block marks only prizes.
    if (row.kernel() == nullptr || (request.stopClasses & 1u))
        return drawStreamPortable(random, request, tallies, halt);
    if (!block)
        block = std::make_unique<DrawBlock>(row.kernel(), row.lanes);
    return block->draw(random, request, tallies, halt);
}

} // namespace

StreamResult drawStreamAvx2(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                            const std::atomic<bool>& halt)
{
    return drawInBlocks<EnginePath::Avx2>(random, request, tallies, halt);
}

StreamResult drawStreamAvx512(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                              const std::atomic<bool>& halt)
{
    return drawInBlocks<EnginePath::Avx512>(random, request, tallies, halt);
}

StreamResult drawStream(EnginePath path, LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                        const std::atomic<bool>& halt)
{
    if (!enginePathAvailable(path))
        path = EnginePath::Portable;
    switch (path) {
    case EnginePath::Avx512: return drawStreamAvx512(random, request, tallies, halt);
    case EnginePath::Avx2: return drawStreamAvx2(random, request, tallies, halt);
    case EnginePath::Portable: break;
    }
    return drawStreamPortable(random, request, tallies, halt);
}

StreamResult drawStream(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                        const std::atomic<bool>& halt)
{
    return drawStream(activeEnginePath(), random, request, tallies, halt);
}
