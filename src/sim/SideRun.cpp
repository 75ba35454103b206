/*
 * Counts the side lotteries of a range of draws in chunks: take moves the frontier on and hands
 * out the next chunk, count tallies it, done files the result by its first draw, and finish adds
 * everything up in order of draws. take and finish cut chunks with the same boundaryAfter, which
 * is how finish finds a filed chunk by its beginning alone.
 */
#include "SideRun.h"

#include <algorithm>

std::vector<SideTally> operator+(std::vector<SideTally> a, const std::vector<SideTally>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
    return a;
}

// The job is kept by reference and must outlive this object; a chunk size of zero becomes 1, as
// boundaryAfter divides by it.
SideWork::SideWork(const SideJob& job)
    : job_(job), size_(std::max<std::uint64_t>(job.chunkDraws, 1)), frontier_(job.begin)
{
    for (const SideGame game : job.play.games)
        counters_.emplace_back(game, job.seed, job.play.losnummer);
}

// Chunks end at multiples of the chunk size from the job's first draw and
// at the record points, so that every record is a sum of whole chunks.
std::uint64_t SideWork::boundaryAfter(std::uint64_t draw) const
{
    const std::uint64_t step = (draw - job_.begin) / size_ * size_ + size_;
    std::uint64_t next = step > UINT64_MAX - job_.begin ? UINT64_MAX : job_.begin + step;
    if (job_.nextRecordAfter)
        next = std::min(next, job_.nextRecordAfter(draw));
    return std::min(next, job_.end);
}

bool SideWork::ready(std::uint64_t limit) const
{
    return wanted() && frontier_ < std::min(limit, job_.end);
}

std::optional<SideWork::Chunk> SideWork::take(std::uint64_t limit)
{
    if (!ready(limit))
        return std::nullopt;
    const Chunk chunk{frontier_, boundaryAfter(frontier_)};
    frontier_ = chunk.end;
    return chunk;
}

void SideWork::done(const Chunk& chunk, std::vector<SideTally> tallies)
{
    done_.emplace(chunk.begin, std::make_pair(chunk, std::move(tallies)));
}

std::vector<SideTally> SideWork::count(const Chunk& chunk) const
{
    std::vector<SideTally> tallies;
    for (const SideCounter& counter : counters_)
        tallies.push_back(counter.count(chunk.begin, chunk.end));
    return tallies;
}

SideWork::Counted SideWork::finish(std::uint64_t draws)
{
    Counted counted;
    counted.tallies.resize(job_.play.games.size());
    if (!wanted())
        return counted;
    std::uint64_t record = job_.nextRecordAfter ? job_.nextRecordAfter(job_.begin) : UINT64_MAX;
    for (std::uint64_t at = job_.begin; at < draws;) {
        Chunk chunk{at, boundaryAfter(at)};
        const auto found = done_.find(at);
        const bool whole = chunk.end <= draws;
        if (!whole)
            chunk.end = draws;
        // A filed count is used only for a chunk that ends within the run. With chunks of 100 and
        // 250 draws, [200, 300) is cut to [200, 250) and counted anew, since its filed count
        // includes later draws.
        counted.tallies = counted.tallies + (whole && found != done_.end() ? found->second.second : count(chunk));
        at = chunk.end;
        if (at == record) {
            counted.records.push_back({at, counted.tallies});
            record = job_.nextRecordAfter(at);
        }
    }
    return counted;
}
