// Rituals that strike another province: what they ask of the world to find
// the army they hit and where a whirlwind drops its catch.
#pragma once

// The nation whose troops in the province a remote attack strikes: the one
// with most living units there outside the nation's team, each count
// weighed by a random 50..149 percent (ties keep the lower nation); hidden
// units count only with includehidden. -1 when none.
int ewla(int nation, int lnr, int includehidden);
// Where a wind from start towards goal lets go: with chance percent the
// start itself, otherwise the first step on the way to the goal (the start
// when there is no way).
int winddest(int start, int goal, int chance, int pathflags);
// What a storm of the ritual strength does to one unit: a cold one grows
// with the province's cold (dominion scale 2) and spares commanders 3;
// either kind is 4 weaker in a cave.
int stormstrength(int strength, int coldscale, bool cold, bool cave, bool commander);
