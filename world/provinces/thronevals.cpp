/*
 * Adds up throne values from single sites to provinces to nations. sumthrones and nationthrones
 * both walk provinces 1 to toplnr and take each province's worth from thronevalue.
 */
#include "world/provinces/thronevals.h"

#include "world/nations/disciple.h"
#include "world/nations/teams.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"

namespace {

// Capped at the last valid index, so the loops stay inside land even if highestland reaches
// MAXLAND.
int toplnr() { return highestland < MAXLAND ? highestland : MAXLAND - 1; }

int sitevalue(int snr)
{
    if (snr <= 0 || snr >= MAXSITES) return 0;
    return site[snr].rarity > 10 ? site[snr].rarity - 10 : 0;
}

}  // namespace

int thronevalue(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    int v = 0;
    for (int s : land[lnr].sites) v += sitevalue(s);
    return v;
}

int sumthrones()
{
    int v = 0;
    for (int l = 1; l <= toplnr(); l++) v += thronevalue(l);
    return v;
}

int nationthrones(int nation)
{
    if (nation == -2) return sumthrones();
    // The sign test keeps the -1 selector away from isdisciple.
    if (nation >= 0 && isdisciple(nation)) return 0;
    int v = 0;
    for (int l = 1; l <= toplnr(); l++) {
        const int c = land[l].claimed;
        if (c <= 0) continue;
        const int lead = teamleader(c);
        if (lead < 0) continue;
        // Claims are matched by team leader, so a disciple's claim adds to its leader's total.
        if (nation != -1 && lead != nation) continue;
        v += thronevalue(l);
    }
    return v;
}
