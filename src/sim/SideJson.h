#pragma once
#include "SimJson.h"

// The side lotteries in the JSON, when the slip plays any: "losnummer"
// (its seven digits, as a text), "losnummer_from" ("seed" or "given"),
// "side_lotteries" (one object each: the digits it plays, its stake and
// money, its long-run return per euro, its classes with their exact
// probability, prize, wins and money) and "slip" (the whole slip's stake a
// draw, spent, won, net and return per euro: 6 aus 49 and the side
// lotteries together).
void addSideLotteries(Json& out, const SimSetting& setting, const SimResult& result, const Money& lotto);
