// Squads and mount groups in the host step: keeping a commander's squads of
// one kind and his guard small enough, repairing broken rider-and-mount
// links, parting riders from their mounts for a scene indoors and joining
// them again, fleeing with a whole group, and giving a rider new mounts.
#pragma once

#include "orders/squadcheck.h"  // the squad checks the host step runs
#include "units/mounts.h"  // regainmount

// Puts the unit and its group in the province; -999 takes them out of their
// squad instead. Provinces above 1989 are refused.
void fleeunitandmount(int unr, int lnr);
// Checks and repairs the links and rider/mount flags of the unit's group.
void clmounted(int unr);
// Before a scene battle indoors (scene flag 8) every group in the province
// is split: the mounts wait at -24 until encmount_rejoin.
void encmount_split(int lnr);
void encmount_rejoin(int lnr);

constexpr int PLACE_PARKEDMOUNT = -24;  // mounts left outside a scene indoors
