#include "SimRun.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// How many draws a stream makes between two updates of its progress count.
constexpr std::uint64_t ProgressStep = 1u << 20;

// One thread's stream, with its counts for the progress line on cache lines
// of its own, so that no thread writes to a line another one uses.
struct alignas(64) Worker {
    LottoRandom random;
    std::uint64_t quota = 0;
    std::uint64_t made = 0; // by this thread, read by the others after the join
    std::vector<TipTally> tallies;
    std::vector<SimSample> samples;
    bool halted = false;
    bool reached = false;
    std::atomic<std::uint64_t> done{0}; // `made` for the progress line
};

// About ten draw counts a decade: 1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 20, 25, ...
std::uint64_t nextSampleAfter(std::uint64_t n)
{
    const double tenth = std::floor(std::log10(static_cast<double>(n)) * 10 + 1e-9) + 1;
    return std::max(n + 1, static_cast<std::uint64_t>(std::llround(std::pow(10.0, tenth / 10))));
}

SimSample sampleOf(std::uint64_t draws, const std::vector<TipTally>& tallies)
{
    SimSample sample{draws, {}};
    for (const TipTally& t : tallies)
        sample.total += t;
    return sample;
}

// Draws the thread's quota in steps, stopping at every sample count below
// `sampleEnd`, so that the counts there can be kept.
void drawQuota(Worker& w, StreamRequest request, std::uint64_t sampleEnd, const std::atomic<bool>& halt)
{
    constexpr std::uint64_t never = UINT64_MAX;
    std::uint64_t nextSample = sampleEnd > 1 ? 1 : never;
    while (w.made < w.quota) {
        const std::uint64_t stopAt = std::min({w.quota, nextSample, w.made + ProgressStep});
        request.maxDraws = stopAt - w.made;
        const StreamResult r = drawStream(w.random, request, w.tallies.data(), halt);
        w.made += r.draws;
        w.done.store(w.made, std::memory_order_relaxed);
        if (w.made == nextSample) {
            w.samples.push_back(sampleOf(w.made, w.tallies));
            nextSample = nextSampleAfter(nextSample);
            if (nextSample >= sampleEnd)
                nextSample = never;
        }
        if (r.halted) {
            w.halted = w.made < w.quota;
            break;
        }
        if (r.stoppedOnClass) {
            w.reached = true;
            break;
        }
    }
}

// The counts of all threads at each sample count that every one of them reached.
std::vector<SimSample> joinedSamples(const std::vector<std::unique_ptr<Worker>>& workers)
{
    std::size_t count = workers.front()->samples.size();
    for (const auto& w : workers)
        count = std::min(count, w->samples.size());
    std::vector<SimSample> joined(count);
    for (std::size_t j = 0; j < count; ++j)
        for (const auto& w : workers) {
            joined[j].draws += w->samples[j].draws;
            joined[j].total += w->samples[j].total;
        }
    return joined;
}

} // namespace

std::uint64_t drawsOfThread(const SimPlan& plan, unsigned i)
{
    return plan.draws / plan.threads + (i < plan.draws % plan.threads ? 1 : 0);
}

StreamTip streamTip(const TipNumbers& numbers, std::int32_t superZahl)
{
    StreamTip tip;
    for (const std::int32_t n : numbers)
        if (n >= 1 && n <= 49)
            tip.numbers |= std::uint64_t{1} << (n - 1);
    tip.superZahl = superZahl;
    return tip;
}

SimResult runSimulation(const SimPlan& plan, std::atomic<bool>& halt,
                        const std::function<void(std::uint64_t)>& progress, std::chrono::milliseconds interval)
{
    std::vector<StreamTip> tips;
    for (const TipNumbers& t : plan.tips)
        tips.push_back(streamTip(t, plan.superZahl));
    StreamRequest request;
    request.tips = tips.data();
    request.tipCount = static_cast<int>(tips.size());
    request.rules = plan.rules;
    request.stopClasses = plan.until ? std::uint32_t{1} << plan.until : 0;

    std::vector<std::unique_ptr<Worker>> workers;
    for (unsigned i = 0; i < plan.threads; ++i) {
        auto w = std::make_unique<Worker>();
        w->random.seed(plan.seed + i);
        w->quota = drawsOfThread(plan, i);
        w->tallies.resize(tips.size());
        workers.push_back(std::move(w));
    }
    const std::uint64_t sampleEnd = drawsOfThread(plan, plan.threads - 1); // the smallest quota

    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = plan.threads;

    const auto start = std::chrono::steady_clock::now();
    std::vector<std::jthread> threads;
    try {
        for (auto& w : workers) {
            threads.emplace_back([&, w = w.get()] {
                drawQuota(*w, request, sampleEnd, halt);
                const std::lock_guard lock(mutex);
                if (--running == 0)
                    finished.notify_one();
            });
        }
    } catch (...) {
        halt = true; // the threads started end at once and are joined
        throw;
    }
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, interval, [&] { return running == 0; })) {
            if (progress) {
                std::uint64_t done = 0;
                for (const auto& w : workers)
                    done += w->done.load(std::memory_order_relaxed);
                lock.unlock();
                progress(done);
                lock.lock();
            }
        }
    }
    threads.clear();
    const auto end = std::chrono::steady_clock::now();

    SimResult result;
    result.seconds = std::chrono::duration<double>(end - start).count();
    result.tallies.resize(tips.size());
    for (const auto& w : workers) {
        result.draws += w->made;
        result.interrupted = result.interrupted || w->halted;
        result.untilReached = result.untilReached || w->reached;
        for (std::size_t i = 0; i < tips.size(); ++i)
            result.tallies[i] += w->tallies[i];
    }
    result.samples = joinedSamples(workers);
    result.samples.push_back(sampleOf(result.draws, result.tallies));
    return result;
}
