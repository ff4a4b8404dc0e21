// Gold prices of monster types.
#pragma once

// Gold price of one unit of the type (>= 0); mode chooses how random paths
// count; lnr >= 0 applies the province's rebates.
int gmc(int mnr, int commander, int mode, int lnr);
// The averaged price, rounded down to a multiple of 5 for commanders and
// prices above 30.
int gmcround(int mnr, int commander, int lnr);
