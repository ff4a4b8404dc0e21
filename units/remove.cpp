/*
 * Kills units, takes them off the map, erases their records and splits or rejoins mount groups.
 * The ways out differ in depth: the kill and slay routines deal damage and leave the rest to the
 * damage rule, dropunit settles the death of a unit and its commander but keeps the records, and
 * purge wipes them for reuse. Group versions first gather the members, as links may change while
 * they work. In master, -1 means single, -2 a leader and 0 or more the leader's unit number, and
 * sidechanged follows each change to it here.
 */
#include "units/remove.h"

#include <algorithm>

#include "battle/combat/damage.h"  // starts: a unit is slain by the blow rule
#include "world/battle/rout.h"
#include "units/batitems.h"
#include "battle/units/battlecreate.h"  // starts: a group parted on the field keeps its squares
#include "units/create.h"
#include "world/battle/batlog.h"
#include "world/battle/floattext.h"
#include "units/conditions.h"
#include "world/units/mounts.h"
#include "battle/magic/communion.h"  // starts: a dead slave breaks its communion
#include "battle/magic/hitunit.h"  // starts: a group is struck as one by the spell rule
#include "units/unitfx.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/tables/lifekeys.h"
#include "world/tables/reset.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"
#include "world/units/sidegen.h"

namespace {

constexpr uint64_t f2_rider = ufbit(uf2_rider);
constexpr uint64_t f2_mounted = ufbit(uf2_mount);
constexpr uint64_t f2_lostmount = ufbit(49);
constexpr uint64_t f2_lostrider = ufbit(50);

bool alive(int unr) { return unit[unr].hp > 0; }

// The leader of the unit's group: itself when single or leading.
int groupleader(int unr)
{
    int m = unit[unr].master;
    // A leader has -2 here and a single unit -1, so both answer themselves.
    return m >= 0 && m < MAXUNITS ? m : unr;
}

// The group of a unit from the highest unit number down, leader included;
// a single unit alone. Answers the count.
int groupmembers(int unr, int *out, int cap)
{
    if (unit[unr].master == -1) {
        out[0] = unr;
        return 1;
    }
    const int leader = groupleader(unr);
    int n = 0;
    // Downward order matters to removegroup. With members 10, 11 and 12 at the top of the table,
    // purging 12 first lowers highestunit three times, to 9; upward it would drop only once.
    for (int u = highestunit; u >= 0 && n < cap; u--)
        if (u == leader || unit[u].master == leader)
            out[n++] = u;
    return n;
}

constexpr int GROUPCAP = 32;

}  // namespace

void killunit(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "killunit: bad unr");
    damage(-1, unr, 9999, 0, 0, 0);
    // One blow may leave the unit standing, so a second follows and the log tells of it.
    if (alive(unr)) {
        dbg("*** killunit didn't kill %s\n", unitname(unr));
        damage(-1, unr, 9999, 0, 0, 0);
    }
}

void killgroup(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "killgroup: bad unr");
    int g[GROUPCAP];
    const int n = groupmembers(unr, g, GROUPCAP);
    for (int i = 0; i < n; i++)
        if (alive(g[i]))
            killunit(g[i]);
}

void slayunit(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "slayunit: bad unr");
    const int lnr = unit[unr].lnr;
    // A unit that escapes (a return home, a teleport) is not followed.
    for (int i = 0; i < 4 && alive(unr) && unit[unr].lnr == lnr; i++)
        damage(-1, unr, 999, ufbit(54), 8, 2);
    // The plain kill is the last resort for a unit that outlasted four blows in the same province.
    if (alive(unr) && unit[unr].lnr == lnr)
        killunit(unr);
}

void slaygroup(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "slaygroup: bad unr");
    int g[GROUPCAP];
    const int n = groupmembers(unr, g, GROUPCAP);
    for (int i = 0; i < n; i++)
        if (alive(g[i]))
            slayunit(g[i]);
}

void dissolvegroup(int unr)
{
    if (unr < 0)
        return;
    // The group is struck as a whole first; slaygroup then finishes those still alive.
    hitgroup(-1, unr, 999, 36, ufbit(7) | ufbit(54), 0, 1, 4, -1);
    slaygroup(unr);
}

void purge(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "purge: bad unr");
    dbg2("purge %s\n", unitname(unr));
    unitrec &u = unit[unr];
    const int c = u.cnr;
    // The commander is wiped only if its record points back at this unit. A stale cnr would
    // otherwise erase a commander who belongs to another unit.
    if (c >= 0 && c < MAXCOMS && com[c].unr == unr) {
        com[c].unr = -1;
        clearcom(c);
        if (c == highestcom)
            highestcom--;
    }
    u.mnr = 0;
    u.hp = 0;
    u.cnr = -1;
    u.master = -1;
    sidechanged();
    // The cache is dropped by squad number, so this must come before the number is overwritten.
    dropsquadcache(u.squad);
    u.squad = -1;
    clearunit(unr);
    // One step only: free records below the top are found by the creators.
    if (unr == highestunit)
        highestunit--;
}

void removegroup(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "removegroup: bad unr");
    int g[GROUPCAP];
    const int n = groupmembers(unr, g, GROUPCAP);
    for (int i = 0; i < n; i++)
        purge(g[i]);
}

void dropunit(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "dropunit: bad unr");
    unitrec &u = unit[unr];
    // Hit points already below zero are kept as they are.
    if (u.hp > 0)
        u.hp = 0;
    clearbateffects(unr);
    u.squad = -1;
    const int c = u.cnr;
    if (c < 0 || c >= MAXCOMS || com[c].unr != unr)
        return;
    comrec &r = com[c];
    // Capped at 100, which also keeps the count within its eight bits.
    r.deaths = static_cast<uint8_t>(std::min(100, r.deaths + 1));
    // Must run while the unit still has its province: loseallitems looks there for a laboratory,
    // and the move to -7 below would lose the gems.
    loseallitems(c);
    lostcommunion(unr);
    r.hostorder = 0;
    for (int32_t &s : r.squad)
        s = -1;
    comsquadschanged();
    // Gods and heroes wait off the map to come back.
    if (u.flags2 & ufbit(uf2_god)) {
        u.lnr = -7;
        unitplaced(unr);
        dbg2("  %s is a god\n", unitname(unr));
    } else if (r.heroability != 0) {
        u.lnr = -7;
        unitplaced(unr);
        dbg2("  %s is a hero\n", unitname(unr));
    }
}

void loseallitems(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS)
        return;
    comrec &c = com[cnr];
    const int u = c.unr;
    dbg2("loseallitems: cnr %d(%s) unr %d\n", cnr, c.name, u);
    fatalif(u < 0 || u >= MAXUNITS, "loseallitems: bad unr");
    unitrec &r = unit[u];
    const int mode = itemstolab ? 2 : 1;
    for (int s = 0; s < ITEMSLOTS; s++) {
        // A worn item that is turned off is still that item.
        const int inr = std::abs(c.itemslot[s]);
        // The slot is emptied before dropitem runs, so the item is not held and dropped at the
        // same time.
        c.itemslot[s] = 0;
        c.itemflag[s] = 0;
        if (inr > 0)
            dropitem(u, inr, r.owner, mode);
    }
    if (r.carrieditem > 0) {
        const int inr = r.carrieditem;
        r.carrieditem = 0;
        dropitem(u, inr, r.owner, mode);
    }
    const int lnr = r.lnr;
    // Gems are saved only if itemstolab is set, the province has a laboratory and its fort belongs
    // to the commander's nation. Otherwise they are zeroed below without being credited to anyone.
    const bool tolab = itemstolab && lnr >= 0 && lnr < MAXLAND && land[lnr].lab > 0 &&
                       land[lnr].fortowner == comnation(cnr) && r.owner >= 0 && r.owner < MAXNATIONS;
    for (int p = 0; p < NPATHS; p++) {
        if (tolab)
            kingdom[r.owner].gems[p] += c.gems[p];
        c.gems[p] = 0;
    }
}

void freedeadcommanders()
{
    dbg("freedeadcommanders\n");
    int freed = 0;
    for (int c = 0; c <= highestcom; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp > 0)
            continue;
        // A dead unit whose record must be kept also keeps its commander. Records above
        // highestunit are out of use and need no such test.
        if (u <= highestunit && !unitreusable(u))
            continue;
        com[c].unr = -1;
        comsquadschanged();
        unit[u].cnr = -1;
        unit[u].lnr = -1;
        unitplaced(u);
        unit[u].squad = -1;
        freed++;
    }
    // Runs down over all free records at the top, where purge takes a single step. Record 0 stays
    // counted even when free.
    while (highestcom > 0 && com[highestcom].unr < 0)
        highestcom--;
    dbg("  %d freed\n", freed);
}

int separated(int unr, int violence)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "separated: bad unr");
    // Violence -1 also takes the unit out of its squad, and this happens for a single unit too,
    // before the early return.
    if (violence == -1)
        unit[unr].squad = -1;
    if (unit[unr].master == -1)
        return 0;
    const int leader = mountgroupmbr(unr, 0);
    dbg("Separate %s from group (master %s)\n", unitname(unr), unitname(leader));
    // The leader's type and square are copied first, since the loop changes the leader as well and
    // later members still need them.
    const int ltype = unit[leader].mnr;
    const int lx = unit[leader].batx, ly = unit[leader].baty;
    constexpr int RIDERCAP = 100;
    int riders[RIDERCAP];
    int nriders = 0;
    int msize = 1;
    for (int i = 0; i <= highestunit; i++) {
        unitrec &r = unit[i];
        // The leader is matched by number and the others by master, so clearing the leader's
        // master on the way does not hide the rest of the group.
        if (i != leader && r.master != leader)
            continue;
        if (r.flags2 & f2_rider) {
            r.flags2 |= f2_lostmount;
            r.mount[0] = -1;
            if (i != leader)
                setunitfx(i, lk::separatedfrom, ltype);
            if (nriders < RIDERCAP)
                riders[nriders++] = i;
        } else if (r.flags2 & f2_mounted) {
            r.flags2 |= f2_lostrider;
            if (i != leader)
                setunitfx(i, lk::separatedfrom, ltype);
            // A value of 30 keeps the mount from routing 30 times in 100; without the attribute it
            // always routs.
            if (rndn(100) < unitattr(i, lk::bravemount, 0))
                dbg("mount is brave\n");
            else
                rout(i);
            msize = std::max(msize, getsize(i));
        }
        r.master = -1;
        sidechanged();
        r.flags2 &= ~(f2_rider | f2_mounted);
        if (violence == -1)
            r.squad = -1;
        separateonfield(i, lx, ly);
        dbg("separated: %s\n", unitname(i));
    }
    // Falls come in a second pass because msize is the largest mount's size, known only once the
    // whole group has been walked.
    if (violence > 0) {
        dbg("separate violent: msize %d\n", msize);
        for (int k = 0; k < nriders; k++) {
            const int r = riders[k];
            const int size = getsize(r);
            // Only a rider smaller than the largest mount is hurt. Size 2 on a size 4 mount takes
            // drn(2), while size 4 takes nothing.
            if (size >= msize || unitattr(r, lk::nofalldmg, 0) > 0)
                continue;
            const int d = drn(msize - size);
            batlog(-1, r, 3, "%s falls off %s mount for %d point of damage", unitname(r),
                   isfemale(r) ? "her" : "his", d);
            floattext_points(r, d);
            damage(-1, r, d, ufbit(7) | ufbit(55), 0, 0);
        }
    }
    return 1;
}

void remount(int lnr)
{
    // Commanders choose in the first pass and the other units in the second, so a scarce mount
    // goes to a commander.
    for (int pass = 0; pass < 2; pass++) {
        for (int j = 0; j <= highestunit; j++) {
            unitrec &rider = unit[j];
            const bool iscom = rider.cnr >= 0;
            if (iscom != (pass == 0))
                continue;
            if (rider.hp <= 0 || rider.lnr != lnr || rider.master != -1 || !(rider.flags2 & f2_lostmount))
                continue;
            // Riders with more than one mount are passed over, as the search below links exactly
            // one.
            if (unitattr_nofx(j, lk::nofmounts, 0) > 1)
                continue;
            const int m = static_cast<int>(unitattr_nofx(j, ukey::mountmnr, 0));
            if (m == 0)
                continue;
            for (int k = 0; k <= highestunit; k++) {
                unitrec &mount = unit[k];
                if (mount.hp <= 0 || mount.lnr != lnr || mount.mnr != m || mount.owner != rider.owner ||
                    !(mount.flags2 & f2_lostrider) || mount.master != -1)
                    continue;
                // Setting master and swapping the flag takes this mount out of the search for
                // later riders. The break then leaves the rest for them.
                mount.master = j;
                rider.master = -2;
                sidechanged();
                mount.flags2 = (mount.flags2 & ~f2_lostrider) | f2_mounted;
                rider.flags2 = (rider.flags2 & ~f2_lostmount) | f2_rider;
                relinkmounts(j);
                dbg("re-mount %s on %s\n", unitname(j), unitname(k));
                break;
            }
        }
    }
}

void vanishgroup(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "vanishgroup: bad unr");
    if (unit[unr].master == -1) {
        // The province is cleared before dropunit, which may then set -7 for a god or hero. In the
        // other order, that waiting place would be overwritten. It also means that gems are not
        // credited to the kingdom.
        unit[unr].lnr = -1;
        unitplaced(unr);
        unit[unr].mount[0] = -1;
        dropunit(unr);
        return;
    }
    // Fixed before the loop, since the loop resets master on the unit it started from.
    int leader = unit[unr].master == -2 ? unr : unit[unr].master;
    for (int u = highestunit; u >= 0; u--) {
        unitrec &r = unit[u];
        if (u != leader && r.master != leader)
            continue;
        r.lnr = -1;
        unitplaced(u);
        dropunit(u);
        r.mount[0] = -1;
        r.master = -1;
        sidechanged();
        // Riding flags become lost-partner marks, so a member who comes back is known to lack its
        // mount or rider, and remount can look for a new match.
        if (r.flags2 & ufbit(uf2_rider))
            r.flags2 |= ufbit(49);
        if (r.flags2 & ufbit(uf2_mount))
            r.flags2 |= ufbit(50);
        r.flags2 &= ~(ufbit(uf2_rider) | ufbit(uf2_mount));
    }
}
