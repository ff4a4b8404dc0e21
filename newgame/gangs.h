// The population calls, in the forms the event engine, the host step and
// the arena use: they name the commander or the nation themselves.
#pragma once

#include "newgame/population/population.h"

// A leader of the type (a summon code below -1 picks one) for the nation in
// the province, with no troops; the new commander, or -1 when none was made
// (the current commander then stays as it was).
int popcom(int leadertype, int nation, int lnr);
// randcomboost for the commander, who becomes the current commander.
void randcomboost(int cnr, int power);
