/*
 * Holds the markers of game creation, with -1 meaning none yet.
 */
#include "world/game/ngstate.h"

int highestngnation = -1;
int ngstartland = -1;
int ngcurnation = -1;
int randomgoddesign = 0;
