/*
 * Picks the fort type a nation is shown: none in a veiled province, an illusion's type for
 * strangers, else the real one.
 */
#include "world/provinces/fortseen.h"

#include "world/provinces/hostile.h"
#include "world/magic/enchquery.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"

namespace {
constexpr int ench_illusoryfort = 139;
}

int fortillusion(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const int e = findench(ench_illusoryfort, lnr, -1);
    if (e < 0) return 0;
    const int f = ench[e].enchval;
    return (f >= 1 && f < MAXFORTS) ? f : 2;
}

int fortlevelseen(int nat, int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    // Tested before the illusion, so a veiled province does not show a false fort either.
    if (ishostileland(nat, lnr)) return 0;
    const landrec &l = land[lnr];
    // Only strangers are fooled; the holder and the owner know their walls.
    if (nat != l.fortowner && nat != l.owner) {
        const int f = fortillusion(lnr);
        if (f > 0) return f;
    }
    return l.fortnr;
}
