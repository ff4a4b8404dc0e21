// Mount groups: a master (the rider) and up to four further members.
#include "world/units/mountgroup.h"
#include "world/units/batroster.h"

#include <algorithm>

#include "world/units/mounts.h"
#include "world/tables/item.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/nations/names.h"
#include "runtime/rng.h"
#include "world/units/combatterms.h"
#include "world/units/combatval.h"
#include "world/units/unitflags.h"

namespace {

bool inrange(int unr) { return unr >= 0 && unr < MAXUNITS; }

// The master of the unit's group: itself when it leads one, -1 when it
// stands alone or names a master outside the table.
int groupmaster(int unr)
{
    // The link is -1 for a unit alone, -2 for a leader, and otherwise the leader's unit number.
    int m = unit[unr].master;
    if (m == -1)
        return -1;
    if (m == -2)
        return unr;
    return inrange(m) ? m : -1;
}

bool rawmount(int unr) { return hasbit(unit[unr].flags2, uf2_mount); }
bool rawrider(int unr) { return hasbit(unit[unr].flags2, uf2_rider); }

}  // namespace

// Member 0 is the master whichever member is asked about, and a unit alone is its own member 0.
int mountgroupmbr(int unr, int n)
{
    if (unr < 0 || n < 0)
        return -1;
    fatalif(unr >= MAXUNITS, "mountgroupmbr: bad unr");
    int mm = groupmaster(unr);
    if (mm < 0)
        return n == 0 ? unr : -1;
    if (n == 0)
        return mm;
    if (n > MOUNTSLOTS)
        return -1;
    // The list may not be built yet, so this must come before its entries are read.
    linkmounts_if(mm);
    // Every entry up to the wanted one is tested because the first negative one ends the list, and
    // entries behind it may be left over from an earlier list.
    for (int i = 0; i < n; i++)
        if (unit[mm].mount[i] < 0)
            return -1;
    int m = unit[mm].mount[n - 1];
    return inrange(m) ? m : -1;
}

int randgroupmbr(int unr, int reach)
{
    if (unr < 0)
        return -1;
    fatalif(unr >= MAXUNITS, "randgroupmbr: bad unr");
    // A unit alone takes the blow itself, and no random number is used.
    if (groupmaster(unr) < 0)
        return unr;
    int mounts[MOUNTSLOTS + 1], riders[MOUNTSLOTS + 1];
    int nm = 0, nr = 0, mountsize = 0, ridersize = 0;
    for (int n = 0; n <= MOUNTSLOTS; n++) {
        int m = mountgroupmbr(unr, n);
        if (m < 0)
            break;
        // The dead can neither be struck nor count towards the sizes compared below.
        if (unit[m].hp <= 0)
            continue;
        if (rawmount(m)) {
            mounts[nm++] = m;
            mountsize = std::max(mountsize, getsize(m));
        } else {
            // Whoever lacks the mount flag goes here, the master included.
            riders[nr++] = m;
            ridersize = std::max(ridersize, getsize(m));
        }
    }
    // Chance in ten that the blow lands on a mount, 5 when no reach is given.
    int c = 5;
    if (reach != 999) {
        // For a mount of size 4, reach 4 gives 3 in ten and reach 8 the minimum of 1. For size 6,
        // reach 4 gives 5, which is raised to 10, so the mount is always hit.
        c = std::max(mountsize - reach + 3, 1);
        if (c >= 5)
            c = 10;
    }
    // A rider far smaller than its mount is hard to reach past it.
    int d = mountsize - ridersize;
    // A size gap of 3 forces the mount one time in four, and a gap of 4 or more two times in four.
    // The extra roll is made only for a gap above 2.
    if (d > 2 && rndn(4) < std::min(d - 2, 2))
        c = 11;
    dbg2("randgroupmbr %s, mountsize %d, reach %d, (%d %d), sizediff %d, mountch %d\n",
         monster[unit[unr].mnr].name, mountsize, reach, nr, nm, std::min(d, 4), c);
    if (nm > 0 && rndn(10) < c)
        return mounts[rndn(nm)];
    if (nr == 0)
        return -1;
    return riders[rndn(nr)];
}

int ismount(int unr) { return inrange(unr) && rawmount(unr) ? 1 : 0; }
int isrider(int unr) { return inrange(unr) && rawrider(unr) ? 1 : 0; }

int ismounted(int unr)
{
    if (!inrange(unr))
        return 0;
    int mnr = unit[unr].mnr;
    // A type flagged as mounted counts even when the unit lacks the rider flag.
    bool mountedtype = mnr >= 0 && mnr < monstercap && (monster[mnr].flags & mf_mounted);
    return rawrider(unr) || mountedtype ? 1 : 0;
}

int ridermount(int unr)
{
    // Only a leader that carries the rider flag can have an answer here.
    if (!inrange(unr) || unit[unr].master != -2 || !rawrider(unr))
        return -1;
    linkmounts_if(unr);
    for (int i = 0; i < MOUNTSLOTS && unit[unr].mount[i] >= 0; i++) {
        int m = unit[unr].mount[i];
        if (inrange(m) && rawmount(m))
            return m;
    }
    return -1;
}

int groupmount(int unr)
{
    if (!inrange(unr) || groupmaster(unr) < 0)
        return -1;
    for (int i = 0; i < MOUNTSLOTS && unit[unr].mount[i] >= 0; i++) {
        int m = unit[unr].mount[i];
        if (inrange(m) && rawmount(m))
            return m;
    }
    return -1;
}

int groupriders(int unr)
{
    if (!inrange(unr))
        return 0;
    int mm = groupmaster(unr);
    if (mm < 0)
        return 0;
    linkmounts_if(mm);
    // The master is counted from the start, without a look at its hit points or flags.
    int n = 1;
    for (int i = 0; i < MOUNTSLOTS && unit[mm].mount[i] >= 0; i++) {
        int m = unit[mm].mount[i];
        // The link is compared again so that a member which has since left the group is not
        // counted.
        if (inrange(m) && unit[m].master == mm && unit[m].hp > 0 && rawrider(m))
            n++;
    }
    return n;
}

int nextgroupmbr(int unr)
{
    if (!inrange(unr) || groupmaster(unr) < 0)
        return -1;
    // The bound is only a stop: mountgroupmbr gives -1 past the last member and ends the search
    // earlier. The last member has no next one.
    for (int n = 0; n < 10; n++) {
        int m = mountgroupmbr(unr, n);
        if (m < 0)
            return -1;
        if (m == unr)
            return mountgroupmbr(unr, n + 1);
    }
    return -1;
}

int samegroup(int a, int b)
{
    if (!inrange(a) || !inrange(b))
        return 0;
    int ma = groupmaster(a), mb = groupmaster(b);
    // Two units standing alone both have master -1, so the test for 0 or more keeps them from
    // passing as one group.
    return ma >= 0 && ma == mb ? 1 : 0;
}

namespace {

// Runs set on the unit first, even if its master's list has no room for it, then once on each
// other listed member. The links are read again between calls, so set must not change them.
template <typename F>
void eachmember(int unr, F set)
{
    if (!inrange(unr))
        return;
    set(unr);
    int mm = groupmaster(unr);
    if (mm < 0)
        return;
    for (int n = 0; n < 16; n++) {
        int m = mountgroupmbr(unr, n);
        if (m < 0)
            break;
        if (m != unr)
            set(m);
    }
}

uint64_t wornitemflags(int unr, bool second)
{
    if (!inrange(unr))
        return 0;
    int cnr = u2c(unr);
    if (cnr < 0)
        return 0;
    uint64_t f = 0;
    // This ability sets its bit in the first flag word only, whatever the commander wears.
    if (!second && com[cnr].heroability == 111)
        f |= uint64_t{1} << 1;
    for (int s = 0; s < ITEMSLOTS; s++) {
        int inr = com[cnr].itemslot[s];
        // Only items with a positive mountflags value lend their flags to the mount.
        if (inr <= 0 || inr >= MAXITEMS || itemattr(inr, ukey::mountflags) <= 0)
            continue;
        f |= second ? itemrow(inr).flags2 : itemrow(inr).flags;
    }
    return f;
}

bool standingunit(int i)
{
    // Members linked to a leader are left out, so a group is counted once, through its leader, and
    // only while that leader lives.
    const unitrec &u = unit[i];
    return u.hp > 0 && (u.master == -1 || u.master == -2);
}

}  // namespace

void setgrouphome(int unr, int value)
{
    eachmember(unr, [&](int m) { unit[m].homelnr = static_cast<int16_t>(value); });
}

void setgroupsquad(int unr, int value)
{
    eachmember(unr, [&](int m) {
        // rostersquad gets only the unit number, so the new squad is stored before the call.
        unit[m].squad = value;
        rostersquad(m);
    });
}

uint64_t mountitemflags(int unr) { return wornitemflags(unr, false); }
uint64_t mountitemflags2(int unr) { return wornitemflags(unr, true); }

int squadgroupsum(int key)
{
    if (key == -1)
        return 0;
    int sum = 0;
    // The squad is compared again for each unit the walk yields, so one with another squad adds
    // nothing.
    for (int i = squadwalknext(key, -1); i >= 0; i = squadwalknext(key, i))
        if (unit[i].squad == key && standingunit(i))
            sum += getmountedsize(i);
    return sum;
}

int squadcount(int key)
{
    // No squad gives -1 here, unlike the size sum, which gives 0.
    if (key == -1)
        return -1;
    int n = 0;
    for (int i = squadwalknext(key, -1); i >= 0; i = squadwalknext(key, i)) {
        const unitrec &u = unit[i];
        if (u.squad != key || !standingunit(i))
            continue;
        if (hasbit(u.flags2, uf2_squadskip50))
            continue;
        // This flag leaves a unit out only when its type names no mount, while the one above
        // always does.
        if (hasbit(u.flags2, uf2_squadskip49) && monattr(u.mnr, ukey::mountmnr) <= 0)
            continue;
        n++;
    }
    return n;
}

int removesingleunit(int unr)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "removesingleunit: bad unr");
    dbg2("squad: removesingleunit %s\n", unitdesc(unr));
    // The unit itself leaves its squad even when dead; the other members only while they live.
    unit[unr].squad = -1;
    eachmember(unr, [](int m) {
        if (unit[m].hp > 0) unit[m].squad = -1;
    });
    return 1;
}
