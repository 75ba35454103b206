// The game's draw, classification and counting written as plainly as the
// rules state them: one value and one flag at a time, one tip. The yardstick
// the engine's paths are measured against; scripts/bench.sh builds it with
// each compiler on its own (no project headers, no CMake) and it prints the
// draws per second of processor time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct Generator {
    std::uint64_t state;
    std::int32_t next()
    {
        state = state * 0x0000015A00004E35ULL + 1u;
        return static_cast<std::int32_t>((state >> 32) & 0x7FFFFFFFu);
    }
};

struct Game {
    std::int32_t gezogen[60];
    std::int32_t zusatzZahl;
    std::int32_t superZahl;
    std::int32_t tip[8];
    std::uint64_t treffer[10];
    std::uint64_t ziehungen;

    void neueZiehung(Generator& g)
    {
        for (std::int32_t& flag : gezogen)
            flag = 0;
        gezogen[g.next() % 49 + 1] = 1;
        for (int found = 1; found < 6;) {
            const std::int32_t n = g.next() % 49 + 1;
            if (gezogen[n] == 0) {
                gezogen[n] = 1;
                ++found;
            }
        }
        do
            zusatzZahl = g.next() % 49 + 1;
        while (gezogen[zusatzZahl] != 0);
        superZahl = g.next() % 10;
    }

    int gewinnKlasse() const
    {
        int right = 0;
        bool zusatz = false;
        for (int i = 1; i <= 6; ++i) {
            if (gezogen[tip[i]] == 1)
                ++right;
            else if (tip[i] == zusatzZahl)
                zusatz = true;
        }
        switch (right) {
        case 6: return tip[7] == superZahl ? 1 : 2;
        case 5: return zusatz ? 3 : 4;
        case 4: return zusatz ? 5 : 6;
        case 3: return zusatz ? 7 : 8;
        default: return 0;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    const std::uint64_t draws = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100'000'000;
    Generator g{static_cast<std::uint32_t>(4711u * 22695477u + 1u)};
    Game game{};
    const std::int32_t tip[8] = {0, 1, 3, 8, 17, 22, 49, 5};
    for (int i = 0; i < 8; ++i)
        game.tip[i] = tip[i];
    timespec t0;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t0);
    for (std::uint64_t i = 0; i < draws; ++i) {
        game.neueZiehung(g);
        ++game.ziehungen;
        const int k = game.gewinnKlasse();
        if (k != 0) {
            ++game.treffer[k];
            if (k % 2 == 1)
                ++game.treffer[k + 1];
        }
    }
    timespec t1;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t1);
    const double seconds = double(t1.tv_sec - t0.tv_sec) + 1e-9 * double(t1.tv_nsec - t0.tv_nsec);
    // The counts printed too, so that the compiler cannot leave the work out.
    std::printf("%.0f draws/s (%llu draws, class 8: %llu)\n", static_cast<double>(draws) / seconds,
                static_cast<unsigned long long>(game.ziehungen), static_cast<unsigned long long>(game.treffer[8]));
}
