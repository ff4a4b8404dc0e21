#include "world/game/evtstate.h"

int highesteventlog = -1;

int spelleventkind[SPELLEVENTS];
int spelleventland[SPELLEVENTS];
int highestspellevent = -1;
