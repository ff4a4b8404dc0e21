// The land itself in the host step: thrones sensed by the gods, terrain
// changed by the dominion scales and the sites, and units promoted by their
// experience. The phases "Claim" (sensethrones), "Change terrains" and
// "Promotions" are declared in host/phases/phases.h.
#pragma once

#include <cstdint>

#include "world/provinces/land.h"

// The province's terrain-change counter (-99..100): the land turns to
// waste or swamp at the bottom, to forest or farmland at the top.
inline int16_t &terrchange(int lnr) { return land[lnr].lval7; }

// Earlier adventures at the site in slot 0..11 of the province: two 16-bit
// counts to each of the province's first six saved values, so the supply
// counts after them keep their own (world/provinces/income.h).
int sitevisits(int lnr, int slot);
// Counts one more adventure there, at most 65535.
void addsitevisit(int lnr, int slot);

// One province's change of terrain for the month.
void changeterr(int lnr);
// Units whose alternate shape has fewer hit points than their type take
// that shape. No phase of the month calls it.
void weakershapes();
