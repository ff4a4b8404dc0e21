// The common damage routine of a single hit.
#pragma once

#include <cstdint>

// Deals damage to unit unr; its hit points drop and it may die.
// attacker -1 for damage without a striker.
void hitunit(int attacker, int unr, int damage, int mode, uint64_t kind, int a, int b, int c);

// One hit of a spell or effect on a unit; the damage that got through, or
// for other effects 1 or more when the effect took hold.
int hitunit_s(int attacker, int unr, int damage, int effect, uint64_t flags, int strength, int mode, int loc);
// hitunit_s on each member of the unit's mount group; the sum.
int hitgroup(int attacker, int unr, int damage, int effect, uint64_t flags, uint64_t flags2, int strength, int mode, int loc);
