// How a computer nation spends its gems on magic: what a ritual is worth
// when one commander casts it now, the ritual plan it saves gems for, its
// dedicated ritualist, the casting, monster making and empowerment phases.
#pragma once

// What casting the ritual now is worth for the commander: 0 not worth it.
// The gems to put into it and up to two target values for the cast order
// go to the outputs (all start at 0). best is the best value found so far,
// which a few kinds compare against. Draws from the game generator, so two
// valuations of one ritual differ. A negative commander or spell stops the
// program.
int evallabspell(int cnr, int snr, int *gems, int *target1, int *target2, int best);

// The nation's best caster of the path standing at one of its
// laboratories, leaving out one commander (-1 none); -1 when none.
int bestcaster(int nation, int path, int excluded);

// The commander's unit carries the pretender god or the prophet mark.
int isgodorprophet(int cnr);
