// Prices of monster types in gold, resources, recruitment and holy points,
// and the design points of a pretender chassis.
#pragma once

// Gold price of one unit of the type (>= 0); mode 0 or 1 chooses how random
// paths count (lowest or highest), 10 and 11 the same with base 10; lnr >= 0
// applies the province's rebates.
int gmc(int mnr, int commander, int mode, int lnr);
// The mode-0 price; for a commander weighted towards the highest paths.
int gmcavg(int mnr, int commander, int lnr);
// The averaged price, rounded down to a multiple of 5 for commanders and
// prices above 30.
int gmcround(int mnr, int commander, int lnr);
// The averaged price with co-riders and mount, rounded like gmcround.
int gmcfull(int mnr, int commander, int lnr);
int monrescost(int mnr);
int monrescostfull(int mnr);
int monrpcost(int mnr, int commander);
int monrpcostfull(int mnr, int commander);
// Resource size 1..10.
int mrs(int mnr);
// Holy points needed to recruit the type, 0 for none.
int monholycost(int mnr);
// Design points of a pretender chassis, 0..1000.
int godchassiscost(int nation, int mnr, int kind);
