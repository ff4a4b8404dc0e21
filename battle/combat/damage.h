// The one road by which a unit loses hit points, in battle and at host
// time.
#pragma once

#include <cstdint>

// Deals points of damage to the unit from the attacker (-1 none) with the
// blow's hit flags, extra flags and hit location; the damage dealt.
int damage(int attacker, int unr, int64_t points, uint64_t hitflags, int extra, int loc);
// A blow with no extra flags.
int damage_std(int attacker, int unr, int64_t points, uint64_t hitflags, int loc);
