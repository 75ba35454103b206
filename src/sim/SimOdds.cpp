#include "SimOdds.h"

#include "SimRules.h"
#include "SimSlip.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

namespace {

// The numbers that lie on the same entries of the slip (bit i: entry i).
struct Group {
    std::uint16_t entries = 0;
    int size = 0;
};

using Fields = std::array<std::uint32_t, ClassSlots>;

struct FieldsHash {
    std::size_t operator()(const Fields& f) const
    {
        std::uint64_t h = 1469598103934665603u;
        for (const std::uint32_t v : f)
            h = (h ^ v) * 1099511628211u;
        return std::size_t(h);
    }
};

class Count {
public:
    // Fewer right than fewestWinning_ win nothing on any field, whatever the
    // Zusatzzahl and the Superzahl.
    explicit Count(const SimPlan& plan)
        : rules_(plan.rules), withZusatz_(zusatzDecides(plan.rules)),
          fewestWinning_(countingFor(plan.rules).fewestRight)
    {
        std::vector<std::uint64_t> masks;
        for (const StreamTip& tip : slipOf(plan))
            masks.push_back(tip.numbers);
        for (std::size_t i = 0; i < masks.size(); ++i) {
            const int numbers = std::popcount(masks[i]);
            auto& table = byState_.emplace_back();
            for (int state = 0; state < StateSlots; ++state) {
                const auto fields = fieldsByClass(rules_, numbers, state);
                for (int k = 0; k < ClassSlots; ++k)
                    table[std::size_t(state)][std::size_t(k)] = std::uint32_t(fields[std::size_t(k)]);
            }
        }
        for (int n = 1; n <= 49; ++n) {
            std::uint16_t entries = 0;
            for (std::size_t i = 0; i < masks.size(); ++i)
                entries |= std::uint16_t((masks[i] & numberBit(n)) != 0) << i;
            const auto found =
                std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.entries == entries; });
            if (found == groups_.end())
                groups_.push_back({entries, 1});
            else
                ++found->size;
        }
        right_.assign(masks.size(), 0);
        drawn_.assign(groups_.size(), 0);
    }

    SlipOdds run()
    {
        walk(0, 6, 1);
        SlipOdds odds;
        odds.allDraws = Combinations * (withZusatz_ ? 43 : 1);
        for (const auto& [fields, draws] : seen_)
            odds.outcomes.push_back({fields, draws});
        return odds;
    }

private:
    // Chooses how many of the `left` drawn numbers fall in group g and after;
    // `ways`: in how many draws the choice so far is made.
    void walk(std::size_t g, int left, std::uint64_t ways)
    {
        if (g == groups_.size()) {
            if (left == 0)
                drawnAs(ways);
            return;
        }
        for (int d = 0; d <= std::min(left, groups_[g].size); ++d) {
            drawn_[g] = d;
            add(groups_[g].entries, d);
            walk(g + 1, left - d, ways * binomial(groups_[g].size, d));
            add(groups_[g].entries, -d);
        }
        drawn_[g] = 0;
    }

    void add(std::uint16_t entries, int d)
    {
        for (unsigned e = entries; e != 0; e &= e - 1)
            right_[std::size_t(std::countr_zero(e))] += d;
    }

    // The six numbers drawn as `drawn_` says, in `ways` draws: the Zusatzzahl
    // and the Superzahl make the rest.
    void drawnAs(std::uint64_t ways)
    {
        std::uint16_t live = 0; // the entries that may win something
        for (std::size_t i = 0; i < right_.size(); ++i)
            live |= std::uint16_t(right_[i] >= fewestWinning_) << i;
        if (live == 0)
            return;
        if (!withZusatz_) {
            outcome(live, 0, true, ways);
            outcome(live, 0, false, ways * 9);
            return;
        }
        // The Zusatzzahl from a group: on the live entries of that group, for
        // as many of its numbers as were not drawn; from anywhere else alike.
        std::uint64_t elsewhere = 43;
        for (std::size_t g = 0; g < groups_.size(); ++g) {
            const std::uint16_t on = groups_[g].entries & live;
            const int free = groups_[g].size - drawn_[g];
            if (on == 0 || free == 0)
                continue;
            elsewhere -= std::uint64_t(free);
            withSuperZahl(live, on, ways * std::uint64_t(free));
        }
        if (elsewhere > 0)
            withSuperZahl(live, 0, ways * elsewhere);
    }

    void withSuperZahl(std::uint16_t live, std::uint16_t zusatz, std::uint64_t ways)
    {
        outcome(live, zusatz, true, ways);
        outcome(live, zusatz, false, ways * 9);
    }

    void outcome(std::uint16_t live, std::uint16_t zusatz, bool superZahl, std::uint64_t ways)
    {
        Fields fields{};
        for (unsigned e = live; e != 0; e &= e - 1) {
            const std::size_t i = std::size_t(std::countr_zero(e));
            const int state = drawState(right_[i], (zusatz >> i & 1u) != 0, superZahl);
            const Fields& add = byState_[i][std::size_t(state)];
            for (int k = 1; k < ClassSlots; ++k)
                fields[std::size_t(k)] += add[std::size_t(k)];
        }
        fields[0] = 0;
        bool wins = false;
        for (int k = 1; k < ClassSlots; ++k)
            wins = wins || fields[std::size_t(k)] != 0;
        if (wins)
            seen_[fields] += ways;
    }

    Rules rules_;
    bool withZusatz_; // the Zusatzzahl, one of the 43 numbers not drawn, decides a class
    int fewestWinning_;
    std::vector<std::array<Fields, StateSlots>> byState_;
    std::vector<Group> groups_;
    std::vector<int> right_;
    std::vector<int> drawn_;
    std::unordered_map<Fields, std::uint64_t, FieldsHash> seen_;
};

} // namespace

std::uint64_t SlipOdds::drawsWithClass(int k) const
{
    std::uint64_t draws = 0;
    if (k >= 1 && k < ClassSlots)
        for (const SlipOutcome& o : outcomes)
            draws += o.fields[std::size_t(k)] != 0 ? o.draws : 0;
    return draws;
}

double SlipOdds::waitFor(int k) const
{
    const std::uint64_t draws = drawsWithClass(k);
    return draws ? double(allDraws) / double(draws) : 0;
}

SlipOdds slipOdds(const SimPlan& plan)
{
    return Count(plan).run();
}
