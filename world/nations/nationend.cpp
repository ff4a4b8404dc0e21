/*
 * Finds the first row marked as the table's end and resets it and the rows behind it.
 */
#include "world/nations/nationend.h"

#include <cstdio>
#include <cstring>

#include "runtime/log.h"
#include "world/nations/nation.h"

void movenationend()
{
    dbg2("movenationend\n");
    int old = -1;
    for (int i = 0; i < MAXNATIONS; i++)
        if (nation[i].rowstate == NATROW_END) {
            old = i;
            break;
        }
    if (old < 0)
        return;
    dbg(" movenationend, old=%d\n", old);
    for (int i = old; i < MAXNATIONS; i++) {
        nationrec &n = nation[i];
        // The wipe must come first, or it would clear the state, file stem and marks set below.
        memset(&n, 0, sizeof n);
        n.rowstate = NATROW_EMPTY;
        snprintf(n.filestem, sizeof n.filestem, "modnat_%d", i);
        n.rec[0] = -2;
        n.rec[1] = -1;
    }
}
