// Small province operations the host phases share: placing one dominion
// candle and killing part of a province's population.
#pragma once

// The chance that asks for the nation's own placement chance.
constexpr int PLOPP_OWNCHANCE = -9999;

// One dominion candle of the nation (its team's dominion when it has one),
// starting at the province, with the chance in percent. It raises the
// nation's own dominion where that is below the nation's spread, fights a
// foreign dominion, or wanders to a random neighbour (at most 1500 moves).
void plopp(int nation, int lnr, int chance);
// Removes up to amount population (in tens) and leaves the dead not lost as
// corpses; answers the number removed. 0 for a negative province.
int takepop(int lnr, int amount, int lostpct);
// takepop of pct percent of the population, rounded up.
int takepop_pct(int lnr, int pct, int lostpct);
