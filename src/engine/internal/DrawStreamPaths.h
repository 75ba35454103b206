#pragma once
#include "DrawStream.h"

// drawStream on each path; the vector ones exist in every build, and are only
// called where enginePathAvailable says they run.
StreamResult drawStreamPortable(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                                const std::atomic<bool>& halt);
StreamResult drawStreamAvx2(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                            const std::atomic<bool>& halt);
StreamResult drawStreamAvx512(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                              const std::atomic<bool>& halt);
