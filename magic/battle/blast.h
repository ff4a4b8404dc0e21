// Area effects on battle squares: every spell, missile, aura and
// battlefield-wide effect that strikes the field ends here.
#pragma once

#include <cstdint>

// The whole-field chances a battlefield-wide effect hands over before it
// strikes with area 660: per mille per square, and the percentage an empty
// square must exceed.
extern int fieldblastchance;
extern int fieldblastskip;

// Strikes the square (x, y) and the area around it with the effect; the
// best result of the hits made, -1 none. Attacker -1 for no attacker.
int blastsquare(int attacker, int x, int y, int prec, int64_t damage, int area, int effect, uint64_t flags,
                uint64_t flags2, int sprite, int count, int pen, int value, int samevictim, int weapon, int spell,
                int secondary, int fliers);
