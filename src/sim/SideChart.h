#pragma once
#include "SideRun.h"
#include "SimChartData.h"

#include <vector>

// The side lotteries in the money chart: the whole slip's net, its expected
// line and its band take them in beside 6 aus 49.

// What the side lotteries' draws of the tallies won less what they cost, in cents.
Wide sideNetCents(const SidePlay& play, const std::vector<SideTally>& tallies);

// What a draw of the side lotteries nets on average, in cents (a loss: below 0).
double sideExpectedNetCents(const SidePlay& play);

// The law of what one draw of the whole slip wins: the slip's 6 aus 49
// law and each side lottery's, all drawn on their own, added; the largest
// amount first, as wonBand95 takes it.
WinLaw withSideLotteries(const WinLaw& lotto, const SidePlay& play);
