#pragma once
#include "LottoEngine.h"

// LottoEngine::drawUntilEvent as it was before the engine had paths.
LottoEngine::Event todaysDrawUntilEvent(LottoEngine& e, LottoRandom& random, const std::atomic<bool>& halt,
                                        std::uint64_t until = UINT64_MAX);
