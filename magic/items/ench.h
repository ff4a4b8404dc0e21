// Global enchantments coming into force, and the host's passes that end
// the ones whose caster or place no longer holds them.
#pragma once

// Puts enchantment `enchnr` in force on province `target` (-1 the whole
// world), cast by unit `caster` (-1 none, -2 a casterless one that never
// fails for its caster), lasting `turns`. Takes the first slot whose
// enchantment has ended, or the slot after the highest in use. Answers the
// slot, or -1 with "*** out of ench" in the log when all 400 are in use.
int newench(int enchnr, int target, int caster, int turns);

// The host's monthly pass: ends enchantments whose caster died, went mad,
// changed sides or left a province it must stay in, then those whose
// province fell to an enemy or no longer suits them.
void enchupkeep();
// Ends province enchantments whose dominion scale has turned against them.
void enchscaleupkeep();
// Ends the battle enchantments of the battle province whose end tick has
// passed; the battle tick calls it.
void expirebatench();
