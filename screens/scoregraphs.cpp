// Homes of least behaviour until the score screens land: they log and
// record nothing.
#include "screens/scoregraphs.h"

#include "runtime/log.h"

void updatescoregraphs(int turn) { dbg2("updatescoregraphs %d\n", turn); }

void updategraphknowers() { dbg2("updategraphknowers\n"); }

void writescores(const char *gname, int turn) { dbg2("writescores '%s' %d\n", gname, turn); }
