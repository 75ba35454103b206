#include "SimRun.h"

#include "CpuQuota.h"
#include "SimSlip.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// A thread joined when it goes out of scope, as std::jthread is (which not
// every C++ library has yet: emscripten's lacks it).
class JoinedThread {
public:
    template <class F>
    explicit JoinedThread(F&& f) : thread_(std::forward<F>(f))
    {
    }
    JoinedThread(JoinedThread&&) noexcept = default;
    JoinedThread& operator=(JoinedThread&&) = delete;
    ~JoinedThread()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

// The stretches of one stream and the threads that walk them. Stretches are
// handed out in stream order, an abandoned one again before any new one, so
// that a thread the machine slows down holds up no more than its stretch.
// Whichever thread finishes the stretch the join waits for joins it and all
// finished ones after it. A walk that ends on a stop class (`--until`) sets
// the cutoff: stretches after it are abandoned, since the stream ends there
// unless the join finds that stop came before the walk met the stream; then
// the cutoff goes up again and the abandoned stretches are handed out anew.
// At most `turns` threads draw at once, as many as the process has
// processors: more would only take turns on them, each turn evicting the
// others' blocks from the caches, while the join, waiting for a stretch
// whose thread is not running, falls behind the walks, which then run on
// past the run's end (256 threads on 15 processors drew 6 times the run's
// draws, each 5 times as slowly).
// The side lotteries' chunks go before any stretch, each as soon as the
// stream joined so far comes within `sideAhead` draws of it, so that their
// counting keeps pace with the stream and little of it is left, or wasted,
// where the stream ends; a thread counts them in its turn.
class Stretches {
public:
    Stretches(const StreamJob& job, std::uint64_t stretchValues, unsigned turns, std::atomic<bool>& halt)
        : job_(job), size_(std::max<std::uint64_t>(stretchValues, 1)), turns_(std::max(turns, 1u)), halt_(halt),
          join_(job), side_(job.side), sideAhead_(2 * std::uint64_t(turns_) * job.side.chunkDraws)
    {
        const std::uint64_t span = job.end - job.begin;
        count_ = job.end == UINT64_MAX ? UINT64_MAX : span / size_ + (span % size_ != 0);
        finished_ = join_.ended() || count_ == 0;
    }

    // One thread's work, until the stream is joined or halted.
    void work()
    {
        const std::uint64_t most = job_.maxDraws > UINT64_MAX - MeetWithin ? UINT64_MAX : job_.maxDraws + MeetWithin;
        std::unique_lock lock(mutex_);
        // A thread keeps its turn from stretch to stretch, its caches warm,
        // and gives it up only to wait or to end.
        bool turn = false;
        const auto giveUpTurn = [&] {
            if (turn) {
                --drawing_;
                turn_.notify_one();
            }
            turn = false;
        };
        for (;;) {
            // A halt comes from a signal handler, which cannot notify: look again now and then.
            while (!finished_ && !halt_.load(std::memory_order_relaxed) && !available() && !side_.ready(sideLimit())) {
                giveUpTurn();
                changed_.wait_for(lock, std::chrono::milliseconds(20));
            }
            // Once the stream is joined, the side lotteries' chunks up to its
            // end are still counted, unless the run failed.
            if (halt_.load(std::memory_order_relaxed) || failure_ || (finished_ && !side_.ready(sideLimit()))) {
                giveUpTurn();
                return;
            }
            // The turns have a wait of their own: woken at each change with
            // the others, the waiting threads took the mutex from the
            // drawing ones, one by one.
            if (!turn && drawing_ == turns_) {
                turn_.wait_for(lock, std::chrono::milliseconds(100));
                continue;
            }
            if (!turn) {
                ++drawing_;
                turn = true;
            }
            if (const std::optional<SideWork::Chunk> chunk = side_.take(sideLimit())) {
                lock.unlock();
                std::vector<SideTally> tallies = side_.count(*chunk);
                lock.lock();
                side_.done(*chunk, std::move(tallies));
                continue;
            }
            const std::uint64_t k = takeNext();
            lock.unlock();
            StretchWalk walk = walkStretch(job_, beginOf(k), beginOf(k + 1), most, halt_, [&] {
                return k > cutoff_.load(std::memory_order_relaxed) || finished_.load(std::memory_order_relaxed);
            });
            lock.lock();
            if (walk.halted) {
                redo_.insert(k);
                changed_.notify_all();
                turn_.notify_all(); // the halt may end them all
                continue;
            }
            if (walk.stopped && k < cutoff_.load(std::memory_order_relaxed))
                cutoff_.store(k, std::memory_order_relaxed);
            done_.emplace(k, std::move(walk));
            if (!joining_)
                joinFinished(lock);
        }
    }

    // A thread that failed (out of memory) ends the run: the others stop
    // at their next checkpoint, and the first failure is passed on.
    void fail(std::exception_ptr failure)
    {
        const std::lock_guard lock(mutex_);
        if (!failure_)
            failure_ = failure;
        finished_ = true;
        changed_.notify_all();
        turn_.notify_all();
    }
    std::exception_ptr failure() const { return failure_; }

    const StreamJoin& join() const { return join_; }
    std::uint64_t joinedDraws() const { return joined_.load(std::memory_order_relaxed); }
    SideWork& side() { return side_; }
    // Where the side lotteries' draws end: the stream's end, or the part's own.
    std::uint64_t sideEnd() const { return job_.side.followsStream ? job_.side.begin + join_.draws() : job_.side.end; }

private:
    // Under mutex_: the side lotteries' chunks that may be counted now.
    std::uint64_t sideLimit() const
    {
        if (finished_)
            return sideEnd();
        const std::uint64_t ahead = joined_.load(std::memory_order_relaxed) + sideAhead_;
        return ahead > UINT64_MAX - job_.side.begin ? UINT64_MAX : job_.side.begin + ahead;
    }

    std::uint64_t beginOf(std::uint64_t k) const
    {
        return k >= count_ ? job_.end : std::min(job_.end, job_.begin + k * size_);
    }

    bool available() const
    {
        const std::uint64_t cutoff = cutoff_.load(std::memory_order_relaxed);
        return (!redo_.empty() && *redo_.begin() <= cutoff) || (frontier_ < count_ && frontier_ <= cutoff);
    }

    std::uint64_t takeNext()
    {
        if (!redo_.empty() && *redo_.begin() <= cutoff_.load(std::memory_order_relaxed)) {
            const std::uint64_t k = *redo_.begin();
            redo_.erase(redo_.begin());
            return k;
        }
        return frontier_++;
    }

    // Joins the finished walks in stream order while the next is there.
    void joinFinished(std::unique_lock<std::mutex>& lock)
    {
        joining_ = true;
        for (auto next = done_.find(nextJoin_); !finished_ && next != done_.end(); next = done_.find(nextJoin_)) {
            const StretchWalk walk = std::move(next->second);
            done_.erase(next);
            lock.unlock();
            join_.add(walk, halt_);
            lock.lock();
            ++nextJoin_;
            joined_.store(join_.draws(), std::memory_order_relaxed);
            if (join_.ended() || join_.halted() || nextJoin_ == count_ || join_.position() >= job_.end)
                finished_ = true;
            else if (cutoff_.load(std::memory_order_relaxed) < nextJoin_)
                cutoff_.store(lowestStop(), std::memory_order_relaxed); // that stop was no draw of the stream
        }
        joining_ = false;
        changed_.notify_all();
        if (finished_)
            turn_.notify_all();
    }

    std::uint64_t lowestStop() const
    {
        for (const auto& [k, walk] : done_)
            if (walk.stopped)
                return k;
        return UINT64_MAX;
    }

    const StreamJob& job_;
    const std::uint64_t size_;
    const unsigned turns_; // threads that may draw at once
    std::atomic<bool>& halt_;
    std::uint64_t count_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_, turn_;
    // Under mutex_; the atomics are also read without it, as hints to give up a walk.
    std::uint64_t frontier_ = 0; // the first stretch never handed out
    std::set<std::uint64_t> redo_;
    std::map<std::uint64_t, StretchWalk> done_;
    std::uint64_t nextJoin_ = 0;
    bool joining_ = false;
    unsigned drawing_ = 0; // threads with a turn
    std::exception_ptr failure_;
    std::atomic<std::uint64_t> cutoff_{UINT64_MAX};
    std::atomic<bool> finished_{false};
    std::atomic<std::uint64_t> joined_{0};
    StreamJoin join_; // used by the one thread that is joining
    SideWork side_;   // under mutex_
    const std::uint64_t sideAhead_;
};

} // namespace

std::uint64_t nextSampleAfter(std::uint64_t n)
{
    if (n == 0)
        return 1;
    const double tenth = std::floor(std::log10(static_cast<double>(n)) * 10 + 1e-9) + 1;
    return std::max(n + 1, static_cast<std::uint64_t>(std::llround(std::pow(10.0, tenth / 10))));
}

unsigned usableCores()
{
    unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        cores = static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
    if (const unsigned quota = cpuQuotaCores(); quota > 0)
        cores = std::min(cores, quota);
#endif
    return cores;
}

StreamJob streamJobOf(const SimPlan& plan)
{
    StreamJob job;
    job.seedState = LottoRandom::stateForSeed(plan.seed);
    job.tips = slipOf(plan);
    job.rules = plan.rules;
    job.alsoCount = plan.alsoCount;
    job.stopClasses = plan.until ? std::uint32_t{1} << plan.until : 0;
    job.maxDraws = plan.draws;
    // The last sample is the end of the run, added after it.
    // A sample that is no checkpoint of its stretch's walk costs the draws
    // from the checkpoint before it made again (a long run's 200 evenly
    // spaced samples some 4 % of its time, 50 about 1 %).
    const std::uint64_t step = plan.evenSamples ? std::max<std::uint64_t>(plan.draws / plan.evenSamples, 1) : 0;
    job.nextRecordAfter = [end = plan.draws, step](std::uint64_t n) {
        std::uint64_t next = nextSampleAfter(n);
        if (step && n / step < (UINT64_MAX - step) / step)
            next = std::min(next, (n / step + 1) * step);
        return next < end ? next : UINT64_MAX;
    };
    job.side.seed = plan.seed;
    job.side.play = plan.side;
    job.side.end = plan.draws;
    job.side.nextRecordAfter = job.nextRecordAfter;
    job.side.chunkDraws = plan.sideChunkDraws;
    return job;
}

SimSample sampleOf(const StreamRecord& record, const std::vector<SideRecord>& side)
{
    SimSample sample{record.draws, record.tallies, {}};
    for (const SideRecord& r : side)
        if (r.draws == record.draws)
            sample.side = r.tallies;
    return sample;
}

StreamRun runStream(const StreamJob& job, unsigned threads, std::uint64_t stretchValues, std::atomic<bool>& halt,
                    const std::function<void(std::uint64_t)>& progress, std::chrono::milliseconds interval)
{
    Stretches stretches(job, stretchValues, std::min(threads, usableCores()), halt);
    std::mutex mutex;
    std::condition_variable allDone;
    unsigned running = std::max(threads, 1u);

    const auto start = std::chrono::steady_clock::now();
    {
        std::vector<JoinedThread> pool;
        try {
            for (unsigned t = 0; t < std::max(threads, 1u); ++t)
                pool.emplace_back([&] {
                    try {
                        stretches.work();
                    } catch (...) { // escaping the thread, it would end the program
                        stretches.fail(std::current_exception());
                    }
                    const std::lock_guard lock(mutex);
                    if (--running == 0)
                        allDone.notify_one();
                });
        } catch (const std::system_error& e) {
            stretches.fail(nullptr); // the threads started end at once and are joined
            throw std::runtime_error("cannot start " + std::to_string(threads) + " threads: " + e.what());
        } catch (...) {
            stretches.fail(nullptr);
            throw;
        }
        std::unique_lock lock(mutex);
        while (!allDone.wait_for(lock, interval, [&] { return running == 0; }))
            if (progress) {
                lock.unlock();
                progress(stretches.joinedDraws());
                lock.lock();
            }
    }
    if (stretches.failure())
        std::rethrow_exception(stretches.failure());

    const StreamJoin& join = stretches.join();
    StreamRun run;
    run.draws = join.draws();
    run.position = join.position();
    run.tallies = join.tallies();
    run.records = join.records();
    run.stopped = join.stopped();
    run.interrupted = !join.ended() && join.position() < job.end && halt.load();
    // An interrupted part is never merged: its side lotteries are not finished.
    if (job.side.followsStream || !run.interrupted)
        run.side = stretches.side().finish(stretches.sideEnd());
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

SimResult runSimulation(const SimPlan& plan, std::atomic<bool>& halt,
                        const std::function<void(std::uint64_t)>& progress, std::chrono::milliseconds interval)
{
    // A side lottery's class is found first, from its winning numbers alone,
    // far faster than the stream draws: the stream then makes that many draws.
    SimPlan until = plan;
    bool sideClassCame = false;
    if (plan.untilSide) {
        const SideCounter counter(plan.untilSide->game, plan.seed, plan.side.losnummer);
        const std::uint64_t first = counter.firstOfClass(plan.untilSide->klasse, 0, plan.draws, &halt);
        sideClassCame = first < plan.draws;
        until.draws = sideClassCame ? first + 1 : plan.draws;
    }
    const StreamJob job = streamJobOf(until);
    const StreamRun run = runStream(job, plan.threads, plan.stretchValues, halt, progress, interval);
    SimResult result;
    result.draws = run.draws;
    result.tallies = run.tallies;
    result.seconds = run.seconds;
    result.interrupted = run.interrupted;
    result.untilReached = run.stopped || (sideClassCame && run.draws == until.draws);
    result.side = run.side.tallies;
    for (const StreamRecord& r : run.records)
        result.samples.push_back(sampleOf(r, run.side.records));
    result.samples.push_back(sampleOf({run.draws, run.position, run.tallies}));
    result.samples.back().side = run.side.tallies;
    result.endState = LottoRandom::jump(run.position)(job.seedState);
    return result;
}
