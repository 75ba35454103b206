#include "SimSlip.h"

#include "SimPlan.h"

StreamTip streamTip(const TipNumbers& numbers, std::int32_t superZahl)
{
    StreamTip tip;
    for (const std::int32_t n : numbers)
        tip.numbers |= numberBit(n);
    tip.superZahl = superZahl;
    return tip;
}

std::vector<StreamTip> slipOf(const SimPlan& plan)
{
    std::vector<StreamTip> slip;
    for (const TipNumbers& t : plan.tips)
        slip.push_back(streamTip(t, plan.superZahl));
    for (const SystemNumbers& system : plan.systems) {
        StreamTip& tip = slip.emplace_back(StreamTip{0, plan.superZahl});
        for (const std::int32_t n : system)
            tip.numbers |= numberBit(n);
    }
    return slip;
}

std::uint64_t fieldsOfSystem(const SystemNumbers& system)
{
    return binomial(static_cast<int>(system.size()), 6);
}

std::uint64_t fieldsOf(const SimPlan& plan)
{
    std::uint64_t fields = plan.tips.size();
    for (const SystemNumbers& system : plan.systems)
        fields += fieldsOfSystem(system);
    return fields;
}

std::vector<ClassTally> winsOf(const SimPlan& plan, const std::vector<TipTally>& tallies)
{
    const std::vector<StreamTip> slip = slipOf(plan);
    std::vector<ClassTally> wins;
    for (std::size_t i = 0; i < tallies.size() && i < slip.size(); ++i) {
        wins.push_back(classTally(plan.rules, slip[i], tallies[i]));
        if (i >= plan.tips.size())
            wins.back().perClass[0] = 0;
    }
    return wins;
}

ClassTally totalWins(const SimPlan& plan, const std::vector<TipTally>& tallies)
{
    ClassTally total;
    for (const ClassTally& w : winsOf(plan, tallies))
        total += w;
    return total;
}

std::string numbersText(const std::vector<std::int32_t>& numbers)
{
    std::string text;
    for (const std::int32_t n : numbers) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(n);
    }
    return text;
}
