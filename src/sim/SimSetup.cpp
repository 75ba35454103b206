#include "SimSetup.h"

#include "LottoEngine.h"

namespace {

// A tip and its super number drawn by the engine itself.
void drawTip(std::uint32_t seed, TipNumbers& tip, std::int32_t& superZahl)
{
    LottoRandom random;
    random.seed(seed);
    LottoEngine draw;
    draw.NeueZiehung(random);
    std::size_t i = 0;
    for (int n = 1; n <= 49; ++n)
        if (draw.Gezogen[n])
            tip[i++] = n;
    superZahl = draw.SuperZahl;
}

} // namespace

std::vector<SimSetting> settingsOf(const SimOptions& options, const SimDefaults& defaults, const std::string& engine)
{
    SimPlan plan;
    plan.seed = options.seed.value_or(defaults.clockSecond);
    plan.draws = options.draws.value_or(UINT64_MAX);
    plan.threads = options.threads.value_or(defaults.cores);
    plan.until = options.until;
    const bool noField = options.tips.empty() && options.systems.empty();
    if (noField || !options.superZahl)
        drawTip(defaults.tipSeed, plan.tips[0], plan.superZahl);
    if (!noField)
        plan.tips = options.tips;
    plan.systems = options.systems;
    if (options.superZahl)
        plan.superZahl = *options.superZahl;
    std::vector<Cents> stakes;
    for (const Rules rules : options.rules)
        stakes.push_back(options.stake.value_or(defaultStake(rules)));
    return settingsUnder(plan, options.rules, stakes, options.prizes, engine);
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
