// Area effects on battle squares: every spell, missile, aura and
// battlefield-wide effect that strikes the field ends here.
#pragma once

#include <cstdint>

// The whole-field chances a battlefield-wide effect hands over before it
// strikes with area 660: per mille per square, and the percentage an empty
// square must exceed.
extern int fieldblastchance;
extern int fieldblastskip;
// An origin a battlefield-wide effect may force before it strikes: used once,
// then -1 again. Without them the attacker's province and nation count.
extern int forcedblastlnr;
extern int forcedblastnation;
// The single victim of the last blast, -1 none; a blast that asks for the
// same victim strikes it again.
extern int lastblastvictim;
// The squad the summons of the casting in progress join, -1 none.
extern int castsquad;

// Strikes the square (x, y) and the area around it with the effect; the
// best result of the hits made, -1 none. Attacker -1 for no attacker.
int blastsquare(int attacker, int x, int y, int prec, int64_t damage, int area, int effect, uint64_t flags,
                uint64_t flags2, int sprite, int count, int pen, int value, int samevictim, int weapon, int spell,
                int secondary, int fliers);
