#include "newgame/setup/thrones.h"

#include "map/setup/randomsite.h"
#include "runtime/log.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"

namespace {

constexpr nkey k_cluster = static_cast<nkey>(278);

int toplnr() { return highestland < MAXLAND ? highestland : MAXLAND - 1; }

}  // namespace

void thrones2vp()
{
    dbg("thrones2vp\n");
    for (int l = 1; l <= toplnr(); l++) {
        int v = thronevalue(l);
        if (v <= (land[l].lval3 & thronemask)) continue;
        if (v > thronemask) v = thronemask;
        land[l].lval3 = int16_t((land[l].lval3 & ~thronemask) | v);
        dbg("updated VP in lnr %d to %d\n", l, v);
    }
}

void createthrones()
{
    dbg("Creating thrones\n");
    int count = 0;
    for (int l = 1; l <= toplnr(); l++)
        if (land[l].lval3 & thronemask) count++;
    int nth = 0;
    for (int l = 1; l <= toplnr(); l++) {
        int level = land[l].lval3 & thronemask;
        if (level == 0) continue;
        nth++;
        // Levels above 3 come only from thrones already standing; the
        // highest throne is the most such a province can be given.
        if (level > 3) level = 3;
        int s = randomsite2(l, level + 10, -1, -1);
        if (s < 1) {
            s = randomsite(l, level + 10, -1, -1);
            // The last throne gets a few more draws to find one that
            // belongs to no cluster.
            for (int k = 0; nth == count && k < 10 && s > 0 && siteattr(s, k_cluster) != 0; k++)
                s = randomsite(l, level + 10, -1, -1);
        }
        if (s < 1) {
            dbg("  Throne lvl %d in %d is %d\n", level, l, s);
            continue;
        }
        addfeatnr(l, s, 0);
        markusedsite(s);
        dbg("  Throne lvl %d in %d is %s\n", level, l, site[s].name);
    }
}
