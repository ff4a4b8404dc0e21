/*
 * Changes a unit's monster type or its owner in place, under the same unit number. A unit that
 * follows a master is first detached from it; then the new values are written and the state that
 * depends on them is renewed: hit points, mounts and items for a new type, squad, commander link
 * and square for a new owner.
 */
#include "battle/units/monchange.h"
#include "world/units/batroster.h"

#include "world/battle/battlefield.h"
#include "battle/setup/deploy.h"
#include "battle/units/battlecreate.h"
#include "battle/units/batops.h"
#include "units/commander.h"
#include "units/remove.h"
#include "world/units/mounts.h"
#include "units/seasonshape.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "runtime/log.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/sidegen.h"

namespace {
constexpr ukey k_formertype = static_cast<ukey>(404);
constexpr uint64_t godbit = uint64_t{1} << 10;

bool inbattle(int unr) { return batland >= 0 && unit[unr].lnr == batland; }
}  // namespace

int setunitmonster(int unr, int mnr, int force)
{
    if (unr < 0 || unr >= MAXUNITS || mnr < 1 || mnr >= monstercap) return 0;
    if (ispolyimmune(unr) && !force) return 0;
    unitrec &u = unit[unr];
    const bool battle = inbattle(unr);
    if (u.master != -1) {
        // The square is read before separated runs, so that separateonfield gets the place the
        // unit had while still grouped.
        const int x = u.batx, y = u.baty;
        separated(unr, battle ? 1 : 0);
        if (battle && x >= 0) separateonfield(unr, x, y);
    }
    // The old type is kept as a unit effect for unique monsters, so this must come before u.mnr is
    // overwritten.
    if (monattr(u.mnr, ukey::unique) > 0) setunitfx(unr, k_formertype, u.mnr);
    u.mnr = static_cast<int16_t>(mnr);
    // Asked only once the new type stands, so old wounds do not carry over.
    u.hp = static_cast<int16_t>(getmaxhp(unr));
    relinkmounts(unr);
    seasonshape(unr);
    if (battle) {
        itemviolation(unr, 1);
        return 1;
    }
    itemviolation(unr, 2);
    const int c = u.squad >= 0 ? squad2com(u.squad) : -1;
    if (c >= 0 && !clu(c, unr)) {
        // The old key is saved because u.squad is cleared before dropsquadcache needs it.
        const int key = u.squad;
        u.squad = -1;
        comunits_uncache(c);
        dropsquadcache(key);
    }
    return 1;
}

void charmentiregroup(int unr, int nation)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    dbg("charmentiregroup %s\n", unitname(unr));
    const int lead = unit[unr].master >= 0 ? unit[unr].master : unr;
    for (int n = 0; n < 10; n++) {
        const int m = mountgroupmbr(lead, n);
        if (m < 0) break;
        unit[m].owner = static_cast<int16_t>(nation);
        sidechanged();
    }
}

int charmunit(int unr, int nation, int free, int force)
{
    if (unr < 0 || nation < 0 || unr >= MAXUNITS) return 0;
    unitrec &u = unit[unr];
    if ((u.flags2 & godbit) && !force) return 0;
    const int cnr = u2c(unr);
    if (free && cnr >= 0) loseallitems(cnr);
    int x = u.batx, y = u.baty;
    // A follower takes its master's square, read before the link is broken.
    if (u.master >= 0) {
        x = unit[u.master].batx;
        y = unit[u.master].baty;
        separated(unr, 0);
    } else if (u.master == -2) {
        charmentiregroup(unr, nation);
    }
    unsquare(unr);
    // Both directions of the commander link are cleared together.
    if (free && cnr >= 0) {
        com[cnr].unr = -1;
        comsquadschanged();
        u.cnr = -1;
    }
    u.ordtarget = -1;
    u.owner = static_cast<int16_t>(nation);
    sidechanged();
    u.squad = newsquadnr(nation);
    rostersquad(unr);
    u.order = 0;
    deploy_nf(unr, x, y);
    return 1;
}
