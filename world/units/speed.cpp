// Combat speed and map move of a unit and of its mount group.
#include "world/units/speed.h"

#include <algorithm>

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

int getmaxap(int unr)
{
    if (!okunit(unr, "getmaxap: bad unr"))
        return 0;
    fatalif(unit[unr].mnr < 0, "getmaxap: bad m");
    const unitrec &u = unit[unr];
    const monrec &m = unitmon(unr, "getmaxap: bad m");
    uint64_t f1 = getunitflags(unr), f2 = getunitflags2(unr), c = getunitflags3(unr);
    // What the type gains by its lot counts only at sea and in a swamp, and
    // asking costs a round of attribute lookups.
    auto mf = [unr] { return getmonflags2(unr); };
    int lnr = unitprov(unr);

    int s = m.ap;
    if (!(m.flags & mf_mounted) && !hasbit(f2, uf2_rider)) {
        // Armour slows a unit on its own feet; a naga's body carries half.
        int e = armorencsum(unr, 1);
        s -= m.shape == shape_naga ? e / 2 : e;
    }
    int o = getoldage(unr);
    if (o > 0)
        s -= s * o / 20;
    if (hasbit(f2, uf2_tattoos))
        s += 2 * static_cast<int>(uattr(unr, ukey::horsetattoo));
    int64_t kv[3];
    unitattrs(unr, speedlist, 1, kv);
    s += powerbonuswith(unr, static_cast<int>(kv[1]), static_cast<int>(kv[2])) + (hasbit(f2, 25) ? 4 : 0);
    if (seaprov(lnr)) {
        int slot = enchcaster(ench_seabless, lnr, -1);
        if (slot >= 0)
            s += ench[slot].castnation == u.owner ? 4 : -4;
        if (!(mf() & (mf_amphibian | mf_aquatic | mf_swimming)))
            s /= 2;
    }
    if (hasbit(f1, uf1_liquidbody))
        s -= s / 4;
    if (hasbit(c, 18))
        s /= 2;
    if (hasbit(c, 12) && uattr(unr, ukey::blind) <= 0)
        s /= 2;
    heroic h = unitheroic(u2c(unr));
    if (heroin(h, 8))
        s += s * h.str / 200;
    int v = s * (static_cast<int>(kv[0]) + 100) / 100 * speedpct(unr);
    v /= hasbit(c, uf3_slowaction) ? 200 : 100;
    if (hasbit(c, uf3_stonecurse))
        v = v * 3 / 4;
    if (swampprov(lnr) && !(mf() & mf_swampsurvival) && !canfloat(unr))
        v = 4 * v / 5;
    if (hasbit(c, 24))
        return 2;
    return std::max(v, 2);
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
