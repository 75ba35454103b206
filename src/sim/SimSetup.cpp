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

SimSetting settingOf(const SimOptions& options, const SimDefaults& defaults, const std::string& engine)
{
    SimSetting setting;
    SimPlan& plan = setting.plan;
    plan.seed = options.seed.value_or(defaults.clockSecond);
    plan.draws = options.draws.value_or(UINT64_MAX);
    plan.rules = options.rules;
    plan.threads = options.threads.value_or(defaults.cores);
    plan.until = options.until;
    if (options.tips.empty() || !options.superZahl)
        drawTip(defaults.tipSeed, plan.tips[0], plan.superZahl);
    if (!options.tips.empty())
        plan.tips = options.tips;
    if (options.superZahl)
        plan.superZahl = *options.superZahl;
    setting.stake = options.stake.value_or(defaultStake(plan.rules));
    setting.prizes = prizeTable(plan.rules, setting.stake, options.prizes);
    setting.engine = engine;
    return setting;
}
