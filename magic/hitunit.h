// The common damage routine of a single hit.
#pragma once

#include <cstdint>

// Deals damage to unit unr; its hit points drop and it may die.
// attacker -1 for damage without a striker.
void hitunit(int attacker, int unr, int damage, int mode, uint64_t kind, int a, int b, int c);
