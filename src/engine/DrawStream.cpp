#include "DrawStream.h"

#include "DrawBlock.h"
#include "DrawStreamPaths.h"
#include "EnginePath.h"
#include "EnginePathTable.h"
#include "LottoEngine.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <mutex>
#include <vector>

std::int32_t classify(Rules rules, const StreamTip& tip, const StreamDraw& draw)
{
    return klasseOf(rules, std::popcount(tip.numbers & draw.numbers), (tip.numbers >> (draw.zusatzZahl - 1) & 1u) != 0,
                    tip.superZahl == draw.superZahl);
}

int stateOf(Counting counting, const StreamTip& tip, const StreamDraw& draw)
{
    return countedState(counting, std::popcount(tip.numbers & draw.numbers),
                        (tip.numbers >> (draw.zusatzZahl - 1) & 1u) != 0, tip.superZahl == draw.superZahl);
}

int numbersPlayed(const StreamTip& tip)
{
    return std::max(6, std::popcount(tip.numbers));
}

ClassTally classTally(Rules rules, const StreamTip& tip, const TipTally& tally)
{
    ClassTally classes;
    const int numbers = numbersPlayed(tip);
    for (int s = 0; s < StateSlots; ++s) {
        if (tally.perState[s] == 0)
            continue;
        // A single field's class without the binomials: the worker asks
        // after every call of 20000 draws.
        if (numbers == 6) {
            classes.perClass[bestClass(classesOfState(rules, numbers, s))] += tally.perState[s];
            continue;
        }
        const auto fields = fieldsByClass(rules, numbers, s);
        for (int k = 0; k < ClassSlots; ++k)
            classes.perClass[k] += tally.perState[s] * fields[std::size_t(k)];
    }
    return classes;
}

StreamResult drawStreamStepByStep(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                                  const std::atomic<bool>& halt)
{
    StreamResult result;
    LottoEngine engine;
    const Counting counting = countingOf(request);
    StreamDraw& d = result.last;
    // Every field of a system one by one, as a player would check them.
    const auto classesOf = [&](const StreamTip& tip) {
        std::uint16_t classes = 0;
        forEachField(tip.numbers, [&](std::uint64_t field) {
            classes |= static_cast<std::uint16_t>(1u << classify(request.rules, {field, tip.superZahl}, d));
        });
        return classes;
    };
    while (result.draws < request.maxDraws && result.values < request.maxValues) {
        if (halt.load(std::memory_order_relaxed)) {
            result.halted = true;
            break;
        }
        LottoRandom counter = random;
        engine.NeueZiehung(random);
        for (; counter.state != random.state; counter.next())
            ++result.values;
        ++result.draws;
        d.numbers = 0;
        for (int n = 1; n <= 49; ++n)
            d.numbers |= std::uint64_t(engine.Gezogen[n] != 0) << (n - 1);
        d.zusatzZahl = engine.ZusatzZahl;
        d.superZahl = engine.SuperZahl;
        bool stop = false;
        for (int i = 0; i < request.tipCount; ++i) {
            ++tallies[i].perState[stateOf(counting, request.tips[i], d)];
            stop = stop || (request.stopClasses != 0 && (request.stopClasses & classesOf(request.tips[i])) != 0);
        }
        if (stop) {
            result.stoppedOnClass = true;
            break;
        }
    }
    // The last draw's class as every path tells it: from its state (the
    // fields one by one are tested against the states elsewhere), since a
    // system of 13 has 1716 fields and the joins of lotto-sim's threads call
    // this for one draw at a time.
    if (result.draws > 0)
        d.klasse = bestClass(classesOfState(request.rules, numbersPlayed(request.tips[0]),
                                            stateOf(countingFor(request.rules), request.tips[0], d)));
    return result;
}

namespace {

// The blocks of one vector path that no call uses now. A call takes the one
// that goes on where the generator stands, if there is one, so that a
// thread's next call finds the block its last one left. A pool rather than a
// block per thread: MinGW-w64's runtime frees a thread-local object with a
// destructor wrongly when its thread ends. The pool is never destroyed, so
// that a thread still drawing while the process ends has its pool.
class BlockPool {
public:
    std::unique_ptr<DrawBlock> take(const EnginePathRow& row, std::uint64_t state)
    {
        {
            const std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                auto found =
                    std::find_if(idle_.begin(), idle_.end(), [&](const auto& b) { return b->goesOnFrom(state); });
                if (found == idle_.end())
                    found = idle_.end() - 1;
                std::unique_ptr<DrawBlock> block = std::move(*found);
                idle_.erase(found);
                return block;
            }
        }
        return std::make_unique<DrawBlock>(row.kernel(), row.lanes, row.listEvents ? row.listEvents() : nullptr,
                                           row.sieve ? row.sieve() : nullptr,
                                           row.countEvents ? row.countEvents() : nullptr);
    }
    void give(std::unique_ptr<DrawBlock> block)
    {
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(block));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<DrawBlock>> idle_;
};

// The pools, one for each row of the path table; never destroyed either.
BlockPool& poolOf(const EnginePathRow& row)
{
    static BlockPool* const pools = new BlockPool[std::size(enginePathRows)];
    return pools[&row - enginePathRows];
}

} // namespace

StreamResult drawStream(EnginePath path, LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                        const std::atomic<bool>& halt)
{
    const EnginePathRow& row = enginePathRow(enginePathAvailable(path) ? path : EnginePath::Portable);
    // Stopping at draws without a prize is for tests; a block marks only prizes.
    if (row.kernel == nullptr || row.kernel() == nullptr || (request.stopClasses & 1u))
        return drawStreamPortable(random, request, tallies, halt);
    BlockPool& pool = poolOf(row);
    std::unique_ptr<DrawBlock> block = pool.take(row, random.state);
    const StreamResult result = block->draw(random, request, tallies, halt);
    pool.give(std::move(block));
    return result;
}

StreamResult drawStream(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                        const std::atomic<bool>& halt)
{
    return drawStream(activeEnginePath(), random, request, tallies, halt);
}
