// God presence, mind vessels, move validation, queue checks and recycling.
#include "units/create.h"
#include "host/armies/unitchecks.h"

#include <algorithm>

#include "units/remove.h"
#include "scene3d/progress.h"
#include "orders/recqueue.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "units/unitfx.h"
#include "world/armies/commagic.h"
#include "world/armies/moveflags.h"
#include "world/armies/hostorder.h"
#include "world/magic/enchquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/orders/orderrules.h"
#include "world/provinces/land.h"
#include "world/provinces/recruit.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey k_vessel = static_cast<ukey>(fx_vessel);
constexpr ukey k_master = static_cast<ukey>(fx_master);
constexpr int ASTRAL = 4;
// Marks a god's unit: godpresence looks for it, and recyclable keeps its slot even when the unit
// is dead.
constexpr uint64_t FB_PRETENDER = uint64_t{1} << 10;
constexpr uint64_t FB_KEEPSLOT = uint64_t{1} << 53;

// The range is tested before the table is read, so callers may pass an unchecked index such as -1.
bool alive(int u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

// The orders whose first argument validatemoves tests as a destination.
bool movingorder(int o)
{
    return o == ho_move || o == ho_hide || o == ho_movepatrol || o == ho_attack || o == ho_raid ||
           o == ho_sneakattack;
}

}  // namespace

// Settles dint for nations in play where it is not above 0: it becomes 0 when a living god of the
// nation is present and -1 when none is. Positive values are left alone.
void godpresence()
{
    for (int n = 5; n < MAXNATIONS; n++) {
        if (kingdom[n].controller <= 0 || dominion[n].dint > 0) continue;
        bool present = false;
        for (int c = 0; c <= highestcom && c < MAXCOMS && !present; c++) {
            const int u = com[c].unr;
            if (!alive(u) || unit[u].owner != n || !(unit[u].flags2 & FB_PRETENDER)) continue;
            // A god at place -6 or -7 counts as absent, and the search goes on through the
            // remaining commanders.
            present = unit[u].lnr != -6 && unit[u].lnr != -7;
        }
        dominion[n].dint = present ? 0 : -1;
    }
}

// Master and vessel point at each other by unit number plus 1, so 0 means no link. With master 12
// and vessel 40, the vessel holds 13 and the master 41. A vessel whose link is not returned dies,
// a master whose vessel is gone is freed, and a sound pair has the vessel's astral level set anew
// from its master.
void mindvessels()
{
    dbg2("host: mindvessel\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (!alive(u)) continue;
        const int64_t toward = getunitfx(u, k_vessel);
        if (toward > 0) {
            const int m = static_cast<int>(toward - 1);
            if (!alive(m) || getunitfx(m, k_master) != u + 1) {
                dbg("mindvessel killed because no master\n");
                com[c].path[ASTRAL] = 0;
                killgroup(u);
                continue;
            }
        }
        const int64_t vessel = getunitfx(u, k_master);
        if (vessel <= 0) continue;
        const int v = static_cast<int>(vessel - 1);
        // The upper bound is tested before unit[v] is read, and a vessel without a commander
        // record counts as lost, because com[vc] is written below.
        const int vc = v < MAXUNITS ? unit[v].cnr : -1;
        if (vc < 0 || !alive(v) || getunitfx(v, k_vessel) != u + 1) {
            dbg("mindvessel is dead, freeing master\n");
            clearunitfx(u, k_master);
            continue;
        }
        const int lvl = std::min<int>(com[c].path[ASTRAL], gm(c, ASTRAL));
        // Levels up to 5 pass to the vessel whole and those above count half, rounded down: 8
        // gives 5 + 3 / 2 = 6, and 9 gives 7.
        com[vc].path[ASTRAL] = static_cast<uint8_t>(lvl <= 5 ? lvl : 5 + (lvl - 5) / 2);
        dbg("updating %s mindvessel to %s\n", com[vc].name, com[c].name);
    }
}

void validatemoves()
{
    dbg2("host: validatemoves\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        if (!alive(k.unr) || !movingorder(k.hostorder)) continue;
        showprogress("refresh");
        // An order without a positive destination is left as it stands; for the others a nonzero
        // mapmove means the march is possible.
        if (k.orderarg[0] <= 0 || mapmove(c, k.orderarg[0], 0)) continue;
        dbg("Move order for %s (player %d) is illegal and has been removed\n", unitdesc(k.unr), unit[k.unr].owner);
        // The move is dumped before the order is overwritten, so the log still shows what was
        // asked.
        dumpunitmove(k.unr);
        k.hostorder = ho_defend;
    }
}

// First empties the queues of a fort that is besieged or held by an owner below 5, then tests each
// remaining entry with slisthas. The value of liberal goes into the log lines and decides nothing.
void checkqueues(int lnr, int liberal)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "checkqueues: bad lnr");
    landrec &x = land[lnr];
    const int fo = x.fortowner;
    if (fo != x.owner || fo < 5) {
        // A besieged fort recruits nothing, and what was paid is lost.
        x.ncomq = x.nunitq = 0;
        x.recbyte[0] = 0;
    }
    if (x.ncomq == 0 && x.nunitq == 0) return;
    fatalif(x.ncomq > COMQLEN, "rcq");
    fatalif(fo < 0, "rfcq: bad fo");
    // The index stays put after a removal: the loop counts on rfcq shortening the queue and
    // bringing the next entry to place e.
    for (int e = 0; e < x.ncomq;) {
        const int m = x.comq[e];
        if (slisthas(m, lnr, 1, 0)) {
            e++;
            continue;
        }
        // The entry may be no valid monster number, so it is clamped to the table before its name
        // is read.
        dbg("illegal com: %s in que %d (liberal %d, p %d)\n", monster[std::clamp(m, 0, monstercap - 1)].name, lnr,
            liberal, fo);
        rfcq(lnr, e);
    }
    for (int e = 0; e < x.nunitq;) {
        const int m = x.unitq[e];
        // Negative entries are stepped over here, whereas the commander loop above puts every
        // entry to slisthas.
        if (m < 0 || slisthas(m, lnr, 0, 1)) {
            e++;
            continue;
        }
        dbg("illegal unit: %s in que %d (liberal %d, p %d)\n", monster[std::clamp(m, 0, monstercap - 1)].name, lnr,
            liberal, fo);
        rfuq(lnr, e);
    }
}

int recyclable(int unr)
{
    // Slots above highestunit count as free without their record being read, so this test has to
    // come first.
    if (unr > highestunit) return 1;
    if (unr < 0) return 0;
    const unitrec &r = unit[unr];
    if (r.hp > 0 || (r.flags2 & (FB_PRETENDER | FB_KEEPSLOT))) return 0;
    // The keep values count only when the commander record points back at this unit; otherwise
    // they belong to another unit.
    if (r.cnr >= 0 && r.cnr < MAXCOMS && com[r.cnr].unr == unr && (com[r.cnr].keep[0] != 0 || com[r.cnr].keep[1] != 0))
        return 0;
    if (r.master >= 0 && alive(r.master)) return 0;
    if (waitingplace(r.lnr)) return 0;
    // An enchantment names its caster by unit number, so a newcomer in the slot would be taken for
    // the caster.
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (ench[e].enchnr > 0 && ench[e].caster == unr) return 0;
    return 1;
}

// Clears dead units first, then commanders left without a unit, and lowers the two highest marks
// last, because both loops run up to them.
void recycle()
{
    int units = 0, coms = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].mnr <= 0 || !recyclable(u)) continue;
        // The mounts go before their rider, whose record holds the list of them. The list ends at
        // the first number out of range, and a mount is cleared only if it still names this unit
        // as master, so a stale number cannot wipe another's unit.
        if (unit[u].master == -2)
            for (int m : unit[u].mount) {
                if (m < 0 || m >= MAXUNITS) break;
                if (unit[m].master == u) {
                    clearunit(m);
                    units++;
                }
            }
        clearunit(u);
        units++;
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0) continue;
        // This also catches the commanders of units cleared just above, whose rows now count as
        // empty.
        if (u > highestunit || u >= MAXUNITS || unit[u].mnr < 1) {
            clearcom(c);
            coms++;
        }
    }
    while (highestunit >= 0 && unit[highestunit].mnr < 1) highestunit--;
    while (highestcom >= 0 && com[highestcom].unr < 0) highestcom--;
    dbg2("host: recyled %d units and %d coms\n", units, coms);
}
