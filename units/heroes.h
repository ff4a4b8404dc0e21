// Heroes, promotion and fame: the heroic ability a famous commander gets, a
// unit changed into another monster type with its mount and hit points kept
// sound, and the score by which the hall of fame keeps its greatest.
#pragma once

// The name of the heroic ability ("Unknown Ability" for an unknown code), in
// a buffer of this routine's that the next call reuses.
const char *heroabilityname(int code);
// Draws a heroic ability the commander can use, stores it (value 100) and
// answers its code.
int choosehero(int cnr);
// Changes the unit into the type (below -1: a summon code for its owner and
// province): a rider whose new type rides another mount loses the old one
// and gets the new, and the hit points lost stay half lost.
void promote(int unr, int mnr);
// The commander's fame score; -1 for one who can never enter the hall of
// fame (gods, uniques, nations' pretenders, no unit).
int hofscore(int cnr);
// A number 0..999 mixed from four values.
int mixhash(int a, int b, int c, int d);
