/*
 * Holds the nation table and lays out its shipped rows at program start and again whenever
 * setbuiltinnations is called. The attribute queries do not read the table: they give 0, -1 or the
 * caller's default.
 */
#include "world/nation.h"

#include <cstdio>
#include <cstring>

std::array<nationrec, MAXNATIONS> nation;

void setbuiltinnations()
{
    // Zeroing comes first, so a second call also wipes rows that were changed or filled since. The
    // untouched rows end with rowstate 0, which is neither NATROW_EMPTY nor NATROW_END.
    memset(nation.data(), 0, sizeof(nation));
    nationrec &indep = nation[0];
    snprintf(indep.name, sizeof indep.name, "%s", "Independents");
    snprintf(indep.epithet, sizeof indep.epithet, "%s", "Free Folk of the Wilds");
    snprintf(indep.filestem, sizeof indep.filestem, "%s", "indep");

    nationrec &end = nation[1];
    snprintf(end.name, sizeof end.name, "%s", "end");
    // A walk that stops at this state meets only row 0.
    end.rowstate = NATROW_END;
}

// The table holds its shipped rows before anything can read it; a dynamic
// initialiser keeps the 1.2 MB table itself among the untouched statics.
static const bool nations_ready = (setbuiltinnations(), true);

int nationdefattr(int, nkey) { return 0; }
int nationdefattr2(int, nkey) { return 0; }
// The caller's default comes back instead of 0, so a call with -1 as default gets -1.
int nationdefattrnth(int, nkey, int def, int) { return def; }
int nationdefhasattr(int, nkey, int) { return 0; }
int teamnationdefattr(int, nkey) { return 0; }
int kingdomattr(int, nkey) { return 0; }
int nationdefattrsum(int, nkey, int, int) { return 0; }
int teamsiteattrsum(int, nkey, int) { return 0; }
int nationfndf(int, nkey, int) { return 0; }
int isseanation(int) { return 0; }
int nationsacredmon(int) { return -1; }
// The type is set even though nothing is found, so the caller does not read an unset variable;
// null is allowed.
int recmonattr(int, ukey, int *type) { if (type) *type = -1; return 0; }
int nationhasunitattr(int, ukey) { return 0; }
int poptypeattr(int, nkey) { return 0; }
int nationbyname(std::string_view) { return -1; }
int maxnationsinera(int) { return 0; }
int nationpathbyte(int, int) { return 0; }
int teampathbyte(int, int) { return 0; }
