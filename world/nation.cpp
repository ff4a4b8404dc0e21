#include "world/nation.h"

#include <cstdio>
#include <cstring>

std::array<nationrec, MAXNATIONS> nation;

void setbuiltinnations()
{
    memset(nation.data(), 0, sizeof(nation));
    nationrec &indep = nation[0];
    snprintf(indep.name, sizeof indep.name, "%s", "Independents");
    snprintf(indep.epithet, sizeof indep.epithet, "%s", "Free Folk of the Wilds");
    snprintf(indep.filestem, sizeof indep.filestem, "%s", "indep");

    nationrec &end = nation[1];
    snprintf(end.name, sizeof end.name, "%s", "end");
    end.rowstate = NATROW_END;
}

// The table holds its shipped rows before anything can read it; a dynamic
// initialiser keeps the 1.2 MB table itself among the untouched statics.
static const bool nations_ready = (setbuiltinnations(), true);
