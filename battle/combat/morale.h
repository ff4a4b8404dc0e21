// Morale and magic-resistance checks, and the answers of a defender to a
// melee blow: awe, bewilderment, petrifying gaze, defensive powers and the
// strikes that follow the blow.
#pragma once

#include <cstdint>

// Morale against difficulty; true when passed.
bool moralecheck(int unr, int difficulty);
// Magic resistance (plus half the commander's level in path, when path is 0
// or more) against strength at three margins; true when the unit resists.
bool mrcheck15(int unr, int path, int strength);
bool mrcheck11(int unr, int path, int strength);
bool mrcheck7(int unr, int path, int strength);
// The awe the defender exerts on this attacker; 0 none.
int awevalue(int attacker, int defender);
// False when the awe of the square's units stops the trample.
bool awetrample(int trampler, int x, int y);
// Petrifying gaze and awe before a melee blow; false when awe stops it.
bool awestrike(int attacker, int defender, int weapon);
// Bewilderment and defensive powers before a blow; false when the blow is
// turned away or the attacker can no longer act.
bool prestrike(int attacker, int defender, int weapon);
// Barbs, shields, charged bodies and death curses that answer a blow;
// defflags2 is the defender's combined second flag word before the blow.
void retaliate(int attacker, int defender, int weapon, int dmg, int loc, uint64_t defflags2);
