// The one road by which a unit loses hit points, in battle and at host
// time: protections that still cancel or lessen the blow, the wound itself,
// afflictions and lost limbs, and the dying of a unit brought to 0.
#pragma once

#include <cstdint>

// Deals points of damage to the unit from the attacker (-1 none) with the
// blow's hit flags, extra flags and hit location; the damage dealt after
// every reduction, 0 when cancelled. From 900 points a blow is overwhelming
// and most protections ignore it; from 9000 it slays outright (no
// afflictions, no revival, no death effects).
// Extra flags: bit 3 no fall damage when a rider or mount dies, bit 7 no
// afflictions. Locations: 0 none, 1 head, 2 body, 3 arm, 4 leg.
int damage(int attacker, int unr, int64_t points, uint64_t hitflags, int extra, int loc);
// A blow with no extra flags.
int damage_std(int attacker, int unr, int64_t points, uint64_t hitflags, int loc);

// Why the next damage call happens, set by a caller just before it and
// reset by damage: -1 unknown, DMGCAUSE_FATIGUE for exhaustion.
constexpr int DMGCAUSE_FATIGUE = 4;
extern int dmgcause;
// Percent added to the affliction chance of the blow being resolved; the hit
// resolver sets it to the attacker's affliction bonus around its damage call.
extern int afflbonus;
// Nesting depth of damage calls on living units; blasts from inside damage
// only fire below DMGBLASTLEVEL, and more than DMGMAXLEVEL + 1 levels stop
// the program.
constexpr int DMGBLASTLEVEL = 15;
constexpr int DMGMAXLEVEL = 24;
extern int dmgreclevel;
