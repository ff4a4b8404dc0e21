// Combat speed and map move of a unit and of its mount group.
#include "world/units/speed.h"
#include "world/units/speedmemo.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "world/tables/armor.h"
#include "world/units/combatterms.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/mountgroup.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"

namespace {

// Swiftness and the two powers every unit's province bonus asks: a step's
// speed reads them in one look at the unit.
constexpr ukey speedkeys[3] = {ukey::swift, ukey::dompower, ukey::darkpower};
const attrkeylist speedlist = attrkeys(speedkeys, 1u, 3);

// The smallest value among the mounts of a unit's group, 99 when the group
// has none; a unit that stands alone answers its own value.
template <typename F>
int slowestmount(int unr, F value)
{
    const unitrec &u = unit[unr];
    if (u.master == -1)
        return value(unr);
    int mm = u.master == -2 ? unr : u.master;
    if (mm < 0 || mm >= MAXUNITS)
        return -1;
    int best = 99;
    for (int n = 0; n <= MOUNTSLOTS; n++) {
        int m = mountgroupmbr(unr, n);
        if (m < 0)
            break;
        if (unit[m].hp > 0 && ismount(m))
            best = std::min(best, value(m));
    }
    return best;
}

}  // namespace

namespace {

// The terms of a unit's speed that come of itself: its type's speed less
// armour (a unit on its own feet; a naga's body carries half) and old age,
// with horse tattoos. f2 is the unit's second flag word.
int selfspeed(int unr, const monrec &m, uint64_t f2)
{
    int s = m.ap;
    if (!(m.flags & mf_mounted) && !hasbit(f2, uf2_rider)) {
        int e = armorencsum(unr, 1);
        s -= m.shape == shape_naga ? e / 2 : e;
    }
    int o = getoldage(unr);
    if (o > 0)
        s -= s * o / 20;
    if (hasbit(f2, uf2_tattoos))
        s += 2 * static_cast<int>(uattr(unr, ukey::horsetattoo));
    return s;
}

// What a unit's province and its body make of speed s: the powers (their
// bonus pb, powerbonuswith of the unit's dominion and darkness powers), the
// sea and its blessing, a liquid body, affliction 18. What the type gains
// by its lot counts only at sea, and asking costs a round of attribute
// lookups.
int placespeed(int unr, int s, int pb, uint64_t f1, uint64_t f2, uint64_t c)
{
    s += pb + (hasbit(f2, 25) ? 4 : 0);
    int lnr = unitprov(unr);
    if (seaprov(lnr)) {
        int slot = enchcaster(ench_seabless, lnr, -1);
        if (slot >= 0)
            s += ench[slot].castnation == unit[unr].owner ? 4 : -4;
        if (!(getmonflags2(unr) & (mf_amphibian | mf_aquatic | mf_swimming)))
            s /= 2;
    }
    if (hasbit(f1, uf1_liquidbody))
        s -= s / 4;
    if (hasbit(c, 18))
        s /= 2;
    return s;
}

// The greatest action points of speed s: swiftness (kv0) and the state's
// pace (pct), slowed action, the stone curse, a swamp, affliction 24.
int finishap(int unr, int s, int64_t kv0, int pct, uint64_t c)
{
    int v = s * (static_cast<int>(kv0) + 100) / 100 * pct;
    v /= hasbit(c, uf3_slowaction) ? 200 : 100;
    if (hasbit(c, uf3_stonecurse))
        v = v * 3 / 4;
    if (swampprov(unitprov(unr)) && !(getmonflags2(unr) & mf_swampsurvival) && !canfloat(unr))
        v = 4 * v / 5;
    if (hasbit(c, 24))
        return 2;
    return std::max(v, 2);
}

// The whole walk, for any unit.
int plainmaxap(int unr)
{
    const monrec &m = unitmon(unr, "getmaxap: bad m");
    uint64_t f1 = getunitflags(unr), f2 = getunitflags2(unr), c = getunitflags3(unr);
    int s = selfspeed(unr, m, f2);
    int64_t kv[3];
    unitattrs(unr, speedlist, 1, kv);
    s = placespeed(unr, s, powerbonuswith(unr, static_cast<int>(kv[1]), static_cast<int>(kv[2])), f1, f2, c);
    if (hasbit(c, 12) && uattr(unr, ukey::blind) <= 0)
        s /= 2;
    heroic h = unitheroic(u2c(unr));
    if (heroin(h, 8))
        s += s * h.str / 200;
    return finishap(unr, s, kv[0], speedpctof(f1, c), c);
}

// ---- the battle's memo of a troop's own speed terms (see speedmemo.h) ----
//
// A troop the attribute memo answers from its record alone (it leads
// nobody, rides with no master and is no mount, carries nothing, holds no
// effect, is no god, not blessed and of a nation without blessings) has
// the terms of its speed that come of itself (its type's speed, armour,
// age, swiftness, blindness, its state's pace) from its type, flag words,
// afflictions and age: they are kept with those and taken again while they
// stand. The sea and swamp of its province are read afresh, and so are the
// powers its province gives, unless the troop reads no power at all (most
// do not): then the province gives it nothing wherever it stands.

struct apentry {
    int32_t unr = -1;
    uint32_t stamp = 0;
    int16_t mnr = -1, owner = -1, age = 0;
    bool kept = false;   // false: the unit is walked whole every time
    bool blindhalf = false;
    bool nopower = false;  // the province's powers give the troop nothing
    uint64_t flags = 0, flags2 = 0, affl = 0;
    int s = 0;           // the type's speed less armour and age, with tattoos
    int pct = 0;         // speedpct
    int64_t kv[3] = {};  // swiftness and the two powers
};

constexpr int apbits = 13;
std::array<apentry, size_t{1} << apbits> apmemo{};
uint32_t apstamp = 0;
bool apon = false;

inline apentry &apslot(int unr) { return apmemo[(uint32_t(unr) * 2654435761u) >> (32 - apbits)]; }

// The troops the memo may keep: no part of the terms reaches beyond the
// record, the type and the owner's (absent) blessings. Asked at every look.
inline bool apkeepable(int unr, const unitrec &u)
{
    return u.hp > 0 && u.cnr < 0 && u.master == -1 && u.carrieditem <= 0 && unr <= highestunit && noeffects(u) &&
           !nationblesses(u.owner);
}

inline bool apfits(const apentry &e, int unr, const unitrec &u)
{
    return e.stamp == apstamp && e.unr == unr && e.mnr == u.mnr && e.owner == u.owner && e.age == u.age &&
           e.flags == u.flags && e.flags2 == u.flags2 && e.affl == u.affl;
}

// The terms of a keepable troop, read as plainmaxap reads them: its flag
// words are its record's.
void ownterms(int unr, apentry &e)
{
    const unitrec &u = unit[unr];
    e.s = selfspeed(unr, unitmon(unr, "getmaxap: bad m"), u.flags2);
    unitattrs(unr, speedlist, 1, e.kv);
    e.blindhalf = hasbit(u.affl, 12) && uattr(unr, ukey::blind) <= 0;
    e.pct = speedpct(unr);
    e.nopower = nopowers(unr, static_cast<int>(e.kv[1]), static_cast<int>(e.kv[2]));
}

// plainmaxap of a keepable troop from its kept terms.
int keptmaxap(int unr, const apentry &e)
{
    const unitrec &u = unit[unr];
    const int pb = e.nopower ? 0 : powerbonuswith(unr, static_cast<int>(e.kv[1]), static_cast<int>(e.kv[2]));
    int s = placespeed(unr, e.s, pb, u.flags, u.flags2, u.affl);
    if (e.blindhalf)
        s /= 2;
    return finishap(unr, s, e.kv[0], e.pct, u.affl);
}

}  // namespace

int apmemomode = 0;
int64_t apmemomisses = 0;
int64_t apmemohits = 0;

void apmemostart()
{
    apon = true;
    if (++apstamp == 0) {
        for (apentry &e : apmemo) e.stamp = 0;
        apstamp = 1;
    }
}

void apmemostop() { apon = false; }

int getmaxap(int unr)
{
    if (!okunit(unr, "getmaxap: bad unr"))
        return 0;
    fatalif(unit[unr].mnr < 0, "getmaxap: bad m");
    const unitrec &u = unit[unr];
    if (!apon || apmemomode < 0 || !apkeepable(unr, u))
        return plainmaxap(unr);
    apentry &e = apslot(unr);
    if (!apfits(e, unr, u)) {
        e.unr = unr;
        e.stamp = apstamp;
        e.mnr = u.mnr;
        e.owner = u.owner;
        e.age = u.age;
        e.flags = u.flags;
        e.flags2 = u.flags2;
        e.affl = u.affl;
        // A god or a blessed unit reads its dominion and its nation's gifts.
        e.kept = !isgod(unr) && !isblessed(unr);
        if (e.kept)
            ownterms(unr, e);
    } else if (e.kept) {
        apmemohits++;
    }
    if (!e.kept)
        return plainmaxap(unr);
    const int v = keptmaxap(unr, e);
    if (apmemomode > 0 && v != plainmaxap(unr))
        apmemomisses++;
    return v;
}

int getmountedmaxap(int unr)
{
    if (!okunit(unr, "getmountedmaxap: bad unr"))
        return 0;
    int v = slowestmount(unr, getmaxap);
    return v < 0 ? 99 : v;
}

int getbasicmapmove(int unr)
{
    if (!okunit(unr, "getbasicmapmove: bad unr"))
        return 0;
    const monrec &m = unitmon(unr, "getbasicmapmove: bad m");
    int b = m.mapmove;
    if (b <= 0)
        return 0;
    if (b >= 100)
        return b;
    if (b <= 5) {
        // Old-style move ratings in whole provinces become movement points.
        b = 6 * b + ((m.flags & mf_flying) ? 6 : 0) + (monattr(unit[unr].mnr, ukey::slave) >= 1 ? 0 : 2);
    }
    if (u2c(unr) >= 0)
        b += 2;
    if (b > 40)
        b = (b + 2) / 5 * 5;
    if (b < 3)
        b = 2;
    return b;
}

int gmmap(int unr)
{
    if (!okunit(unr, "gmmap: bad unr"))
        return 0;
    fatalif(unit[unr].mnr < 0, "gmmap: bad m");
    const monrec &m = unitmon(unr, "gmmap: bad m");
    if (uattr(unr, ukey::nomovepen) > 0)
        return 0;
    int p = 0;
    for (int i = 0; i < 5; i++) {
        int a = getarmor(unr, i, nullptr, nullptr);
        if (a == 0)
            break;
        if (armor[a].type == armtype_body || armor[a].type == 9)
            p += armormovepen(a);
    }
    return m.enc == 0 ? p / 2 : p;
}

int flymapmove(int unr)
{
    if (!okunit(unr, "flymapmove: bad unr"))
        return 0;
    if (!canfly(unr, 0))
        return 0;
    int v = static_cast<int>(uattrmax(unr, ukey::mapflymove));
    if (v == 0)
        v = 20;
    return std::max(v - gmmap(unr), 2);
}

int getmapmove(int unr)
{
    if (!okunit(unr, "getmapmove: bad unr"))
        return 0;
    int v = getbasicmapmove(unr);
    if (v == 0 || v >= 100)
        return v;
    uint64_t c = getunitflags3(unr);
    bool commander = u2c(unr) >= 0;
    int d = getsizediff(unr);
    if (d >= 1)
        v += 2 * d;
    if (commander)
        v -= std::min(2 * getoldage(unr), 6);
    v -= gmmap(unr);
    if (commander) {
        if (d < 0)
            v += 2 * d;
        if (hasbit(c, 24))
            v /= 4;
        else if (hasbit(c, 18))
            v -= 4;
    }
    v = std::max(v, 2) + static_cast<int>(uattr(unr, ukey::mapspeed));
    return std::max(v, flymapmove(unr));
}

int mountflymapmove(int unr)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "canflymounted: bad unr");
    int rm = ridermount(unr);
    return flymapmove(rm >= 0 ? rm : unr);
}

int getmountedmapmove(int unr)
{
    if (!okunit(unr, "getmountedmapmove: bad unr"))
        return 0;
    int v = slowestmount(unr, getmapmove);
    return v < 0 ? 1 : v;
}
