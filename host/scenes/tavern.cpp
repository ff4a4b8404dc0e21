#include "host/scenes/tavern.h"

#include <cstdio>

#include "world/units/unit.h"

// Until the scenes of the encounters are built, every attack happens in the
// open, the text of an attack for which no other place was found.
int tavernscene(int, int victim, int, char *out, int len)
{
    if (out && len > 0) out[0] = 0;
    if (victim < 0 || victim >= MAXCOMS) return -1;
    const int u = com[victim].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -2;
    if (out && len > 0) std::snprintf(out, len, "while %s was outside, far away from prying ears.", com[victim].name);
    return 1;
}
