#pragma once
#include "DrawStream.h"
#include "Wide.h"

#include <array>
#include <cstdint>
#include <vector>

// Stakes and prizes in euro cents, whole numbers throughout: no amount is
// ever rounded but a quota, by the rule below.

using Cents = std::int64_t;

// The stake per field and draw of the rules (their row's).
Cents defaultStake(Rules rules);

struct Prize {
    enum class Kind : std::uint8_t {
        None,    // no such class
        Quota,   // the class's theoretical quota under the rules' distribution key
        Fixed,   // fixed by the rules
        Given,   // given on the command line
        Unknown, // the rules' sources do not say it
    };
    Kind kind = Kind::None;
    Cents cents = 0;
};

// Index k: the prize of one win of class k.
using PrizeTable = std::array<Prize, ClassSlots>;

struct GivenPrize {
    int klasse = 0;
    Cents cents = 0;
};

// The prizes when every one of the Combinations is played once at `stake`:
// half of the stakes is the prize pool. A class with a share of the pool gets
// that share divided among its combinations; a class with a fixed prize is
// paid first, and the classes with a share of the remainder split what is
// left after those and the shares of the pool (the rules' distribution key).
// Each quota is rounded down to a multiple of the rules' step, 0.10 €, as
// the lotteries round theirs. Where the remainder would be negative the
// rules say nothing, and those prizes are Unknown.
PrizeTable prizeTable(Rules rules, Cents stake, const std::vector<GivenPrize>& given = {});

struct Money {
    Wide spent = 0;
    Wide won = 0;               // without the classes whose prize is Unknown
    bool leavesOutHits = false; // a class with an Unknown prize has hits
};

// What `fields` fields played on `draws` draws cost and won, the draws of
// each class counted in perClass (each class alone).
Money moneyOf(const PrizeTable& prizes, Cents stake, std::uint64_t draws, std::uint64_t fields,
              const std::uint64_t (&perClass)[ClassSlots]);

// The long run: what a field wins on average per euro staked, as the exact
// fraction numerator / denominator; `complete` is false when an Unknown prize
// is left out.
struct Expectation {
    Wide numerator = 0;
    Wide denominator = 1;
    bool complete = true;
};
Expectation expectedReturn(Rules rules, const PrizeTable& prizes, Cents stake);
