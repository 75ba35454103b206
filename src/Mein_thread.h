#pragma once
#include "AnzeigeTexte.h"
#include "LottoEngine.h"
#include "TThread.h"

#include <cstdint>

// The simulation worker: draws, classifies and counts without end, and has
// the window refreshed every 20000 draws and on every hit of classes 1 to 3.
class MeineThreadKlasse : public TThread, public LottoEngine {
public:
    explicit MeineThreadKlasse(bool CreateSuspended);

    // Copies entries 0 to 7 of the window's tip; then reseeds the calling
    // (UI) thread's generator, as the window's tip routines expect.
    void TipSetzen(const std::int32_t* tip);

    void ThreadNameMelden();

    // Writes the latest draw and the statistics into the window. Runs on the
    // UI thread only, while the worker rests between two draws.
    virtual void AnzeigeAktualisieren();

    // The rest after six right numbers. Tests shorten it before the first resume.
    unsigned pauseAfterSixRightMs = 5000;

protected:
    ~MeineThreadKlasse() override = default; // never destroyed
    void Execute() override;

private:
    // The UI thread's working space for AnzeigeAktualisieren, kept so that a
    // refresh allocates nothing; the worker thread never touches it.
    AnzeigeTexte anzeige_;
    NumberSeparators separators_;
    bool separatorsRead_ = false;
};
