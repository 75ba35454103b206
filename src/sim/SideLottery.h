#pragma once
#include "SimMoney.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The two side lotteries of a 6 aus 49 slip, one row each: the slip's
// seven-digit Losnummer plays Spiel 77 with all its digits and Super 6 with
// its last six. Each draws a winning number of as many digits on its own;
// the class is the number of final digits (from the right, without a gap)
// in which the Losnummer and the winning number agree. Both lotteries pay
// fixed prizes; the first class of Spiel 77 is a jackpot whose guaranteed
// minimum is paid, since no other players are simulated to grow it.

enum class SideGame : std::uint8_t { Spiel77, Super6 };
constexpr int SideGames = 2;
constexpr int MostSideDigits = 7;

// 10^n, for the numbers of n digits a side lottery draws from.
constexpr std::uint64_t tenToThe(int n)
{
    std::uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

struct SideRules {
    SideGame game;
    const char* name;   // "Spiel 77", as the lotteries write it
    const char* option; // "spiel77": the option that plays it, and its name in the JSON
    int digits;         // of the Losnummer it plays, and of its winning number
    Cents stake;        // per slip and draw
    // prizes[k]: one win of class k (1..digits), for digits + 1 - k final
    // digits right; prizes[0] is 0.
    std::array<Cents, MostSideDigits + 1> prizes;
    bool jackpot; // class 1 is a jackpot, paid at its guaranteed minimum prizes[1]
};

// Today's rules of both (the sources are in the documentation of the money).
inline constexpr SideRules sideRulesTable[SideGames] = {
    {SideGame::Spiel77, "Spiel 77", "spiel77", 7, 250, {0, 17777700, 7777700, 777700, 77700, 7700, 1700, 500}, true},
    {SideGame::Super6, "Super 6", "super6", 6, 125, {0, 10000000, 666600, 66600, 6600, 600, 250, 0}, false},
};

constexpr const SideRules& sideRules(SideGame game)
{
    return sideRulesTable[static_cast<int>(game)];
}
std::optional<SideGame> sideGameNamed(std::string_view option);

// A class of a side lottery, as --until names it: "spiel77:1".
struct SideClass {
    SideGame game = SideGame::Spiel77;
    int klasse = 1;
    bool operator==(const SideClass&) const = default;
};
std::string sideClassName(const SideClass& c);

// A Losnummer: seven decimal digits, 0000000 to 9999999; its last digit is
// the slip's Superzahl.
constexpr std::uint32_t LosnummerEnd = 10000000;
constexpr std::int32_t superZahlOf(std::uint32_t losnummer)
{
    return static_cast<std::int32_t>(losnummer % 10);
}
std::string losnummerText(std::uint32_t losnummer); // "0123456"

// The class won by the digits `played` of the Losnummer against a winning
// number of the game: digits + 1 - r for r final digits right (r >= 1), 0 for
// none.
int sideClassOf(SideGame game, std::uint32_t losnummer, std::uint32_t winning);

// The draws the counts are kept of: right[r] for the draws with exactly r
// final digits right, r = 0..digits.
struct SideTally {
    std::uint64_t right[MostSideDigits + 1] = {};
    SideTally& operator+=(const SideTally& other)
    {
        for (int r = 0; r <= MostSideDigits; ++r)
            right[r] += other.right[r];
        return *this;
    }
    bool operator==(const SideTally&) const = default;
    std::uint64_t draws() const;
    // The wins of class k (1..digits).
    std::uint64_t wins(SideGame game, int k) const { return right[sideRules(game).digits + 1 - k]; }
};

// The exact odds of class k in one draw: one in 10^(r+1) / 9 for r final
// digits right below all of them, one in 10^digits for all of them; as the
// fraction numerator / denominator of a draw's probability.
struct SideOdds {
    std::uint64_t numerator = 0, denominator = 1;
};
SideOdds sideOdds(SideGame game, int k);

// What the draws of the tally cost and won at the game's stake and prizes.
Money sideMoney(SideGame game, const SideTally& tally);

// The long run: what a euro staked wins on average, numerator / denominator.
Expectation sideExpectedReturn(SideGame game);
