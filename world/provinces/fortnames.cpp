/*
 * Reads names and building times from the fort table, and picks the type a nation builds from its
 * attributes, the era and the terrain.
 */
#include "world/provinces/fortnames.h"

#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/nations/nation.h"
#include "world/provinces/provquery.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

const char *fortname(int fortnr)
{
    if (fortnr < 0 || fortnr >= MAXFORTS || !fort[fortnr].name) return "";
    return fort[fortnr].name;
}

int fortbuildtime(int fortnr)
{
    if (fortnr < 0 || fortnr >= MAXFORTS) return 0;
    return fort[fortnr].buildtime;
}

int nationforttype(int nat, int lnr)
{
    int era = nationdefattr(nat, nkey::fortera);
    // The nation's own era goes before the game's unless it is 0.
    if (era == 0) era = gameinfo.era;
    const bool uw = isseanation(nat);
    // Without a province the answer is the home fort: the nation's own, else one by era, such as 3
    // on land and 7 under water in era 2.
    if (lnr < 0) {
        const int home = nationdefattr(nat, nkey::homefort);
        if (home > 0) return home;
        if (uw) return era <= 0 ? 5 : era == 1 ? 6 : 7;
        return era <= 0 ? 1 : era == 1 ? 2 : era == 2 ? 3 : 4;
    }
    if (lnr < MAXLAND && (landmap[lnr].terrain & tmask(tb_sea))) {
        if (nationdefattr(nat, nkey::uwbuild) < 1) return 0;
        const int f = nationdefattr(nat, nkey::builduwfort);
        return f < 1 ? 5 : f;
    }
    const int coast = nationdefattr(nat, nkey::buildcoastfort);
    if (coast > 0 && iscoastal(lnr)) return coast;
    const int f = nationdefattr(nat, nkey::buildfort);
    return f < 1 ? 1 : f;
}
