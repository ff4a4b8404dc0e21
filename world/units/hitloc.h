// Where a blow strikes: 1 head, 2 body, 3 arm, 4 legs.
#pragma once

#include <cstdint>

constexpr int hl_head = 1, hl_body = 2, hl_arm = 3, hl_legs = 4;

// A random location on the unit's body; higher 1 moves rolls upward.
int randhitloc(int unr, int higher);
// The location a weapon of the given length strikes, from the sizes of
// attacker and target.
int hitloc(int attacker, int target, int length, uint64_t weaponflags);
