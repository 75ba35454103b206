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
    for (const Rules rules : options.rules)
        plan.alsoCount = plan.alsoCount | countingFor(rules);

    std::vector<SimSetting> settings;
    for (const Rules rules : options.rules) {
        SimSetting& setting = settings.emplace_back();
        setting.plan = plan;
        setting.plan.rules = rules;
        setting.stake = options.stake.value_or(defaultStake(rules));
        setting.prizes = prizeTable(rules, setting.stake, options.prizes);
        setting.engine = engine;
    }
    return settings;
}
