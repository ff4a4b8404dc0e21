// The growth a dominion scale gives a province's population.
#pragma once

// Population growth change in hundredths of a percent of scale type 3
// (death) or 2 (heat and cold, measured from what the nation prefers) at
// value; lnr -1 for the nation's home.
int growthrate(int nation, int lnr, int type, int value);
