// Provinces closed to a nation by magic.
#pragma once

// 1 when the nation neither owns the province nor holds its fort, is not on
// the fort holder's team, and the province is veiled against strangers.
int ishostileland(int nation, int lnr);
