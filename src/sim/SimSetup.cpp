#include "SimSetup.h"

#include "SideLottery.h"
#include "SimFormat.h"
#include "SimSeedTip.h"

std::vector<SimSetting> settingsOf(const SimOptions& options, const SimDefaults& defaults, const std::string& engine)
{
    SimPlan plan;
    plan.seed = options.seed.value_or(defaults.clockSecond);
    plan.draws = options.years ? *options.years * DrawsPerYear : options.draws.value_or(UINT64_MAX);
    plan.threads = options.threads.value_or(defaults.cores);
    plan.until = options.until;
    plan.untilSide = options.untilSide;
    const bool noField = options.tips.empty() && options.systems.empty();
    const SeedTip ofSeed = seedTip(plan.seed);
    plan.tips = noField ? std::vector<TipNumbers>{ofSeed.tip} : options.tips;
    plan.systems = options.systems;
    // The Losnummer ends in the Superzahl: a given one sets it; the seed's
    // takes a given --super as its last digit.
    plan.superZahl =
        options.losnummer ? superZahlOf(*options.losnummer) : options.superZahl.value_or(ofSeed.superZahl());
    plan.side.losnummer =
        options.losnummer.value_or(ofSeed.losnummer / 10 * 10 + static_cast<std::uint32_t>(plan.superZahl));
    for (const SideRules& side : sideRulesTable)
        if (side.game == SideGame::Spiel77 ? options.spiel77 : options.super6)
            plan.side.games.push_back(side.game);
    std::vector<Cents> stakes;
    for (const Rules rules : options.rules)
        stakes.push_back(options.stake.value_or(defaultStake(rules)));
    if (!options.moneyPlot.empty())
        plan.evenSamples = 50; // a net money that jumps is drawn about where it jumps
    std::vector<SimSetting> settings = settingsUnder(plan, options.rules, stakes, options.prizes, engine);
    for (SimSetting& s : settings) {
        s.tipFromSeed = noField;
        s.superFromSeed = !options.superZahl && !options.losnummer;
        s.inYears = options.years.has_value();
        s.losnummerFromSeed = !options.losnummer;
    }
    return settings;
}

std::vector<SimSetting> settingsUnder(SimPlan plan, const std::vector<Rules>& rules, const std::vector<Cents>& stakes,
                                      const std::vector<GivenPrize>& given, const std::string& engine)
{
    for (const Rules each : rules)
        plan.alsoCount = plan.alsoCount | countingFor(each);
    std::vector<SimSetting> settings;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        SimSetting& setting = settings.emplace_back();
        setting.plan = plan;
        setting.plan.rules = rules[i];
        setting.stake = stakes[i];
        setting.prizes = prizeTable(rules[i], setting.stake, given);
        setting.engine = engine;
    }
    return settings;
}
