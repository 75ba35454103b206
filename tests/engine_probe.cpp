// Prints the engine path this processor gets and the counts of a stream of
// draws: `engine_probe SEED DRAWS`. scripts and tests run it under emulated
// processors and compare the counts with a native run. `engine_probe SEED
// DRAWS blocks` draws in the vector paths' blocks on the scalar lane sweep
// instead, which every processor runs.
#include "DrawBlock.h"
#include "DrawStream.h"
#include "EnginePath.h"
#include "LaneSweep.h"
#include "LottoRandom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    const EnginePathChoice choice = enginePathFromEnvironment();
    if (!choice.error.empty()) {
        std::fprintf(stderr, "%s\n", choice.error.c_str());
        return 2;
    }
    const std::uint32_t seed = argc > 1 ? static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 1;
    const std::uint64_t draws = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100000;
    LottoRandom random;
    random.seed(seed);
    StreamTip tips[2] = {{0, 5}, {0, 0}};
    for (int n : {1, 3, 8, 17, 22, 49})
        tips[0].numbers |= std::uint64_t(1) << (n - 1);
    for (int n : {2, 9, 10, 30, 31, 44})
        tips[1].numbers |= std::uint64_t(1) << (n - 1);
    const bool blocks = argc > 3 && std::strcmp(argv[3], "blocks") == 0;
    const auto block = blocks ? std::make_unique<DrawBlock>(sweep::scalarKernel(64), 64) : nullptr;
    const std::atomic<bool> never{false};
    TipTally tallies[2];
    // One tip and two, as the worker and lotto-sim ask.
    for (const StreamRequest& request :
         {StreamRequest{tips, 1, Rules::Classic, draws, 0}, StreamRequest{tips, 2, Rules::Current, draws, 0}})
        block ? block->draw(random, request, tallies, never) : drawStream(choice.path, random, request, tallies, never);
    std::printf("engine %s\n", blocks ? "blocks on the scalar lane sweep" : enginePathName(choice.path));
    for (const TipTally& t : tallies) {
        std::printf("counts");
        for (std::uint64_t n : t.perState)
            std::printf(" %llu", static_cast<unsigned long long>(n));
        std::printf("\n");
    }
    std::printf("state %016llx\n", static_cast<unsigned long long>(random.state));
}
