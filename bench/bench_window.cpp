// What one refresh of the window costs the UI thread: the 25 texts that the
// statistics display writes (six numbers, Zusatzzahl, Superzahl, draw count,
// eight hit counts, eight odds), with the event processing between two
// refreshes in which the changed texts get repainted once per screen frame.
#include "Lotto.h"
#include "TApplication.h"

#include <benchmark/benchmark.h>

#include <QTest>

#include <memory>
#include <vector>

namespace {

std::vector<TStaticText*> refreshedTexts(TForm1& form)
{
    std::vector<TStaticText*> texts = {form.GewinnZahl1_StaticText, form.GewinnZahl2_StaticText,
                                       form.GewinnZahl3_StaticText, form.GewinnZahl4_StaticText,
                                       form.GewinnZahl5_StaticText, form.GewinnZahl6_StaticText,
                                       form.GewinnZusatzZahl_StaticText, form.SuperZahl_StaticText,
                                       form.AnzahlZiehungen};
    for (int k = 1; k <= 8; ++k) {
        texts.push_back(form.findChild<TStaticText*>(QStringLiteral("AnzahlGewinnKlasse_%1_StaticText").arg(k)));
        texts.push_back(form.findChild<TStaticText*>(QStringLiteral("StatistikGewinnKlasse_%1").arg(k)));
    }
    return texts;
}

void refresh(benchmark::State& state, bool textsChange)
{
    auto form = std::make_unique<TForm1>();
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        state.SkipWithError("the window did not show");
        return;
    }
    const std::vector<TStaticText*> texts = refreshedTexts(*form);
    qint64 draws = 0;
    for (auto _ : state) {
        draws += textsChange ? 20000 : 0;
        const QString count = QLocale(QLocale::German).toString(draws);
        for (TStaticText* text : texts)
            text->setText(count);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RefreshWithNewTexts(benchmark::State& state)
{
    refresh(state, true);
}
void BM_RefreshWithSameTexts(benchmark::State& state)
{
    refresh(state, false);
}

} // namespace

BENCHMARK(BM_RefreshWithNewTexts);
BENCHMARK(BM_RefreshWithSameTexts);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
