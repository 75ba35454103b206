#include "DrawBlock.h"

#include "DrawStreamPaths.h"

#include <algorithm>

using namespace sweep;

DrawBlock::DrawBlock(sweep::Kernel kernel, int lanes, sweep::ListEvents listEvents, sweep::Sieve sieve,
                     sweep::CountEvents countEvents)
    : kernel_(kernel), rows_(std::make_unique<Rows>()), events_(static_cast<std::size_t>(lanes) * 64), index_(lanes)
{
    // The lists of events, 64 a lane to start with, which one tip's repairs
    // never fill, grow with the first blocks that need more (many tips),
    // and no later call allocates.
    rows_->events = events_.data();
    rows_->eventCapacity = static_cast<std::uint32_t>(events_.size());
    markings_[int(Marking::Kind::OneTip)] = oneTipMarking(false, listEvents, sieve);
    markings_[int(Marking::Kind::OneTipSieved)] = oneTipMarking(true, listEvents, sieve);
    markings_[int(Marking::Kind::ManyTipsByLane)] = manyTipsByLane();
    markings_[int(Marking::Kind::ManyTipsInPlace)] = manyTipsInPlace(countEvents);
}

DrawBlock::~DrawBlock() = default;

DrawBlock::Built DrawBlock::build(const StreamRequest& request, std::uint64_t state, const std::atomic<bool>& halt)
{
    valid_ = false;
    request_.learn(request);
    task_.state = state;
    task_.halt = &halt;
    task_.tipCount = request_.tipCount;
    task_.threshold = request_.counting.fewestRight;
    for (int i = 0; i < MaxTips; ++i)
        task_.tipNumbers[i] = request_.tips[i].numbers;
    Status status;
    for (;;) {
        rows_->eventCount = 0;
        status = kernel_(task_, *rows_);
        if (status != Status::Overflow || rows_->eventCount < rows_->eventCapacity)
            break;
        // More events than ever before: once more with room for them.
        events_.resize(4 * events_.size());
        rows_->events = events_.data();
        rows_->eventCapacity = static_cast<std::uint32_t>(events_.size());
    }
    if (status == Status::Halted)
        return Built::Halted;
    if (status != Status::Done || !index_.join(*rows_, state))
        return Built::Failed;
    marking_ = markings_[int(markingFor(request_, request))].get();
    marking_->mark(*rows_, index_, request_, takesWholeBlocks(request));
    valid_ = true;
    cursor_ = 0;
    cursorState_ = state;
    return Built::Ready;
}

StreamResult DrawBlock::draw(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                             const std::atomic<bool>& halt)
{
    StreamResult result;
    // Where the last draw served from a block began: it is drawn once more
    // for its fields at the end, after any later block has replaced this one.
    bool lastInBlock = false;
    std::uint64_t lastStart = 0;
    while (result.draws < request.maxDraws && result.values < request.maxValues) {
        if (halt.load(std::memory_order_relaxed)) {
            result.halted = true;
            break;
        }
        const std::uint64_t wanted = request.maxDraws - result.draws;
        if (!(goesOnFrom(random.state) && request_.sameAs(request))) {
            const Built built = build(request, random.state, halt);
            if (built == Built::Halted) {
                result.halted = true;
                break;
            }
            if (built == Built::Failed) {
                StreamRequest portable = request; // what the portable path draws of the call
                portable.maxDraws = std::min<std::uint64_t>(wanted, HaltInterval);
                portable.maxValues = request.maxValues - result.values;
                const StreamResult r = drawStreamPortable(random, portable, tallies, halt);
                result.draws += r.draws;
                result.values += r.values;
                if (r.draws > 0) {
                    result.last = r.last;
                    lastInBlock = false;
                }
                result.halted = r.halted;
                result.stoppedOnClass = r.stoppedOnClass;
                if (r.halted || r.stoppedOnClass)
                    break;
                continue;
            }
        }

        // A take scans the block's marked draws, so a long call takes a
        // whole block at once: a draw is eight values or more.
        static_assert(std::uint64_t(MaxLanes) * Segment / (DrawNumbers + NextDrawAfterZusatz) <= HaltInterval);
        const std::uint32_t draws = index_.draws();
        std::uint32_t take = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            {wanted, static_cast<std::uint64_t>(draws - cursor_), static_cast<std::uint64_t>(HaltInterval)}));
        const std::uint64_t begin = index_.startOf(cursor_);
        // A take may end before its draws for want of values only with
        // fewer left than a block's values, twice over.
        if (request.maxValues - result.values < std::uint64_t(Segment) * std::uint64_t(index_.lanes()) * 2)
            take = index_.drawsBefore(cursor_, take, begin + (request.maxValues - result.values));
        KeyRange keys{index_.keyOf(cursor_), index_.keyOf(cursor_ + take)};
        const TakeShape shape{take >= draws / 4, takesWholeBlocks(request)};
        bool stop = false;
        if (request.stopClasses != 0) {
            const DrawKey first = marking_->firstStop(keys, request.stopClasses, shape);
            if (first != keys.end) {
                stop = true;
                keys.end = first + 1;
                take = index_.indexOf(first) - cursor_ + 1;
            }
        }
        marking_->count(keys, take, shape, tallies);
        cursor_ += take;
        result.draws += take;
        lastInBlock = true;
        lastStart = index_.stateAt(index_.startOf(cursor_ - 1));
        const std::uint64_t end = index_.endOf(cursor_ - 1);
        result.values += end - begin;
        cursorState_ = index_.stateAt(end);
        random.state = cursorState_;
        if (stop) {
            result.stoppedOnClass = true;
            break;
        }
    }
    if (lastInBlock) {
        const SingleDraw d = drawFrom(lastStart);
        result.last = d.draw;
        result.last.klasse = bestClass(request_.classesOf[0][stateOf(request_.counting, request_.tips[0], d.draw)]);
    }
    return result;
}
