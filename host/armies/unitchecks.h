// Checks that keep units, commanders and orders sound through the host
// step: whether a nation's god is present, mind vessels and their masters,
// move orders before the march, the recruitment queues of a province, and
// the recycling of the dead.
#pragma once

constexpr int fx_vessel = 532;  // on a vessel: its master's unit + 1
constexpr int fx_master = 533;  // on a master: his vessel's unit + 1

void godpresence();
void mindvessels();
void validatemoves();
// Takes out of the province's queues what its fort holder may not recruit
// there; a besieged province loses both queues.
void checkqueues(int lnr, int liberal);
// 1 when the unit's slot may be given out again.
int recyclable(int unr);
void recycle();
