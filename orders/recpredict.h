// What a province's recruitment queues will bring this month, as the host's
// recruiting will spend its commander points, holy points, resources and
// recruitment points in queue order; the limits of a type per month; and
// putting back the queues the month started with.
#pragma once

#include <cstdint>

#include "world/provinces/land.h"

struct recprediction {
    bool com[COMQLEN];    // the commander entry is recruited this month
    bool unit[UNITQLEN];  // the unit entry is recruited this month
    int cp;               // commander points left after the commander queue
    int hp;               // holy points left after both queues
    int res;              // resources left after both queues
    int rp;               // recruitment points left after the unit queue
};
// The month's prediction for the province as the nation sees it.
recprediction predictrecruits(int lnr, int nation);

// The type's limit per month in the province, 0 for none (types that are
// slow to recruit come one a month).
int unitreclimit(int mnr, int lnr);
// 1 when recruiting the type needs a laboratory (a temple) in the province.
int needslab(int mnr, int commander);
int needstemple(int mnr, int commander);

// Empties both queues with their refunds, then puts back the queues and the
// carried progress the month started with, paying each entry's gold again.
// When the fort holder cannot pay them all, both queues are emptied again
// with refunds: the gold that was missing; 0 when restored.
int restorerecqueues(int lnr);
