// Buildings and the control of provinces: construction, sieges, forts of
// ice, allies taking over a siege, province defence held to the population
// and forts reclaiming their provinces.
#pragma once

constexpr int FORT_RUIN = 26;  // the half-melted fort

// Melt count of the province's fort (its province attribute 1).
int meltcount(int lnr);
void setmeltcount(int lnr, int value);

// Living units of the province owner there that are not sneaking.
int visibledefenders(int lnr);

// "Construction": buildings by order, then every siege of the month.
void host_construction();
void meltforts();
// "Siege": a much stronger ally takes over a siege.
void host_siege();
// "Reduce defence levels".
void reducedefence();
// "Reclaim provinces".
void host_reclaim();
