// Whether searching a province for magic sites can still find anything, and
// the growth a dominion scale gives a province's population.
#pragma once

// 1 when some path level of the commander (capped at 4) is above the level
// his nation has already searched the province at in that path.
int cansearch(int cnr, int lnr);
// Population growth change in hundredths of a percent of scale type 3
// (death) or 2 (heat and cold, measured from what the nation prefers) at
// value; lnr -1 for the nation's home.
int growthrate(int nation, int lnr, int type, int value);
