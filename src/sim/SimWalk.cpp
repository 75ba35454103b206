#include "SimWalk.h"

#include <algorithm>

namespace {

const std::atomic<bool> never{false};

LottoRandom randomAt(const StreamJob& job, std::uint64_t position)
{
    return LottoRandom{LottoRandom::jump(position)(job.seedState)};
}

// A vector path sweeps a block of one or two million values before its first draw:
// a short piece of the stream is drawn sooner on the portable one.
constexpr std::uint64_t ShortValues = 1u << 20, ShortDraws = 1u << 13;
StreamResult drawPiece(bool isShort, LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                       const std::atomic<bool>& halt)
{
    return isShort ? drawStream(EnginePath::Portable, random, request, tallies, halt)
                   : drawStream(random, request, tallies, halt);
}

std::vector<TipTally> sum(std::vector<TipTally> tallies, const std::vector<TipTally>& plus)
{
    for (std::size_t i = 0; i < tallies.size(); ++i)
        tallies[i] += plus[i];
    return tallies;
}

} // namespace

std::vector<TipTally> difference(std::vector<TipTally> tallies, const std::vector<TipTally>& minus)
{
    for (std::size_t i = 0; i < tallies.size(); ++i)
        for (int s = 0; s < StateSlots; ++s)
            tallies[i].perState[s] -= minus[i].perState[s];
    return tallies;
}

StreamRequest StreamJob::request(std::uint64_t most, std::uint64_t maxValues) const
{
    StreamRequest r{tips.data(), static_cast<int>(tips.size()), rules, most, stopClasses};
    r.maxValues = maxValues;
    r.alsoCount = alsoCount;
    return r;
}

StretchWalk walkStretch(const StreamJob& job, std::uint64_t begin, std::uint64_t end, std::uint64_t maxDraws,
                        const std::atomic<bool>& halt, const std::function<bool()>& abandon)
{
    StretchWalk walk{begin, end, {}, false, false};
    LottoRandom random = randomAt(job, begin);
    StreamRecord at{0, begin, std::vector<TipTally>(job.tips.size())};
    walk.checkpoints.push_back(at);
    const bool isStream = begin == job.begin && job.nextRecordAfter;
    std::uint64_t record = isStream ? job.nextRecordAfter(0) : UINT64_MAX;
    while (at.draws < maxDraws && at.position < end) {
        if (abandon && abandon()) {
            walk.halted = true;
            break;
        }
        if (at.draws == record)
            record = job.nextRecordAfter(record);
        const std::uint64_t most =
            std::min({CheckpointDraws - at.draws % CheckpointDraws, maxDraws - at.draws, record - at.draws});
        const StreamResult r = drawPiece(end - begin <= ShortValues, random, job.request(most, end - at.position),
                                         at.tallies.data(), halt);
        at.draws += r.draws;
        at.position += r.values;
        if (r.halted) {
            walk.halted = true;
            break;
        }
        walk.checkpoints.push_back(at);
        if (r.stoppedOnClass) {
            walk.stopped = true;
            break;
        }
        if (r.draws < most)
            break; // the next draw would begin at `end` or later
    }
    return walk;
}

StreamJoin::StreamJoin(const StreamJob& job) : job_(job)
{
    now_.position = job.begin;
    now_.tallies.resize(job.tips.size());
    nextRecord_ = job.nextRecordAfter ? job.nextRecordAfter(0) : UINT64_MAX;
    ended_ = job.maxDraws == 0;
}

void StreamJoin::keep(StreamRecord record)
{
    records_.push_back(std::move(record));
    nextRecord_ = job_.nextRecordAfter ? job_.nextRecordAfter(records_.back().draws) : UINT64_MAX;
}

void StreamJoin::advance(std::uint64_t most, std::uint64_t end, const std::atomic<bool>& halt, bool oneByOne)
{
    LottoRandom random = randomAt(job_, now_.position);
    while (!ended_ && most > 0 && now_.position < end) {
        const std::uint64_t chunk = std::min({most, nextRecord_ - now_.draws, job_.maxDraws - now_.draws});
        const StreamRequest request = job_.request(chunk, end - now_.position);
        const StreamResult r = oneByOne ? drawStreamStepByStep(random, request, now_.tallies.data(), halt)
                                        : drawPiece(most <= ShortDraws || end - now_.position <= ShortValues, random,
                                                    request, now_.tallies.data(), halt);
        now_.draws += r.draws;
        now_.position += r.values;
        most -= r.draws;
        if (now_.draws == nextRecord_)
            keep(now_);
        ended_ = r.stoppedOnClass || now_.draws == job_.maxDraws;
        stopped_ = r.stoppedOnClass;
        if (r.halted) {
            halted_ = true;
            return;
        }
        if (r.draws < chunk && !r.stoppedOnClass)
            return; // the next draw begins at `end` or later
    }
}

StreamRecord StreamJoin::reach(const StretchWalk& walk, const StreamRecord& met, std::uint64_t index, bool fromParts)
{
    const StreamRecord* from = &met;
    for (const StreamRecord& c : walk.checkpoints)
        if (c.draws > from->draws && c.draws <= index)
            from = &c;
    if (fromParts && index - from->draws > 2 * CheckpointDraws) {
        failed_ = true;
        return met;
    }
    StreamRecord r{from->draws, from->position, difference(from->tallies, met.tallies)};
    LottoRandom random = randomAt(job_, from->position);
    StreamRequest request = job_.request(index - from->draws, UINT64_MAX);
    request.stopClasses = 0;
    // A merge makes this one piece in its process: a vector block's buffers,
    // fresh, cost it more than the portable path's two checkpoints of draws.
    r.position +=
        drawPiece(fromParts || request.maxDraws <= ShortDraws, random, request, r.tallies.data(), never).values;
    r.draws = index - met.draws;
    return r;
}

void StreamJoin::add(const StretchWalk& walk, const std::atomic<bool>& halt, bool fromParts)
{
    if (ended_ || halted_ || failed_ || now_.position >= walk.end)
        return;
    // The walk's draws and the stream's, one at a time, each on while it
    // is behind, until both begin a draw at the same value.
    LottoRandom guess = randomAt(job_, walk.begin);
    StreamRecord met{0, walk.begin, std::vector<TipTally>(job_.tips.size())};
    StreamRequest one = job_.request(1, UINT64_MAX);
    one.stopClasses = 0;
    bool meets = true;
    for (std::uint64_t steps = 0; met.position != now_.position; ++steps) {
        if (steps == 2 * MeetWithin) {
            meets = false;
            break;
        }
        if (met.position < now_.position) {
            if (met.draws == MeetWithin || met.draws >= walk.last().draws) {
                meets = false;
                break;
            }
            met.position += drawStreamStepByStep(guess, one, met.tallies.data(), never).values;
            ++met.draws;
        } else {
            advance(1, walk.end, halt, true);
            if (ended_ || halted_ || now_.position >= walk.end)
                return;
        }
    }
    const StreamRecord& last = walk.last();
    const std::uint64_t count = meets ? last.draws - met.draws : 0;
    const std::uint64_t left = job_.maxDraws - now_.draws;
    // A walk that stopped on a class before it met the stream has not met
    // it: the meeting loop gives up at the walk's last draw. (A guessed draw
    // that ends where a draw of the stream ends is that very draw, and the
    // stretch before, which holds it, has stopped on it already.)
    const bool cappedShort = !walk.stopped && last.position < walk.end && count < left;
    if (!meets || cappedShort) {
        if (fromParts)
            failed_ = true;
        else
            advance(UINT64_MAX, walk.end, halt, false);
        return;
    }
    lastMeeting_ = met.draws;

    const StreamRecord base = now_;
    const std::uint64_t taken = std::min(count, left);
    const auto fromBase = [&](const StreamRecord& r) {
        return StreamRecord{base.draws + r.draws, r.position, sum(base.tallies, r.tallies)};
    };
    if (fromParts) {
        for (const StreamRecord& c : walk.checkpoints)
            if (c.draws > met.draws && c.draws - met.draws <= taken)
                records_.push_back(fromBase({c.draws - met.draws, c.position, difference(c.tallies, met.tallies)}));
    } else {
        while (nextRecord_ - base.draws <= taken)
            keep(fromBase(reach(walk, met, met.draws + (nextRecord_ - base.draws), false)));
    }
    if (count >= left) {
        const StreamRecord cut = reach(walk, met, met.draws + left, fromParts);
        if (failed_)
            return;
        now_ = fromBase(cut);
        ended_ = true;
        stopped_ = walk.stopped && count == left;
        return;
    }
    now_ = fromBase({count, last.position, difference(last.tallies, met.tallies)});
    ended_ = stopped_ = walk.stopped;
}
