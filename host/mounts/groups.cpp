/*
 * Keeps rider-and-mount groups consistent, moves them together, and parts them for a scene
 * indoors. A unit's master field holds -2 for a group's leader, -1 for a unit alone, or the
 * leader's number for a member, and the leader's mount list ends at its first negative entry.
 * clmounted checks both ends of that link and then sets the flags to match. encmount_split records
 * mounts and leaders in a shared table that encmount_rejoin reads and empties, so a split needs
 * its rejoin before the next split starts the table afresh.
 */
#include "host/mounts/groups.h"

#include <algorithm>

#include "units/create.h"
#include "units/remove.h"
#include "battle/view/encmap.h"
#include "magic/items/itemuse.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/nations/names.h"
#include "world/tables/attrkeys.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/tables/plural.h"
#include "world/units/mountgroup.h"
#include "world/units/mounts.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitindex.h"
#include "world/units/sidegen.h"
#include "world/units/batroster.h"

namespace {

constexpr uint64_t RIDER = ufbit(uf2_rider);
constexpr uint64_t MOUNT = ufbit(uf2_mount);
// MOUNTLESS and RIDERLESS mark the halves of a broken pair: a rider type without its mount, and a
// mount without its rider.
constexpr uint64_t MOUNTLESS = ufbit(uf2_squadskip49);
constexpr uint64_t RIDERLESS = ufbit(uf2_squadskip50);
constexpr uint64_t ANYMOUNTBIT = RIDER | MOUNT | MOUNTLESS | RIDERLESS;

bool inrange(int unr) { return unr >= 0 && unr < MAXUNITS && unr <= highestunit; }


// The pairs of a split for a scene indoors: (mount, leader).
struct encpair {
    int mount, leader;
};
constexpr int ENCPAIRCAP = 100;
encpair encpairs[ENCPAIRCAP];
// Index of the last pair, not a number of pairs: 0 means that one pair is stored.
int encpaircount = -1;  // -1 empty

}  // namespace

void fleeunitandmount(int unr, int lnr)
{
    if (lnr > 1989 || !inrange(unr))
        return;
    dbg("  fleeunitandmount: %s to %d\n", unitname(unr), lnr);
    auto flee = [lnr](int u) {
        unitrec &r = unit[u];
        if (lnr == -999) {
            // The cache is dropped while the unit still holds its old squad number, which the next
            // line overwrites.
            dropsquadcache(r.squad);
            r.squad = -1;
            return;
        }
        r.lnr = static_cast<int16_t>(lnr);
        unitplaced(u);
        r.ordtarget = -1;
    };
    if (unit[unr].master == -1) {
        flee(unr);
        return;
    }
    dbg("  fleeunitandmount ekipage\n");
    // Runs one pass more than MOUNTSLOTS, since a group is the leader plus up to MOUNTSLOTS
    // members.
    for (int n = 0; n <= MOUNTSLOTS; n++) {
        const int m = mountgroupmbr(unr, n);
        if (m < 0)
            break;
        flee(m);
    }
}

void clmounted(int unr)
{
    if (!inrange(unr))
        return;
    unitrec &r = unit[unr];
    if (r.master >= 0) {
        const int m = r.master;
        // A master is bad when its number is out of range, it is a dead mount, it no longer leads
        // a group, or its owner or province differs from the member's. The range tests come first
        // so that unit[m] is not read out of bounds.
        const bool bad = m > highestunit || m >= MAXUNITS || (unit[m].hp <= 0 && (unit[m].flags2 & MOUNT)) ||
                         unit[m].owner != r.owner || unit[m].lnr != r.lnr || unit[m].master != -2;
        if (bad) {
            mess("*** clmounted: %s has bad master %s\n", unitname(unr),
                 m < MAXUNITS ? unitname(m) : "(none)");
            if (r.flags2 & MOUNT)
                r.flags2 |= RIDERLESS;
            if (r.flags2 & RIDER)
                r.flags2 |= MOUNTLESS;
            r.master = -1;
            sidechanged();
            vanishgroup(unr);
            if (m < MAXUNITS)
                relinkmounts(m);
        }
    } else if (r.master == -2) {
        // The list is relinked first, because the checks below read it.
        relinkmounts(unr);
        if (r.mount[0] < 0) {
            mess("*** clmounted: master-2 %s has no mount\n", unitname(unr));
            r.master = -1;
            sidechanged();
        } else {
            bool fault = false;
            for (int i = 0; i < MOUNTSLOTS && r.mount[i] >= 0; i++) {
                const int m = r.mount[i];
                fatalif(m >= MAXUNITS, "clmounted: high mount unit");
                const unitrec &mr = unit[m];
                if (mr.owner != r.owner || mr.master != unr || (mr.hp <= 0 && (mr.flags2 & MOUNT)))
                    fault = true;
            }
            if (fault) {
                mess("*** clmounted: master %s has bad mounts\n", unitname(unr));
                int members[MOUNTSLOTS];
                int n = 0;
                // Collects the members that point back to this leader before the links are cut; a
                // listed unit that belongs to another group is left alone.
                for (int i = 0; i < MOUNTSLOTS && r.mount[i] >= 0; i++)
                    if (unit[r.mount[i]].master == unr)
                        members[n++] = r.mount[i];
                for (int i = 0; i < n; i++)
                    unit[members[i]].master = -1;
                r.master = -1;
                sidechanged();
                r.mount[0] = -1;
                for (int i = 0; i < n; i++) {
                    unitrec &mr = unit[members[i]];
                    mr.mount[0] = -1;
                    mr.flags2 &= ~(RIDER | MOUNT);
                    vanishgroup(members[i]);
                }
            }
        }
    }
    // The flags follow the link as it now stands.
    const int mm = mountmnrof(r.mnr);
    if (r.master == -2) {
        if ((r.flags2 & MOUNTLESS) && mm) {
            mess("*** clmounted: master -2 %s is mountless\n", unitname(unr));
            r.flags2 = (r.flags2 & ~MOUNTLESS) | RIDER;
        }
        if (!(r.flags2 & ANYMOUNTBIT) && mm) {
            mess("*** clmounted: master -2 %s has no ben2_\n", unitname(unr));
            r.flags2 |= RIDER;
        }
    } else if (r.master == -1) {
        // A lone unit is neither riding nor ridden, so all four flags are cleared and a type that
        // has a mount is marked as missing it.
        r.flags2 &= ~(RIDER | MOUNT | RIDERLESS | MOUNTLESS);
        if (mm)
            r.flags2 |= MOUNTLESS;
    } else {
        if (r.flags2 & RIDERLESS) {
            mess("*** clmounted: mount %s with master %s is riderless\n", unitname(unr), unitname(r.master));
            r.flags2 = (r.flags2 & ~RIDERLESS) | MOUNT;
        }
        if (!(r.flags2 & ANYMOUNTBIT) && !mm) {
            mess("*** clmounted: mount %s with master has no ben2_\n", unitname(unr));
            r.flags2 |= MOUNT;
        }
    }
}

void encmount_split(int lnr)
{
    if (!(batmapencflags & 8))
        return;
    encpaircount = -1;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != lnr || r.master != -2)
            continue;
        dbg("encmount: split up %s\n", unitname(u));
        linkmounts_if(u);
        // The mounts are noted before separated breaks up the group, because they are parked
        // afterwards. Members without the MOUNT flag are not parked.
        int members[MOUNTSLOTS];
        int n = 0;
        for (int i = 0; i < MOUNTSLOTS && r.mount[i] >= 0; i++)
            if (unit[r.mount[i]].flags2 & MOUNT)
                members[n++] = r.mount[i];
        separated(u, 0);
        itemviolation(u, 1);
        for (int i = 0; i < n; i++) {
            unit[members[i]].lnr = PLACE_PARKEDMOUNT;
            unitplaced(members[i]);
            if (encpaircount + 1 < ENCPAIRCAP)
                encpairs[++encpaircount] = {members[i], u};
        }
    }
}

void encmount_rejoin(int lnr)
{
    for (int i = 0; i <= encpaircount; i++) {
        const int m = encpairs[i].mount, l = encpairs[i].leader;
        unitrec &mr = unit[m];
        // A mount comes back only to a leader who is alive and in the province given; otherwise it
        // vanishes.
        if (l < 0 || l > highestunit || unit[l].hp <= 0 || unit[l].lnr != lnr) {
            dbg("encmount: %s has no alive master (%s) to return to.\n", unitname(m), l >= 0 ? unitname(l) : "-");
            vanishgroup(m);
            continue;
        }
        dbg("encmount: %s returns to master (%s).\n", unitname(m), unitname(l));
        unitrec &lr = unit[l];
        mr.lnr = static_cast<int16_t>(lnr);
        unitplaced(m);
        mr.master = l;
        mr.flags2 = (mr.flags2 & ~(RIDERLESS | MOUNTLESS)) | MOUNT;
        lr.master = -2;
        sidechanged();
        // The leader's list is emptied here and not filled; the link now rests on the mount's
        // master field.
        lr.mount[0] = -1;
        lr.flags2 = (lr.flags2 & ~(RIDERLESS | MOUNTLESS)) | RIDER;
        itemviolation(l, 1);
    }
    // With the table empty, a second rejoin without a new split does nothing.
    encpaircount = -1;
}

