/*
 * Builds, restores and removes a rider together with its mounts. A group is held by links and
 * flags: each mount's master is the rider's unit number, the rider's master is -2, and both carry
 * matching flags. regainmount sets all of these before relinkmounts rebuilds the rider's list.
 * scratchcom and killcomunit work as a pair around a temporary commander at the top of both
 * tables.
 */
#include "units/mounts.h"

#include "units/create.h"
#include "units/remove.h"
#include "runtime/log.h"
#include "world/nations/names.h"
#include "world/armies/squad.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/units/mounts.h"
#include "world/units/sidegen.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"

namespace {
constexpr uint64_t RIDER = ufbit(uf2_rider);
constexpr uint64_t MOUNT = ufbit(uf2_mount);
constexpr uint64_t MOUNTLESS = ufbit(uf2_squadskip49);
constexpr uint64_t RIDERLESS = ufbit(uf2_squadskip50);

bool inrange(int unr) { return unr >= 0 && unr < MAXUNITS && unr <= highestunit; }
}  // namespace

int mountmnrof(int mnr) { return mnr > 0 && mnr < monstercap ? monattr(mnr, ukey::mountmnr) : 0; }

int createmounts(int unr, int flag)
{
    (void)flag;
    if (unr < 0 || unr >= MAXUNITS)
        return -1;
    return newunitgroup(unr, cm_normal);
}

int scratchcom()
{
    // Both tables are tested before either count moves, so a failure leaves nothing half taken.
    if (highestunit + 1 >= MAXUNITS || highestcom + 1 >= MAXCOMS) return -1;
    const int c = highestcom + 1, u = highestunit + 1;
    highestcom = c;
    highestunit = u;
    // Only this direction of the link is set here. killcomunit copes with that when the unit never
    // gets its own commander number.
    com[c].unr = u;
    comsquadschanged();
    return c;
}

void killcomunit(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS)
        return;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS)
        return;
    removegroup(u);
    // A half-made link (the record names the unit, the unit not the record)
    // still frees the record.
    if (com[cnr].unr == u) {
        com[cnr].unr = -1;
        comsquadschanged();
    }
}

void regainmount(int unr)
{
    if (!inrange(unr))
        return;
    unitrec &r = unit[unr];
    const int mtype = mountmnrof(r.mnr);
    if (r.owner < 0 || mtype <= 0)
        return;
    // A type with a mount but no count set gets one.
    const int n = std::max(1, monattr(r.mnr, lk::nofmounts));
    char name[PLURALLEN];
    dbg("regainmount: %s get %d %s\n", unitname(unr), n, pluralname(n, monster[mtype].name, name));
    for (int i = 0; i < n; i++) {
        const int m = newunitd(mtype, r.owner, r.lnr);
        // A creation that fails is skipped, and the remaining ones are still tried.
        if (m < 0)
            continue;
        unit[m].flags2 = (unit[m].flags2 & ~RIDERLESS) | MOUNT;
        unit[m].master = unr;
    }
    // The lost-mount mark must go as the rider flag comes on, or remount would still take this
    // unit for a rider in need.
    r.flags2 = (r.flags2 & ~MOUNTLESS) | RIDER;
    r.master = -2;
    sidechanged();
    relinkmounts(unr);
}
