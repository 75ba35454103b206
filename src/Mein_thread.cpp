#include "Mein_thread.h"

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
}

void MeineThreadKlasse::Execute()
{
    ThreadNameMelden();
    Zuruecksetzen();
    seedThreadRandomFromClock();

    LottoRandom& random = threadRandom();
    const std::function<void()> refresh = [this] { AnzeigeAktualisieren(); };
    for (;;) {
        checkpoint();
        const Event event = drawUntilEvent(random, pauseRequest());
        if (event.halted)
            continue;
        if (event.klasse >= 1 && event.klasse <= 3) {
            Synchronize(refresh);
            if (event.klasse <= 2) {
                // A jackpot starts a fresh sequence after a pause the user can see.
                seedThreadRandomFromClock();
                Sleep(pauseAfterSixRightMs);
            }
        }
        if (Ziehungen % RefreshInterval == 0)
            Synchronize(refresh);
    }
}
