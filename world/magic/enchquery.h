// Which global enchantments are in force, where, and by whom.
#pragma once

#include <cstdint>

#include "world/tables/attrkeys.h"
#include "world/tables/worldrecs.h"

// The slot of the first enchantment in force that matches, -1 when none.
// enchnr -1 matches any enchantment, nation -1 any caster. Target -1 asks
// for enchantments over the whole world (might 1 or more), not for any
// target; any other target, -2 included, must be the record's own.
int findench_scan(int enchnr, int target, int nation);
// The weather and the battle tick ask it many times over: with no
// enchantment in play at all the answer is at hand.
inline int findench(int enchnr, int target, int nation)
{
    if (highestench < 0) return -1;
    return findench_scan(enchnr, target, nation);
}
// As findench, but the caster needs only be on the nation's team.
int findench_ally(int enchnr, int target, int nation);
// As findench, but only enchantments cast outside the nation's team.
int findench_enemy(int enchnr, int target, int nation);
// As findench with exactly that target, when every match was cast by one
// nation; -1 when there is none or two nations have cast matching ones.
int enchcaster(int enchnr, int target, int nation);
// Over the enchantments findench accepts, the value of key in each one's
// spell: summed, or the largest when maxflag is set; 0 when none.
int64_t sumench(int enchnr, int target, int nation, ukey key, int maxflag);

// The number of enchantments in force of that number (-1 any), target
// (exact, or -9 for any over the whole world) and nation (-1 any).
int countench(int enchnr, int target, int nation);
// The same count over enchantments cast outside, or inside, the nation's
// team.
int countenchbyothers(int enchnr, int target, int nation);
int countenchbyteam(int enchnr, int target, int nation);
// The number of enchantments in force over the whole world.
int countworldench();
