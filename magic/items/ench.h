// Global enchantments coming into force.
#pragma once

// Puts enchantment `enchnr` in force, cast by unit `caster` (-1 none) on
// province `target` (-1 the whole world) with `power`. Takes the first slot
// whose enchantment has ended, or the slot after the highest in use.
// Answers the slot, or -1 with "*** out of ench" in the log when all 400
// slots are in use.
int newench(int enchnr, int caster, int target, int power);
