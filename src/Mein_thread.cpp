#include "Mein_thread.h"

#include "Lotto.h"
#include "ThreadOs.h"

#include <functional>

MeineThreadKlasse::MeineThreadKlasse(bool CreateSuspended) : TThread(CreateSuspended)
{
    Zuruecksetzen();
}

void MeineThreadKlasse::TipSetzen(const std::int32_t* tip)
{
    for (int i = 0; i < 8; ++i)
        Tip[i] = tip[i];
    seedThreadRandomFromClock();
}

void MeineThreadKlasse::ThreadNameMelden()
{
    thread_os::nameCurrentThread("Mein_Thread");
}

void MeineThreadKlasse::AnzeigeAktualisieren()
{
    if (!separatorsRead_) {
        separators_ = regionalNumberSeparators();
        separatorsRead_ = true;
    }
    anzeige_.compose(*this, separators_);

    for (int i = 0; i < anzeige_.gewinnZahlen; ++i)
        Form1->drawnNumberFields[i]->setText(anzeige_.GewinnZahl[i].view());
    Form1->SuperZahl_StaticText->setText(anzeige_.SuperZahl.view());
    Form1->GewinnZusatzZahl_StaticText->setText(anzeige_.GewinnZusatzZahl.view());
    Form1->AnzahlZiehungen->setText(anzeige_.AnzahlZiehungen.view());
    for (int k = 0; k < 8; ++k) {
        Form1->countFields[k]->setText(anzeige_.AnzahlGewinnKlasse[k].view());
        Form1->oddsFields[k]->setText(anzeige_.StatistikGewinnKlasse[k].view());
    }
}

void MeineThreadKlasse::Execute()
{
    ThreadNameMelden();
    Zuruecksetzen();
    seedThreadRandomFresh();

    LottoRandom& random = threadRandom();
    const std::function<void()> refresh = [this] { AnzeigeAktualisieren(); };
    for (;;) {
        checkpoint();
        const Event event = drawUntilEvent(random, pauseRequest());
        if (event.halted)
            continue;
        if (isWorkerEvent(event.klasse)) {
            Synchronize(refresh);
            if (event.klasse <= 2) {
                // A jackpot starts a fresh sequence after a pause the user
                // can see: fresh even when it came within the second that
                // started the last one, or its draws would be counted twice.
                seedThreadRandomFresh();
                Sleep(pauseAfterSixRightMs);
            }
        }
        if (Ziehungen % RefreshInterval == 0)
            Synchronize(refresh);
    }
}
