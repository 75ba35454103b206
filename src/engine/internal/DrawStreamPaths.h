#pragma once
#include "DrawStream.h"

// drawStream on the portable path: the paths without a kernel, and a vector
// path's block whose lanes never meet.
StreamResult drawStreamPortable(LottoRandom& random, const StreamRequest& request, TipTally* tallies,
                                const std::atomic<bool>& halt);
