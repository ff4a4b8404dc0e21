#include "host/scenes/monass.h"

#include "runtime/log.h"

// Home of least behaviour until the assassination scenes land: the attempt
// is logged and no monster comes.
int monass(int cnr, int mnr, int count, const char *, int, int, int)
{
    dbg("monass: %d x %d against cnr %d (not yet fought)\n", count, mnr, cnr);
    return 0;
}
