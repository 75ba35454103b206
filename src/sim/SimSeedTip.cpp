#include "SimSeedTip.h"

#include "Wide.h"

namespace {

// SplitMix64 (Steele, Lea and Flood; the constants of Vigna's splitmix64.c).
struct SplitMix64 {
    std::uint64_t x;
    std::uint64_t next()
    {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
};

// floor(h * n / 2^64): every value below n, each from all but at most one
// of as many h as the others.
std::uint64_t scaled(std::uint64_t h, std::uint64_t n)
{
    return static_cast<std::uint64_t>((Wide(h) * Wide(n)) >> 64); // below 2^88
}

constexpr std::uint64_t choose(int n, int k)
{
    std::uint64_t c = 1;
    for (int i = 1; i <= k; ++i)
        c = c * std::uint64_t(n - k + i) / std::uint64_t(i);
    return c;
}

constexpr std::uint64_t Tips = choose(49, 6);

} // namespace

SeedTip seedTip(std::uint32_t seed)
{
    SplitMix64 mix{seed};
    std::uint64_t rank = scaled(mix.next(), Tips);
    SeedTip out;
    out.losnummer = static_cast<std::uint32_t>(scaled(mix.next(), 10000000));
    // The sets that begin with n hold choose(49 - n, k - 1) each: skip
    // whole groups until the rank falls into one.
    int n = 1;
    for (int k = 6; k >= 1; --k, ++n) {
        for (std::uint64_t group; (group = choose(49 - n, k - 1)) <= rank; ++n)
            rank -= group;
        out.tip[std::size_t(6 - k)] = n;
    }
    return out;
}
