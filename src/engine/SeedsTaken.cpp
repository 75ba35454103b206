#include "SeedsTaken.h"

std::uint32_t SeedsTaken::takeFresh(std::uint32_t second)
{
    // The seeds from `second` on that are taken lie in a run of consecutive
    // ones; the first gap after it is the answer. A gap always exists: the
    // set holds far fewer than 2^32 seeds.
    std::uint32_t seed = second;
    auto at = seeds_.lower_bound(seed);
    while (at != seeds_.end() && *at == seed) {
        ++seed;
        ++at;
        if (seed == 0) // wrapped: go on from the smallest seed
            at = seeds_.begin();
    }
    seeds_.insert(seed);
    return seed;
}
