/*
 * Repairs rider-and-mount groups over the whole unit list and brings parted halves together again.
 * cleanupmounts looks for links and flags that disagree and hands the units to clmounted.
 * claimhorses finds mounts for mountless commanders. startlonehorses sends other parted units to
 * PLACE_WALKHOME or kills them, and regainriders makes riders for mounts standing at that place.
 * lonehorse supplies a unit of a given type and can complete a half that waits at PLACE_ATHOME
 * instead of making everything new.
 */
#include "host/mounts/repair.h"

#include "units/create.h"
#include "units/remove.h"
#include "host/mounts/groups.h"
#include "units/unitfx.h"
#include "magic/summon.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/recruit.h"
#include "world/tables/attrkeys.h"
#include "world/tables/lifekeys.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/mounts.h"
#include "world/armies/comlinks.h"
#include <cstdio>
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"
#include "world/units/sidegen.h"

namespace {

constexpr uint64_t RIDER = ufbit(uf2_rider);
constexpr uint64_t MOUNT = ufbit(uf2_mount);
constexpr uint64_t MOUNTLESS = ufbit(uf2_squadskip49);
constexpr uint64_t RIDERLESS = ufbit(uf2_squadskip50);
constexpr uint64_t AVAILABLE = ufbit(51);
constexpr uint64_t ANYMOUNTBIT = RIDER | MOUNT | MOUNTLESS | RIDERLESS;
// The host order that lets a commander regain his mount in claimhorses.
constexpr int REMOUNTORDER = 84;
constexpr ukey REGAINSMOUNT = static_cast<ukey>(1025);
constexpr ukey REGAINSRIDER = static_cast<ukey>(1026);
constexpr ukey NEEDSNOMOUNT = static_cast<ukey>(1124);
constexpr ukey LONESTART = static_cast<ukey>(1022);

// A check that ends the program when the host runs with raised debugging and
// is only logged (and repaired) otherwise.
void clmfault(int unr, const char *fmt, const char *a, const char *b)
{
    char text[300];
    // The formats take two strings, so a message with one name ends in a second %s and passes an
    // empty string for it.
    std::snprintf(text, sizeof text, fmt, a, b);
    mess("%s", text);
    if (debuglevel > 1)
        bug3(1, text, unr);
}

bool isleadermember(int leader, int u)
{
    const unitrec &l = unit[leader];
    for (int i = 0; i < MOUNTSLOTS && l.mount[i] >= 0; i++)
        if (l.mount[i] == u)
            return true;
    return false;
}

// The first monster type that rides the type, -1 none.
int riderof(int mnr)
{
    // Starts at 1 and takes the lowest type when several ride the same mount.
    for (int t = 1; t <= lastmonster && t < monstercap; t++)
        if (mountmnrof(t) == mnr)
            return t;
    return -1;
}

// mount joins leader as its mount; both lose the riding state timer.
void pair(int leader, int mount)
{
    unitrec &m = unit[mount], &l = unit[leader];
    m.master = leader;
    m.flags2 = (m.flags2 & ~RIDERLESS) | MOUNT;
    l.master = -2;
    sidechanged();
    l.flags2 = (l.flags2 & ~MOUNTLESS) | RIDER;
    clearunitfx(mount, lk::separatedfrom);
    clearunitfx(leader, lk::separatedfrom);
    // The list is relinked last, when the master fields and flags on both sides stand.
    relinkmounts(leader);
}

}  // namespace

void cleanupmounts()
{
    dbg("host: cleanupmounts\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0)
            continue;
        if (r.master == -2) {
            linkmounts_if(u);
            for (int i = 0; i < MOUNTSLOTS && r.mount[i] >= 0; i++) {
                const int m = r.mount[i];
                fatalif(m >= MAXUNITS, "hcum: high mount unit");
                // A listed unit that names another master just voids the list, while a mount of
                // another owner goes to clmounted, which can break up the group.
                if (unit[m].master != u) {
                    mess("*** clmounts: unit %s has inconsistent mount %s\n", unitname(u), unitname(m));
                    r.mount[0] = -1;
                    break;
                }
                if (unit[m].owner != r.owner) {
                    mess("*** clmounts: unit %s has mount with wrong owner %s\n", unitname(u), unitname(m));
                    clmounted(u);
                    break;
                }
            }
            // clmounted may have ended the group above, so the leader state is tested again before
            // the flags.
            if (r.master != -2)
                continue;
            const bool mounttype = unitattr_nofx(u, ukey::mountmnr, 0) != 0;
            if ((r.flags2 & MOUNTLESS) && mounttype) {
                linkmounts_if(u);
                // Kept before clmounted runs on the leader, since that call can cut the link and
                // empty the list.
                const int m = r.mount[0];
                mess("*** clmounts: master -2 %s is mountless on %s\n", unitname(u), m >= 0 ? unitname(m) : "-");
                clmounted(u);
                if (m >= 0)
                    clmounted(m);
            } else if (!(r.flags2 & ANYMOUNTBIT)) {
                linkmounts_if(u);
                const int m = r.mount[0];
                mess("*** clmounts: master -2 %s has no ben2 on %s\n", unitname(u), m >= 0 ? unitname(m) : "-");
                clmounted(u);
                if (m >= 0)
                    clmounted(m);
            }
        } else if (r.master == -1) {
            r.mount[0] = -1;
            if (r.flags2 & (RIDER | MOUNT)) {
                mess("*** clmounts: master -1 %s is rider/mount\n", unitname(u));
                clmounted(u);
            }
        } else {
            const int l = r.master;
            // Tested before unit[l] is taken, as a master number past the end would index outside
            // the array.
            if (l > highestunit || l >= MAXUNITS) {
                clmfault(u, "*** clmounts: mount %s has no real master%s\n", unitname(u), "");
                clmounted(u);
                continue;
            }
            unitrec &lr = unit[l];
            linkmounts_if(l);
            if (lr.mount[0] == -2) {
                clmfault(u, "*** clmounts: mount %s master has empty mount[]%s\n", unitname(u), "");
                clmounted(l);
            } else if (lr.mount[0] >= 0 && !isleadermember(l, u)) {
                // The link must hold in both directions: a leader whose list lacks this member has
                // the list voided and is checked again.
                clmfault(u, "*** clmounts: mount %s's master (%s) has no knowledge of him\n", unitname(u),
                         unitname(l));
                lr.mount[0] = -1;
                clmounted(l);
            }
            // Read anew, because clmounted on the leader may just have broken up the group.
            if (lr.master != -2) {
                clmfault(u, "*** clmounts: mount %s has no real master%s\n", unitname(u), "");
                clmounted(u);
            } else if (lr.hp <= 0) {
                clmfault(u, "*** clmounts: mount %s has dead master %s\n", unitname(u), unitname(l));
                clmounted(l);
                clmounted(u);
            } else if (r.lnr != lr.lnr) {
                clmfault(u, "*** clmounts: mount %s not in same prov as master %s\n", unitname(u), unitname(l));
                // The mount is moved to its master before the two checks; clmounted takes a
                // differing province as a bad link and would part them.
                r.lnr = lr.lnr;
                unitplaced(u);
                clmounted(l);
                clmounted(u);
            }
            if (!(r.flags2 & ANYMOUNTBIT) && mountmnrof(r.mnr) == 0) {
                mess("*** clmounts: mount %s has no ben2_ (master %s)\n", unitname(u), unitname(l));
                clmounted(l);
                clmounted(u);
            }
        }
    }
}

void claimhorses()
{
    dbg("host: claimhorses\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u > highestunit || u >= MAXUNITS)
            continue;
        unitrec &r = unit[u];
        if (r.lnr < 0 || r.lnr >= MAXLAND || r.hp <= 0 || r.owner < 0 || !(r.flags2 & MOUNTLESS))
            continue;
        if (unitattr(u, NEEDSNOMOUNT, 0) >= 1)
            continue;
        const int m = mountmnrof(r.mnr);
        dbg("claimhorse: %s is without mount (mm %d)\n", unitname(u), m);
        if (m == 0)
            continue;
        const int lnr = r.lnr, nat = r.owner;
        // The ways to a mount are tried in turn and the first that fits ends the search: a type
        // that regains its mount, the remount order, a purchase in the province, and last a mount
        // the nation already has there. The first two take no gold here.
        if (monattr(r.mnr, REGAINSMOUNT) >= 1) {
            dbg("claimhorse: %s regain mount\n", unitname(u));
            regainmount(u);
            continue;
        }
        if (com[c].hostorder == REMOUNTORDER) {
            dbg("claimhorse: %s reacquire mount\n", unitname(u));
            regainmount(u);
            continue;
        }
        if (land[lnr].fortowner == nat && slistmountfor(m, lnr, 1, 1)) {
            const int cost = gmcround(m, 0, lnr);
            dbg("claimhorse: %s claiming new horse from province (cost %d)\n", unitname(u), cost);
            regainmount(u);
            // A mount is never refused for want of gold: the treasury may go
            // below nothing.
            kingdom[nat].gold -= cost;
            continue;
        }
        for (int k = 0; k <= highestunit && k < MAXUNITS; k++) {
            const unitrec &mr = unit[k];
            if (k == u || mr.hp <= 0 || mr.mnr != m || mr.lnr != lnr || mr.owner != nat)
                continue;
            // The leader is the unit's master, the unit itself when it leads, or -1 when it is
            // alone. A mount led by another commander is spared, and so is a leader who is a
            // commander; one under an ordinary rider can be taken.
            const int leader = mr.master >= 0 ? mr.master : mr.master == -2 ? k : -1;
            if (leader >= 0 && unit[leader].cnr >= 0 && leader != k)
                continue;
            if (leader == k && mr.cnr >= 0)
                continue;
            dbg("claimhorse: %s claiming %s from %s\n", unitname(u), unitname(k),
                leader >= 0 ? unitname(leader) : "nobody");
            // The old group is parted before the new link is made, so the mount does not stay tied
            // to two riders.
            separated(k, 0);
            pair(u, k);
            const int msg = newmsg(-1, nat, 2, c);
            if (msg >= 0)
                t2msg(msg, "%s claimed another %s as his own and now has a mount again.\n", com[c].name,
                      monster[m].name);
            break;
        }
    }
}

void regainriders()
{
    dbg("host: regainriders\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != PLACE_WALKHOME || r.owner < 0 || r.master != -1 || !(r.flags2 & RIDERLESS))
            continue;
        if (unitattr(u, REGAINSRIDER, 0) <= 0)
            continue;
        const int rt = riderof(r.mnr);
        if (rt < 0) {
            dbg("regainriders: %s has no rider mon\n", unitname(u));
            continue;
        }
        dbg("regainriders: %s regaining %s for free\n", unitname(u), monster[rt].name);
        // The rider is made in the place where the mount stands, since clmounted breaks a link
        // between units in different places.
        const int rider = newunit(rt, r.owner, PLACE_WALKHOME, cm_normal);
        if (rider < 0)
            continue;
        pair(rider, u);
    }
}

void startlonehorses()
{
    dbg("startlonehorses\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || !(r.flags2 & (MOUNTLESS | RIDERLESS)))
            continue;
        // Negative places are passed over except -10 and -9, from which a unit can still be sent
        // home.
        if (r.lnr < 0 && r.lnr != -10 && r.lnr != -9)
            continue;
        // This test and the next come before the commander test, so a commander with an owner
        // under 5 or with fixed morale is not spared.
        if (r.owner < 5) {
            dbg("killing indep horse/rider: %s\n", unitname(u));
            killgroup(u);
            continue;
        }
        if (isfixedmorale(u)) {
            dbg("killing mindless horse/rider: %s\n", unitname(u));
            killgroup(u);
            continue;
        }
        if (r.cnr >= 0)
            continue;
        const int home = r.homelnr;
        // To walk home a unit needs a real province as its home, with the fort in its owner's
        // hands and its type on offer there as a recruit or as a mount. Failing one of these it is
        // killed.
        if (home <= 0 || home >= MAXLAND) {
            dbg("killing homeless horse/rider: %s\n", unitname(u));
            killgroup(u);
            continue;
        }
        if (land[home].fortowner != r.owner) {
            dbg("killing horse/rider with nonfriendly home: %s\n", unitname(u));
            killgroup(u);
            continue;
        }
        if (!slisthas(r.mnr, home, 1, 1) && !slistmountfor(r.mnr, home, 1, 1)) {
            dbg("killing horse/rider with nonrec home: %s\n", unitname(u));
            killgroup(u);
            continue;
        }
        // A unit that fled keeps the province it fled from in its target.
        const int start = r.lnr == -10 ? r.ordtarget : r.lnr;
        // The old value is cleared first, so a unit without a start above 0 does not keep a stale
        // one.
        clearunitfx(u, LONESTART);
        if (start > 0)
            setunitfx(u, LONESTART, start);
        r.lnr = PLACE_WALKHOME;
        unitplaced(u);
        dbg("startlonehorses: %s from %d to %d\n", unitname(u), start, home);
    }
}

int lonehorse(int nation, int lnr, int mnr, int reuse)
{
    // A negative mnr is not a type yet: getsummonmnr turns it into one, and a result of 0 or less
    // ends the call with -1.
    if (mnr < 0) {
        int work = 0;
        mnr = getsummonmnr(nation, -1, lnr, mnr, &work);
        if (mnr <= 0)
            return -1;
    }
    fatalif(mnr >= monstercap, "lonehorse: bad mnr");
    const int d = mountmnrof(mnr);
    // Reuse needs a type with a mount, since it completes a pair from one half that is already at
    // home.
    if (reuse && d > 0) {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            unitrec &r = unit[u];
            if (r.owner != nation || r.lnr != PLACE_ATHOME || r.homelnr != lnr || r.hp <= 0 ||
                !(r.flags2 & AVAILABLE) || (r.mnr != mnr && r.mnr != d))
                continue;
            dbg("lonehorse: recycling %s for %s\n", unitname(u), monster[mnr].name);
            // Both missing-half flags are cleared before pairing; if the other half cannot be
            // made, the fitting flag is set again below.
            r.flags2 &= ~(MOUNTLESS | RIDERLESS);
            clearunitfx(u, lk::separatedfrom);
            r.lnr = static_cast<int16_t>(lnr);
            unitplaced(u);
            // The co-riders the type carries join the rider.
            auto coriders = [&](int rider) {
                // Counting starts at 1 because the rider himself is one of nofriders: 3 makes two
                // co-riders, and 0 or 1 makes none.
                for (int i = 1, n = monattr(mnr, ukey::nofriders); i < n; i++) {
                    const int c = newunit(mnr, nation, lnr, cm_normal);
                    if (c >= 0) {
                        unit[c].master = rider;
                        sidechanged();
                        unit[c].flags2 |= RIDER;
                    }
                }
                relinkmounts(rider);
            };
            if (r.mnr == mnr) {
                // The recycled unit is the rider, so a mount is made for it. Without one it still
                // joins, marked mountless, and its number is returned.
                const int m = newunit(d, nation, lnr, cm_normal);
                if (m >= 0)
                    pair(u, m);
                else
                    r.flags2 |= MOUNTLESS;
                coriders(u);
                dbg("lonehorse: recycled rider: %s\n", unitname(u));
                return u;
            }
            const int rider = newunit(mnr, nation, lnr, cm_normal);
            // The recycled unit is the mount, so the result is the new rider's number; when he
            // cannot be made the mount is marked riderless and the call gives -1.
            if (rider < 0) {
                r.flags2 |= RIDERLESS;
                return -1;
            }
            pair(rider, u);
            coriders(rider);
            dbg("lonehorse: recycled horse: %s\n", unitname(u));
            return rider;
        }
    }
    // Otherwise a new unit of the type with its own mounts and co-riders.
    return newunitd(mnr, nation, lnr);
}
