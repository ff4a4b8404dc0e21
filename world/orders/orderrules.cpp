#include "world/orders/orderrules.h"

#include <array>
#include <cstdint>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/armyval.h"
#include "world/armies/comlinks.h"
#include "world/armies/moveflags.h"
#include "world/armies/squad.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"
#include "world/units/mountgroup.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey uk_farsail = static_cast<ukey>(649);

// After units left their squads the army's caches are stale.
void armychanged(int cnr)
{
    removeemptysquads();
    comunits_uncache(cnr);
    clearsquadcache();
    clearmapmovecache();
}

// Takes the units that cannot move on the map out of the army: each unit of
// the army in the province that is not carried by a mount group leader.
void shedimmobile(int cnr, int lnr)
{
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
        const unitrec &u = unit[i];
        if (u.hp <= 0 || u.lnr != lnr || u.master >= 0) continue;
        if (!inarmy(i, cnr)) continue;
        if (getmapmove(i) < 1) removesingleunit(i);
    }
    armychanged(cnr);
}

}  // namespace

int mapmove(int cnr, int dest, int)
{
    fatalif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "mapmove: bad cnr");
    const int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "mapmove: bad unr");
    const int from = unit[u].lnr;
    if (from <= 0 || dest <= 0) return 0;
    if (from == dest) return 1;
    if (from >= MAXLAND || dest >= MAXLAND) return 0;
    int32_t flags = armymove(cnr);

    // No screen asks the player here, so an army that cannot move always
    // leaves its immobile units behind.
    bool shed = false;
    if (commapmove(cnr) < 1) {
        shedimmobile(cnr, from);
        if (commapmove(cnr) < 1) return 0;
        shed = true;
    }
    const int s = watermove(cnr, 0);
    const int l = landmove(cnr, 0);
    const bool fromsea = issea(from), destsea = issea(dest);
    if (fromsea != destsea && !(flags & mv_frozencoast) && frozenseas()) {
        dbg2("sea is frozen\n");
        return 0;
    }
    const bool boat = sailcapacity(cnr) != 0 || cansail(cnr) != 0;
    if (destsea) {
        if (s <= 0) {
            watermove(cnr, 1);
            armychanged(cnr);
            shed = true;
        }
    } else if (l <= 0) {
        landmove(cnr, 1);
        armychanged(cnr);
        shed = true;
    }
    // The flags were taken before units left; read them again so that the
    // army that is left is judged.
    if (shed) flags = armymove(cnr);
    if (!pathisknowncom(cnr, from, dest, flags)) {
        dbg("no known path exists\n");
        return 0;
    }
    int ok = 0;
    findpath(unit[u].owner, from, dest, flags, &ok, nullptr);
    dbg2("from %d(sea%d) to %d(sea%d) ms0x%x (water%d boat%d)(fly%d tele%d noblock%d) ok=%d\n",
         from, fromsea ? 1 : 0, dest, destsea ? 1 : 0, static_cast<unsigned>(flags), s,
         boat ? 1 : 0, (flags & mv_fly) ? 1 : 0, (flags & mv_teleport) ? 1 : 0,
         (flags & mv_frozencoast) ? 1 : 0, ok);
    if (!ok && boat && maysail(cnr, dest)) {
        ok = 1;
        dbg2("  ok by boat\n");
    }
    return ok ? 1 : 0;
}

// The reach is worked out by spreading over the sea one ring a step rather
// than by trying every chain of sea provinces, which grows past any bound at
// the longest sailing distances; every sea province is entered once, at the
// fewest steps it takes.
int seareach(int from, int steps, int target)
{
    if (from < 1 || from >= MAXLAND) return 0;
    static std::array<uint8_t, MAXLAND> seen;
    static std::array<int16_t, MAXLAND> ring;
    seen.fill(0);
    int head = 0, tail = 0;
    ring[tail++] = static_cast<int16_t>(from);
    for (int depth = 0; head < tail; depth++) {
        const int end = tail;
        for (; head < end; head++) {
            const landmaprec &m = landmap[ring[head]];
            for (int i = 0; i < MAXNBR; i++) {
                const int n = m.nbr[i];
                if (n <= 0) break;
                if (n == target) return 1;
                if (n >= MAXLAND || depth >= steps || seen[n] || !issea(n)) continue;
                seen[n] = 1;
                ring[tail++] = static_cast<int16_t>(n);
            }
        }
    }
    return 0;
}

int boatmove(int cnr, int from, int to)
{
    fatalif(static_cast<unsigned>(from) > 1989u, "boatmove: bad from");
    if (from == to || !iscoastal(from) || to < 1 || to >= MAXLAND || !iscoastal(to)) return 0;
    int n = gameinfo.saildist;
    if (cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0)
        n += static_cast<int>(getitemfx(cnr, uk_farsail, 1));
    return seareach(from, n, to);
}
