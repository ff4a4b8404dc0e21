#include "world/tables/spellnames.h"

// The spell table comes with the magic rules; until then no spell has a
// name or an effect.
const char *spellname(int)
{
    return "";
}

int spelleffect(int)
{
    return 0;
}
