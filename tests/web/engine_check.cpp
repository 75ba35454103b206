// The WebAssembly build's own engine path (simd128, LaneSweepSimd128.cpp)
// under node, where the engine's Qt tests cannot run: its kernel's rows
// against the scalar kernel's, and its streams against the step-by-step
// reference at every return, for the tables of cases that the native tests
// (tests/test_lane_sweep.cpp, tests/test_engine_paths.cpp) run on the x86
// paths. Prints what differs and exits 1; with --rates, the draws a second
// of each path on one long call instead.
//   node build-web/web/engine-check.js [--rates]
#include "DrawStream.h"
#include "EngineComparison.h"
#include "EnginePath.h"
#include "EnginePathTable.h"
#include "LaneSweep.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

int failures = 0;

void fail(const std::string& what)
{
    std::printf("not ok: %s\n", what.c_str());
    ++failures;
}

// The kernel's rows against the scalar kernel's: the native tests' cases
// (a draw of 19 values that stalls and is repaired among them) and blocks
// from states spread over the generator's period.
void kernelRowsEqualScalar(const EnginePathRow& path)
{
    struct Case {
        const char* what;
        std::uint64_t state;
        int tips, threshold;
    };
    std::vector<Case> cases{
        {"one tip", LottoRandom::stateForSeed(4711), 1, 3},
        {"one tip, from two right", LottoRandom::stateForSeed(5), 1, 2},
        {"twelve tips", LottoRandom::stateForSeed(3), 12, 3},
        {"three tips, from two right", ~0ULL, 3, 2},
        {"a long draw", LottoRandom::jump(0 - std::uint64_t(sweep::Segment + 100))(0xd30f86b746ad24d1ULL), 1, 3},
    };
    LottoRandom spread{0x5eed};
    for (int i = 0; i < 12; ++i)
        cases.push_back({"a block from a spread state",
                         std::uint64_t(spread.next()) << 32 | std::uint32_t(spread.next()), 1 + i % 12, 2 + i % 2});
    for (const Case& c : cases) {
        sweep::Task task;
        task.state = c.state;
        task.tipCount = c.tips;
        task.threshold = c.threshold;
        LottoRandom r{0x7115};
        for (int i = 0; i < c.tips; ++i)
            task.tipNumbers[i] = compare::someTip(r);
        const compare::Sweep vector(path.kernel(), task), scalar(sweep::scalarKernel(path.lanes), task);
        if (scalar.status != sweep::Status::Done)
            fail(std::string(c.what) + ": the scalar kernel did not finish");
        const std::string why = compare::differences(vector, scalar, path.lanes, c.tips);
        if (!why.empty())
            fail(std::string(path.name) + " kernel, " + c.what + " (" + std::to_string(c.tips) + " tips): " + why);
    }
}

// Streams against the reference: calls of every size across blocks, the
// worker's stops, classes to stop at, many tips and systems, what other
// rules need, and calls cut where a stretch of values ends.
void streamsEqualReference(EnginePath path)
{
    const StreamTip tip{compare::numbersOf({1, 3, 8, 17, 22, 49}), 5};
    const StreamTip zeroTip{0, 3};
    std::vector<StreamTip> twelve;
    LottoRandom r{0x5EED};
    for (int i = 0; i < MaxTips; ++i)
        twelve.push_back({compare::someTip(r), int(r.next() % 10)});
    const StreamTip system{compare::numbersOf({1, 3, 8, 17, 22, 29, 31, 40, 44, 49}), 5};
    const std::vector<StreamTip> tipAndSystem{tip, system};
    const std::uint64_t h = HaltInterval;
    const std::uint64_t block = std::uint64_t(sweep::Segment) * std::uint64_t(enginePathRow(path).lanes);
    const std::uint32_t worker = 1u << 1 | 1u << 2 | 1u << 3;
    struct Case {
        const char* what;
        std::uint32_t seed;
        std::vector<StreamTip> tips;
        Rules rules;
        Rules alsoFor;
        std::uint32_t stopClasses;
        std::vector<std::uint64_t> calls;      // maxDraws of each call in turn
        std::vector<std::uint64_t> valueLimit; // maxValues of each call, if not none
    };
    const std::vector<Case> cases{
        {"one tip, one long call", 4711, {tip}, Rules::Classic, Rules::Classic, 0, {300000}, {}},
        {"one tip, the worker's calls",
         99,
         {tip},
         Rules::Classic,
         Rules::Classic,
         worker,
         std::vector<std::uint64_t>(12, 20000),
         {}},
        {"one tip, odd sizes",
         7,
         {tip},
         Rules::Classic,
         Rules::Classic,
         0,
         {0, 1, 2, 7, 8, 63, 64, 65, 999, 1000, 4095, 4096, 4097, 65535, 65536, 65537, 1, 0, 123457, h - 1, h, h + 1},
         {}},
        {"stops at classes 3 and 5",
         11,
         {tip},
         Rules::Classic,
         Rules::Classic,
         1u << 3 | 1u << 5,
         std::vector<std::uint64_t>(200, 100000),
         {}},
        {"stops at every class 8",
         12,
         {tip},
         Rules::Classic,
         Rules::Classic,
         1u << 8,
         std::vector<std::uint64_t>(1000, 1000),
         {}},
        {"all-zero tip", 1, {zeroTip}, Rules::Classic, Rules::Classic, worker, {300000}, {}},
        {"twelve tips", 3, twelve, Rules::Classic, Rules::Classic, worker, {300000}, {}},
        {"twelve tips, current rules", 5, twelve, Rules::Current, Rules::Current, 1u << 1 | 1u << 3, {300000}, {}},
        {"current rules, stops at class 9",
         14,
         {tip},
         Rules::Current,
         Rules::Current,
         1u << 9,
         std::vector<std::uint64_t>(300, 1000),
         {}},
        {"a tip and a system, classic rules counting what all need",
         24,
         tipAndSystem,
         Rules::Classic,
         Rules::Current,
         0,
         {200000},
         {}},
        {"the web page's walks: every rule set, pieces of 65536",
         2026,
         {tip},
         Rules::Classic,
         Rules::Current,
         0,
         std::vector<std::uint64_t>(8, 65536),
         {}},
        {"calls cut where values end",
         77,
         {tip},
         Rules::Classic,
         Rules::Classic,
         0,
         std::vector<std::uint64_t>(17, UINT64_MAX / 2),
         {0, 1, 7, 8, 9, 17, 1000, 65536, block / 2, block - 1, block, block + 1, 12345, 3 * block, 2, 8000,
          block + block / 2}},
        {"calls cut where values end, stops at class 8",
         78,
         {tip},
         Rules::Classic,
         Rules::Classic,
         1u << 8,
         std::vector<std::uint64_t>(6, UINT64_MAX / 2),
         {1, 9, block - 1, block + 1, 3 * block, 12345}},
    };
    for (const Case& c : cases) {
        compare::SideBySide sides(path, LottoRandom::stateForSeed(c.seed));
        for (std::size_t k = 0; k < c.calls.size(); ++k) {
            StreamRequest request{c.tips.data(), static_cast<int>(c.tips.size()), c.rules, c.calls[k], c.stopClasses};
            request.alsoCount = countingFor(c.alsoFor);
            if (!c.valueLimit.empty())
                request.maxValues = c.valueLimit[k];
            const std::string why = sides.call(request);
            if (!why.empty()) {
                fail(std::string(enginePathName(path)) + ", " + c.what + ", call " + std::to_string(k) + ": " + why);
                break;
            }
        }
    }
}

// Draws a second of each path on one long call of one tip, counting what
// every rule set needs, as the web page's walkers do.
void rates()
{
    const StreamTip tip{compare::numbersOf({1, 3, 8, 17, 22, 49}), 5};
    const std::atomic<bool> never{false};
    for (const EnginePath path : enginePaths()) {
        LottoRandom random{LottoRandom::stateForSeed(4711)};
        TipTally tally;
        StreamRequest request{&tip, 1, Rules::Classic, 100000000, 0};
        request.alsoCount = countingFor(Rules::Current);
        const auto start = std::chrono::steady_clock::now();
        const StreamResult r = drawStream(path, random, request, &tally, never);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s %.0f\n", enginePathName(path), double(r.draws) / seconds);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--rates") == 0) {
        rates();
        return 0;
    }
    int paths = 0;
    for (const EnginePathRow& path : enginePathRows) {
        if (path.kernel == nullptr || path.kernel() == nullptr || !path.processorHas())
            continue;
        ++paths;
        const int before = failures;
        kernelRowsEqualScalar(path);
        streamsEqualReference(path.path);
        if (failures == before)
            std::printf("%s: its kernel's rows equal the scalar kernel's, its streams the reference\n", path.name);
    }
    if (paths == 0)
        fail("no vector path in this build");
    return failures == 0 ? 0 : 1;
}
