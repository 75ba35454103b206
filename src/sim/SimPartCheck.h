#pragma once
#include "SimWalk.h"

#include <string>

// A part read from a file against itself and the part of its run it claims
// to be: its stretch and bounds those of that part, its records where that
// part keeps them, every record's counts adding up to its draws and none
// falling from one record to the next, no draw in a state no draw can be
// in, its timing and threads in range, its engine's name a name. What
// a merge cannot tell is a part whose every count was changed so that it
// all still adds up: a part file is not signed.
//
// The reason it is not such a part, naming what is wrong, or empty. `job`:
// the part's own (partJob).
std::string partProblem(const StreamJob& job, const StretchWalk& walk, const std::string& engine, unsigned threads,
                        double seconds);

// The most draws a second a part may say it made: 10^13, more than ten
// thousand of today's processors.
constexpr double MostDrawsPerSecond = 1e13;
// The most seconds a part may say it took: 10^12, some 32,000 years.
constexpr double MostSeconds = 1e12;
