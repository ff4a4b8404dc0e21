/*
 * Works out an army's movement by narrowing a mask and then giving back what can be carried.
 * unitms clears the abilities a unit lacks, and armymove passes each result on as the next unit's
 * mask, so one unit can cost the whole army an ability. landmove, watermove and flymove then test
 * carrying capacity through the shared carryrest, and success restores land or water or adds
 * flight. The border functions combine cold scales and world enchantments with either a mover's
 * flags or a nation's knowledge. Squads change only when a capacity test is called with drop set.
 */
#include "world/armies/moveflags.h"

#include <algorithm>

#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/provinces/plane.h"
#include "runtime/log.h"
#include "world/orders/infolevel.h"
#include "world/orders/orderrules.h"
#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/tables/attrkeys.h"
#include "world/units/combatval.h"
#include "world/armies/comlinks.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/mountgroup.h"
#include "world/nations/nationteams.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/units/speed.h"
#include "world/armies/squad.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitindex.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr ukey uk_k129 = ukey::moveflag129;     // a sea creature that may also walk
constexpr ukey uk_landcap = ukey::moveflag130;  // carries sea creatures over land
constexpr ukey uk_sneakcap = ukey::k109;        // takes non-stealthy units along unseen
constexpr int teleportmove = 100;               // map move of a map-teleporting type

int64_t uattr(int unr, ukey k)
{
    return unitattr(unr, k, 1);
}

int cold(int lnr)
{
    return getscale(lnr, sc_cold);
}

int ownerof(int lnr)
{
    return (lnr >= 0 && lnr < MAXLAND) ? land[lnr].owner : -1;
}

// The commander's unit, stopping the program when the slot has none.
int comunit(int cnr, const char *badcnr, const char *badunit)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, badcnr);
    const int u = com[cnr].unr;
    // With a null badunit the unit number comes back unchecked, so those callers must test its
    // range before using it as an index.
    if (badunit) fatalif(u < 0 || u >= MAXUNITS, badunit);
    return u;
}

// Members of another unit's mount group travel in their master's size.
bool groupmember(int unr)
{
    return unit[unr].master >= 0;
}

int groupsize(int unr)
{
    return getmountedsize(unr);
}

// Takes a unit (and its mount group) out of its squad.
void dropfromsquad(int unr)
{
    unit[unr].squad = -1;
    setgroupsquad(unr, -1);
}

// The shared pattern of the capacity tests: every living squad unit that
// cannot make the move takes its size off the capacity; with drop, a unit
// that does not fit leaves its squad. cannot(unr) answers 1 for a unit that
// needs carrying and -1 for one that stops the whole move.
template <class F>
int carryrest(int cnr, int cap, int drop, F cannot)
{
    // Only units of the commander's place are in his army; a unit leaving
    // its squad stays where it is.
    const int cu = com[cnr].unr;
    if (cu < 0 || cu >= MAXUNITS) return cap >= 0 ? 1 : 0;
    for (const int i : unitswalk(unit[cu].lnr)) {
        if (!unitinarmy(i, cnr) || groupmember(i)) continue;
        const int why = cannot(i);
        if (why == 0) continue;
        // This ends the walk at once, and units already dropped from their squads are not put
        // back.
        if (why < 0) return 0;
        const int s = groupsize(i);
        cap -= s;
        // With capacity 5 and sizes 3, 4 and 2, the second unit brings the rest to -2, is dropped
        // and has its 4 refunded, and the third then fits exactly. Without drop the rest ends at
        // -4 and the answer is 0.
        if (cap < 0 && drop) {
            dropfromsquad(i);
            cap += s;
        }
    }
    return cap >= 0 ? 1 : 0;
}

} // namespace

int32_t unitms(int cnr, int unr, int32_t mask)
{
    if (unr < 0) {
        if (cnr < 0 || cnr >= MAXCOMS) return mask;
        unr = com[cnr].unr;
        if (unr < 0) return mask;
    }
    fatalif(unr >= MAXUNITS, "unitms: bad unr");
    const unitrec &u = unit[unr];
    const int mnr = u.mnr;
    fatalif(mnr < 0 || mnr >= monstercap, "unitms: bad mnr");
    uint64_t mf = getmonflags2(unr);
    if (canfloat(unr)) mf |= mf_float;
    const int typemove = monster[mnr].mapmove;
    // Flying, by type or by flag, or a teleporting map move stands in for the forest, mountain,
    // swamp, waste, snow and swimming skills tested below.
    const bool free = (mf & mf_flying) || (u.flags & ufbit(uf1_flying)) || typemove == teleportmove;

    int32_t f = mask;
    if (typemove != teleportmove) f &= ~(mv_teleport | mv_frozencoast | mv_flat);
    if (!((mf & (mf_forestsurvival | mf_float)) || free)) f &= ~mv_forest;
    if (!((mf & mf_mountainsurvival) || free)) f &= ~mv_mountain;
    if (!((mf & (mf_swampsurvival | mf_float)) || free)) f &= ~mv_swamp;
    if (!((mf & mf_wastesurvival) || free)) f &= ~mv_waste;
    if (!canliveonland(unr)) f &= ~mv_land;
    const bool sea = unitaquatic(unr) != 0;
    if (!sea) f &= ~mv_water;
    // This bit is added where the others are cleared. Since no later unit removes it, one such
    // unit bars the whole army from crossing water borders.
    if (uattr(unr, ukey::noriverpass) > 0) f |= mv_noriver;
    if (!((mf & (mf_float | mf_snow)) || free)) f &= ~mv_snow;
    if (getstealth(unr) <= 0) f &= ~mv_stealth;
    if (!((mf & mf_swimming) || free || sea)) f &= ~mv_swim;

    int mp = typemove;
    // armymove passes -1 for the units he leads, so the mapspeed bonus is counted only in the
    // commander's own call.
    if (cnr >= 0) mp += static_cast<int>(uattr(unr, ukey::mapspeed));
    mp = std::clamp(mp, 0, 255);
    // The mask's low byte is an upper limit: a unit with 16 points under a mask holding 12 gives
    // 12.
    mp = std::min(mp, mask & mv_points);
    return (f & ~mv_points) | mp;
}

int landmove(int cnr, int drop)
{
    const int u = comunit(cnr, "landmove: bad cnr", "landmove: bad m");
    if (uattr(u, ukey::landdamage) >= 100) return -1;
    int cap = static_cast<int>(getitemfx(cnr, uk_landcap, 1));
    if (!canliveonland(u)) {
        // The commander uses up capacity before his squads do: with capacity 10 and size 4, 6 is
        // left for them. If he does not fit himself the answer is -1, not 0.
        cap -= groupsize(u);
        if (cap < 0) return -1;
    }
    return carryrest(cnr, cap, drop, [](int i) { return canliveonland(i) ? 0 : 1; });
}

int watermove(int cnr, int drop)
{
    const int u = comunit(cnr, "watermove: bad cnr", nullptr);
    if (u < 0 || u >= MAXUNITS) return 0;
    if (uattr(u, ukey::uwdamage) > 99) return -1;
    // Asked after the uwdamage test, so the enchantment does not help a commander who fails that.
    // For others it settles the answer before any capacity is counted or any unit dropped.
    if (findench(ench_seabreath, -1, -1) >= 0) return 1;
    int cap = static_cast<int>(getitemfx(cnr, ukey::giftofwater, 1));
    if (!unitaquatic(u)) {
        cap -= groupsize(u);
        if (cap < 0) return -1;
    }
    return carryrest(cnr, cap, drop, [](int i) {
        // A squad unit at 100 or more stops the whole move, and drop does not take it out of its
        // squad.
        if (uattr(i, ukey::uwdamage) > 99) return -1;
        return unitaquatic(i) ? 0 : 1;
    });
}

int flymove(int cnr, int drop)
{
    const int u = comunit(cnr, "flymove: bad cnr", "flymove: bad u");
    int cap = static_cast<int>(getitemfx(cnr, ukey::mapfly, 1));
    if (!canflymounted(u, 0)) {
        cap -= groupsize(u);
        if (cap < 0) return -1;
    }
    return carryrest(cnr, cap, drop, [](int i) { return canflymounted(i, 0) ? 0 : 1; });
}

int32_t armymove(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    // Start with the commander's own word; the loop below can only narrow its abilities further.
    int32_t f = unitms(cnr, u, mv_unitmask);
    int mp;
    if (hassquads(cnr)) {
        for (const int i : unitswalk(unit[u].lnr))
            if (unitinarmy(i, cnr)) f = unitms(-1, i, f);
        mp = commapmove(cnr);
    } else {
        mp = getmountedmapmove(u);
    }
    // One unit that cannot live on land has cleared the bit for all, and enough capacity sets it
    // again. The test must be above 0, because -1 also means failure. Drop is 0, so asking leaves
    // the squads alone.
    if (!(f & mv_land) && landmove(cnr, 0) > 0) f |= mv_land;
    if (!(f & mv_water) && watermove(cnr, 0) > 0) f |= mv_water;

    const int fly = flymove(cnr, 0);
    dbg2("flymove %d %d\n", cnr, fly);
    if (fly > 0) {
        f |= mv_fly;
        // Flight granted by mapfly replaces the army's map move, with 20 when mapflymove gives no
        // value. An army with no movement left stays at 0.
        if (getitemfx(cnr, ukey::mapfly, 1) > 0 && mp > 0) {
            const int m = static_cast<int>(getitemfx(cnr, ukey::mapflymove, 1));
            mp = m != 0 ? m : 20;
        }
    } else {
        dbg2("No flymove %d\n", cnr);
    }
    mp = std::clamp(mp, 0, 255);
    // The points narrowed in the low byte by unitms are discarded here in favour of mp.
    f = (f & ~mv_points) | mp;
    dbg3("armymove for %s = %d. tele %d, fly %d\n", com[cnr].name, mp,
         (f & mv_teleport) ? 1 : 0, (f & mv_fly) ? 1 : 0);
    return f;
}

int maysneak(int cnr)
{
    const int u = comunit(cnr, "maysneak: bad cnr", nullptr);
    if (u < 0 || u >= MAXUNITS) return 0;
    int cap = static_cast<int>(getitemfx(cnr, uk_sneakcap, 1));
    int grade = 2;
    // A commander without stealth takes up sneaking capacity himself, and needs scalewalls to keep
    // grade 2. A stealthy one keeps grade 2 without that test.
    if (getstealth(u) <= 0) {
        cap -= groupsize(u);
        if (cap < 0) return 0;
        if (uattr(u, ukey::scalewalls) <= 0) grade = 1;
    }
    if (!carryrest(cnr, cap, 0, [](int i) { return getstealth(i) > 0 ? 0 : 1; })) return 0;
    return grade;
}

int armyvisible(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int lnr = unit[u].lnr;
    // A unit outside the map has no fort to look up, so the army counts as visible.
    if (lnr < 0 || lnr >= MAXLAND) return 1;
    const landrec &l = land[lnr];
    const int nat = unit[u].owner;
    // An army shut in its own besieged fort can only slip out unseen.
    if (l.fortnr != 0 && l.fortowner == nat && !sameteam(l.owner, nat))
        return maysneak(cnr) == 0 ? 1 : 0;
    return 0;
}

int maysail(int cnr, int to)
{
    if (cnr < 0 || cnr >= MAXCOMS || to < 0 || to >= MAXLAND) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int from = unit[u].lnr;
    if (!iscoastal(from) || !iscoastal(to)) return 0;
    const int nat = comnation(cnr);
    const bool ship = armyfitsships(cnr) != 0;
    // Either ships that hold the army or the commander's own skill is enough, but the skill counts
    // only with fd above 0 at both ends. Weather and boatmove still decide in both cases.
    const bool ability = cansail(cnr) && nat >= 0 && fd(nat, from) > 0 && fd(nat, to) > 0;
    if (!ship && !ability) return 0;
    if (!sailweather()) return 0;
    return boatmove(cnr, from, to) ? 1 : 0;
}

int nbrblocked(int a, int b)
{
    if (a < 1 || b < 1) return 1;
    return (nbrflags(a, b) & bf_impassable) ? 1 : 0;
}

int mountainpassok(int a, int b, int32_t flags)
{
    // The ban is tested first, so it wins even over a flier. Without any passmask bit, both ends
    // need a cold scale below 0 and there must be no global storm: -1 and 0 keep the pass shut.
    if (flags & mv_nopass) return 0;
    if (flags & mv_passmask) return 1;
    return cold(a) < 0 && cold(b) < 0 && !isglobalstorm();
}

int frozenwaterok(int a, int b, int32_t flags)
{
    // As with passes, the ban comes before every means of crossing. On foot both ends must have
    // cold 1 or more, unless all seas are frozen; 2 and 0 is not enough.
    if (flags & mv_noriver) return 0;
    if (flags & (mv_teleport | mv_flat | mv_fly | mv_sail | mv_water | mv_swim)) return 1;
    if (frozenseas()) return 1;
    return cold(a) >= 1 && cold(b) >= 1;
}

int passsnowed(int nation, int a, int b)
{
    if (isglobalstorm()) return 1;
    // Owning either end, or having a teammate there, is enough to judge by the true scales of
    // both.
    if (sameteam(ownerof(a), nation) || sameteam(ownerof(b), nation))
        return (cold(a) < 0 && cold(b) < 0) ? 0 : 1;
    if (nation < 0 || a < 0 || b < 0) return 1;
    // Elsewhere the nation judges by the scales it has seen.
    const bool sa = (infolevel(a, nation) & il_scales) != 0;
    const bool sb = (infolevel(b, nation) & il_scales) != 0;
    // One seen end at 0 or above already proves the pass shut, while calling it open takes both
    // ends seen and below 0. Seeing only one end, at -2, therefore still answers 1.
    if ((sa && cold(a) >= 0) || (sb && cold(b) >= 0)) return 1;
    return (sa && sb) ? 0 : 1;
}

int waternotfrozen(int nation, int a, int b)
{
    if (frozenseas()) return 0;
    // Only a nation whose team holds one of the ends gets an answer from the scales. Others are
    // told the water is open whatever the cold, and infolevel is not consulted as it is in
    // passsnowed.
    if (sameteam(ownerof(a), nation) || sameteam(ownerof(b), nation))
        return (cold(a) >= 1 && cold(b) >= 1) ? 0 : 1;
    return 1;
}

bool frozenseas()
{
    return findench(ench_frozenseas, -1, -1) >= 0;
}

int sailweather()
{
    return !frozenseas() && !isglobalstorm();
}

void dumpunitmove(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    const unitrec &u = unit[unr];
    const int cnr = u2c(unr);
    if (cnr >= 0) dbg("  cnr %d, host_order %d\n", cnr, com[cnr].hostorder);
    dbg("  hp %d, lnr %d, snr %d, owner %d\n", u.hp, u.lnr, u.squad, u.owner);
    // Only the low 32 bits of each flag word are printed here; the mount bits 47 to 50 of flags2
    // lie above them and are shown separately on the last line.
    dbg("  ben 0x%x, ben2 0x%x, reformturn %d\n", static_cast<unsigned>(u.flags & 0xFFFFFFFFu),
        static_cast<unsigned>(u.flags2 & 0xFFFFFFFFu), static_cast<int>(getunitfx(unr, ukey::reformturn)));
    dbg("  master %d, rider %d, mount %d, rless %d, mless %d\n", u.master,
        static_cast<int>((u.flags2 >> 47) & 1), static_cast<int>((u.flags2 >> 48) & 1),
        static_cast<int>((u.flags2 >> 50) & 1), static_cast<int>((u.flags2 >> 49) & 1));
}
