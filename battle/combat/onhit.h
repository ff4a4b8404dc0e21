// What rides on a hit after it has struck (weapon powers, if-hit harm,
// follow-up spells, death gems), and two small rules every battle step
// uses: fatigue and the interruption of a spell being prepared.
#pragma once

// The elemental powers the attacker's weapons carry. Options are the blow's
// extra flags: bit 0 fire weapons of at least 8, bit 1 poison weapons of at
// least 5, bit 5 stun hammer.
void weaponfx(int attacker, int victim, int weapon, int dmgdone, int loc, int options);
// The if-hit harm of a weapon (-1 none) and of a spell (-1 none).
void applyifhiteffects(int attacker, int victim, int weapon, int spell, int dmgdone, int loc, int strength,
                       int mode);
// The follow-up spells of a battle spell, struck on one victim.
void nextspellhits(int caster, int victim, int spell, int dmgdone, int loc, int strength, int mode);
// A commander with the power reaps a death gem from a kill.
void harvestgem(int attacker, int victim, int weapon);
// Adds fatigue (negative rests); above 200 the excess hurts. At least
// mindmg points of damage are dealt when the sum goes above 200.
void addfatigue(int unr, int amount, int mindmg);
// Damage or incapacity may break the spell a commander is preparing.
void interruptcast(int unr, int dmg, int extra);
