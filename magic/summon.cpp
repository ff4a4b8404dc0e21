#include "magic/summon.h"

// The monster groups and tags arrive with the summoning rules; until then no
// code names a type.
int getsummonmnr(int, int, int, int code, int *)
{
    return code >= 0 ? code : -1;
}

int summongroupmnr(int) { return -1; }

// The raising of the dead draws on the province's pools of the dead; until
// the ritual summons come, no body rises.
int soullesstype(int, int, int, int, int)
{
    return -1;
}
