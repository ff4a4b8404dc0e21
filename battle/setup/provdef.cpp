/*
 * Decides which defenders a province or fort raises for a battle and creates them as temporary
 * units. whatPD fills two lists of commander, unit and multiplier entries; autodef turns them into
 * troops by the province's defence level, the second list only from level 20 on. ccd builds a
 * fort's wall and guard garrison, and antisneakdef adds a band that depends on an enchantment. New
 * commanders come from defcom, which puts them in batland, so the battle province must be set
 * first. placedefcom also needs the battlefield height and rightdepx.
 */
#include "battle/setup/provdef.h"

#include <algorithm>
#include <cstring>

#include "world/battle/battlefield.h"
#include "battle/setup/batprep.h"
#include "battle/setup/deploy.h"
#include "battle/setup/preorders.h"
#include "battle/units/battlecreate.h"
#include "units/commander.h"
#include "units/remove.h"
#include "world/host/hostquery.h"
#include "units/seasonshape.h"
#include "world/magic/enchquery.h"
#include "magic/summon.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/recruit.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitweapons.h"

namespace {

// Lets keys be computed as plain numbers, as whatPD does for its terrain blocks.
constexpr nkey nk(int n) { return static_cast<nkey>(n); }

// Marks units raised here as temporary defenders; defcom writes it to batstate and the ntu2c calls
// pass it on.
constexpr int TEMP_DEF = 3;
constexpr int ABSENT = -2;  // a wall or guard value the province does not name

// The shift is done in 64 bits because the terrain mask can use bits above 31.
bool terrbit(int lnr, int bit) { return (landmap[lnr].terrain & (uint64_t{1} << bit)) != 0; }

// A value of the owner's nation definition.
int nd(int d, int key) { return nationdefattr(d, nk(key)); }
int ndn(int d, int key, int n) { return nationdefattrnth(d, nk(key), 0, n); }
// A value of the province's sites and population.
int pv(int lnr, int key) { return gf2(lnr, nk(key), 0, 1, 0, 0); }

void clearlist(deflist &l)
{
    for (int i = 0; i < DEFENTRIES; i++) l.com[i] = l.unit[i] = l.mult[i] = 0;
}

// Up to four entries of n-th values: the commander only on the first.
void nthentries(int lnr, int d, int comkey, int unitkey, int multkey, deflist &l)
{
    // The first entry is added even without a unit, so a commander alone still gets in. After that
    // the first zero unit ends the list.
    for (int n = 0; n < 4; n++) {
        const int u = ndn(d, unitkey, n);
        if (u == 0 && n > 0) break;
        adddefentry(lnr, n == 0 ? nd(d, comkey) : 0, u, ndn(d, multkey, n), l);
        if (u == 0) break;
    }
}

// A zero commander key means that the entry names no commander; it is not looked up as a key.
void triple(int lnr, int d, int c, int u, int m, deflist &l)
{
    adddefentry(lnr, c ? nd(d, c) : 0, nd(d, u), nd(d, m), l);
}

// Zero, negative codes and codes past the monster table count as not undead, which also keeps the
// array access in range.
bool undeadlike(int code)
{
    if (code <= 0 || code >= monstercap) return false;
    return (monster[code].flags & (mf_undead | mf_inanimate)) != 0;
}

// A defence commander of the summon code for the owner, standing in the
// battle province with his group; -1 when none could be made.
int defcom(int code, int owner)
{
    const int mnr = getsummonmnr(owner, -1, batland, code, nullptr);
    if (mnr <= 0) return -1;
    const int cnr = newcom(mnr, owner, batland);
    if (cnr < 0) return -1;
    const int cu = com[cnr].unr;
    // Every group member found is marked, not just the commander. Hit points are set after
    // seasonshape, so the maximum is read for the shape the unit ends up with.
    for (int n = 0; n < 10; n++) {
        const int m = mountgroupmbr(cu, n);
        if (m < 0) break;
        unit[m].homelnr = static_cast<int16_t>(batland);
        unit[m].batstate = TEMP_DEF;
        seasonshape(m);
        unit[m].hp = static_cast<int16_t>(getmaxhp(m));
        ibu1(m, 1);
    }
    return cnr;
}

// The commander takes the defenders' line; one that finds no room is taken
// away again.
int placedefcom(int cnr)
{
    // With rightdepx at -2 the commander is kept but not placed here. Otherwise he goes near the
    // middle row, and a failed placement removes his whole group and returns -1, so that callers
    // raise no units under him.
    if (cnr < 0 || rightdepx == -2) return cnr;
    const int cu = com[cnr].unr;
    if (!deploy_nf(cu, rightdepx, battlefield.height / 2)) {
        dbg("*** failed to deploy temp com %s\n", com[cnr].name);
        removegroup(cu);
        return -1;
    }
    return cnr;
}

// A commander code names a commander; 0, -1 (none) and -2 (removed) do not.
bool comcode(int c) { return c > 0 || c < ABSENT; }

// Raises the units of one defence list at the given level.
void raiselist(const deflist &l, int owner, int levels, int &cur)
{
    // cur is the commander who receives the units, and it lasts from entry to entry and from one
    // list to the next. An entry with code 0 or -1 adds to the commander before it; ABSENT clears
    // cur, so its units and those after it are dropped until another commander is made.
    for (int i = 0; i < DEFENTRIES; i++) {
        if (l.com[i] == ABSENT) cur = -1;
        if (comcode(l.com[i])) cur = placedefcom(defcom(l.com[i], owner));
        // Multipliers are in tenths per level and the division rounds down: 5 levels at 20 give 10
        // units, 1 level at 4 gives none.
        const int n = levels * l.mult[i] / 10;
        dbg("autodef %d = %d + %d*%d\n", i, l.com[i], n, l.unit[i]);
        if (l.unit[i] != 0 && l.unit[i] != ABSENT && n > 0 && cur >= 0) ntu2c(cur, l.unit[i], n, TEMP_DEF);
    }
}

// The squad slot of the commander that holds the squad, -1 none.
int slotof(int cnr, int squad)
{
    for (int j = 0; j < COMSQUADS; j++)
        if (com[cnr].squad[j] == squad) return j;
    return -1;
}

// Units for a fort's garrison commander: a squad standing at x offset px
// with the order the squad's first unit suits.
void garrison(int cnr, int code, int n, int px, int order, bool archersonwall)
{
    if (cnr < 0) return;
    const int s = ntu2c(cnr, code, n, TEMP_DEF);
    const int j = s >= 0 ? slotof(cnr, s) : -1;
    if (j < 0) return;
    com[cnr].squadx[j] = static_cast<int8_t>(px);
    int o = order;
    // Here the order argument is ignored: a first weapon of range 5 or more sends the squad to the
    // walls, and a shorter range, or no living first unit, makes it hold and attack.
    if (archersonwall) {
        const int first = squadfirst(s);
        o = first >= 0 && weaponrange(first, 0) >= 5 ? preord_walls : preord_holdattack;
    }
    com[cnr].batorder[j] = static_cast<uint8_t>(o);
}

// Fills the first two script slots and sets the rest to -1, so no older values remain in them.
void setscript(int cnr, int a, int b)
{
    com[cnr].squadval[0] = static_cast<int16_t>(a);
    com[cnr].squadval[1] = static_cast<int16_t>(b);
    for (int k = 2; k < COMSQUADS; k++) com[cnr].squadval[k] = -1;
}

}  // namespace

void whatPD(int lnr, deflist &l1, deflist &l2, int *likespop)
{
    clearlist(l1);
    clearlist(l2);
    if (likespop) *likespop = 0;
    // A negative province leaves both lists empty and likespop at 0.
    if (lnr < 0) return;
    fatalif(lnr >= MAXLAND, "whatPD: bad lnr");
    const landrec &l = land[lnr];
    const int d = l.owner;
    const bool cap = d >= 0 && d < MAXNATIONS && kingdom[d].capital == lnr;
    int v = 0;
    const int k = pdterrain(lnr, &v);
    // The owner's key 23 is a terrain mask, and own23 needs every bit of it in the province. It
    // then rules out all four fort branches, so even a fort raises the province's own defenders.
    // The cast keeps a negative value from spreading into the upper 32 bits.
    const uint64_t t = static_cast<uint32_t>(nd(d, 23));
    const bool own23 = t != 0 && (landmap[lnr].terrain & t) == t;
    const bool fort = l.fortnr > 0;
    const bool sea = issea(lnr) != 0;
    if (fort && cap && nd(d, 680) != 0 && !own23) {
        nthentries(lnr, d, 680, 682, 684, l1);
        nthentries(lnr, d, 681, 683, 685, l2);
    } else if (fort && k >= 1 && v >= 0 && !own23) {
        // Each terrain kind owns twelve keys, six for each value of v: k 1 with v 0 starts at 428,
        // v 1 at 434, and k 2 at 440. Even offsets feed the first list and odd ones the second.
        const int b = 416 + 12 * k + 6 * v;
        nthentries(lnr, d, b, b + 2, b + 4, l1);
        nthentries(lnr, d, b + 1, b + 3, b + 5, l2);
    } else if (fort && sea && nd(d, 171) != 0 && !own23) {
        triple(lnr, d, 171, 173, 177, l1);
        // Entries without a commander key rely on raiselist adding their units to the commander of
        // the entry before.
        triple(lnr, d, 0, 174, 178, l1);
        triple(lnr, d, 0, 181, 182, l1);
        triple(lnr, d, 0, 183, 184, l1);
        triple(lnr, d, 172, 175, 179, l2);
        triple(lnr, d, 0, 176, 180, l2);
    } else if (fort && !sea && !own23) {
        triple(lnr, d, 74, 76, 80, l1);
        triple(lnr, d, 0, 77, 81, l1);
        triple(lnr, d, 0, 84, 85, l1);
        triple(lnr, d, 0, 86, 87, l1);
        if (terrbit(lnr, 12)) triple(lnr, d, 232, 233, 234, l1);
        triple(lnr, d, 75, 78, 82, l2);
        triple(lnr, d, 0, 79, 83, l2);
    } else {
        // The province's own defenders, as an independent province raises
        // them, under the owner's commander where the owner names one.
        adddefentry2(lnr, nd(d, 74), pv(lnr, 215), pv(lnr, 216), nd(d, 171), 0, 0, l1);
        // Key 217 only fills a gap, while 235 and then 231 overwrite whatever is there, so 231
        // wins when both are set.
        if (l1.com[0] == 0) l1.com[0] = pv(lnr, 217);
        if (pv(lnr, 235) != 0) l1.com[0] = pv(lnr, 235);
        if (pv(lnr, 231) != 0) l1.com[0] = pv(lnr, 231);
        adddefentry(lnr, 0, pv(lnr, 218), pv(lnr, 219), l1);
        adddefentry(lnr, 0, pv(lnr, 220), pv(lnr, 221), l1);
        adddefentry(lnr, 0, pv(lnr, 222), pv(lnr, 223), l1);
        adddefentry(lnr, 0, pv(lnr, 224), pv(lnr, 225), l1);
        // The second list gets the other commander: the owner's when the province names a special
        // one by 235 or 231, otherwise the province's 217. If the owner has key 370, a special
        // commander stays, and the list holds only a commander entry.
        int u = pv(lnr, 235);
        if (u == 0) u = pv(lnr, 231);
        const bool bad = nd(d, 370) != 0;
        if (u != 0 && !bad)
            u = nd(d, 74);
        else if (u == 0)
            u = pv(lnr, 217);
        if (bad) {
            adddefentry(lnr, u, 0, 0, l2);
        } else {
            adddefentry2(lnr, u, nd(d, 76), nd(d, 80), 0, nd(d, 173), nd(d, 177), l2);
            adddefentry2(lnr, 0, nd(d, 77), nd(d, 81), 0, nd(d, 174), nd(d, 178), l2);
            adddefentry2(lnr, 0, nd(d, 84), nd(d, 85), 0, nd(d, 181), nd(d, 182), l2);
            adddefentry2(lnr, 0, nd(d, 86), nd(d, 87), 0, nd(d, 183), nd(d, 184), l2);
            if (terrbit(lnr, 12)) triple(lnr, d, 232, 233, 234, l2);
        }
        // Only this branch can set likespop; fort defences of the other branches leave it at 0.
        if (likespop) *likespop = l.popnr >= 0 && nationdefhasattr(d, nk(270), l.popnr) ? 1 : 0;
    }
    // A first entry with neither commander nor unit counts as no defence at all, and both lists
    // are replaced. The second has no commander of its own, so its units join the first list's
    // commander. At level 10 the first list gives 10 * 20 / 10 = 20 units.
    if (l1.com[0] == 0 && l1.unit[0] == 0) {
        clearlist(l1);
        clearlist(l2);
        l1.com[0] = 34, l1.unit[0] = 30, l1.mult[0] = 20;
        l2.com[0] = 0, l2.unit[0] = 31, l2.mult[0] = 20;
    }
    // Nations that raise only the dead defend an empty province with its
    // undead alone.
    if (l.population <= 1 && nd(d, 290) > 0) {
        // Barred entries become ABSENT instead of 0, because 0 would let units join the previous
        // commander. This runs before the enchantments add their entries, so those are not
        // filtered.
        for (int i = 0; i < DEFENTRIES; i++) {
            if (l1.com[i] > 0 && !undeadlike(l1.com[i])) l1.com[i] = ABSENT;
            if (l1.unit[i] > 0 && !undeadlike(l1.unit[i])) {
                l1.unit[i] = ABSENT;
                l1.mult[i] = 0;
            }
        }
    }
    if (findench_ally(51, -1, d) >= 0) {
        adddefentry(lnr, 532, 532, 20, l1);
        adddefentry(lnr, 3232, 3232, 10, l2);
    }
    if (findench_ally(53, -1, d) >= 0 && fd(d, lnr) > 0) {
        adddefentry(lnr, 2320, 297, 20, l1);
        // raiselist takes -1 as no new commander, so these units join the one before.
        adddefentry(lnr, -1, 3233, 10, l1);
        adddefentry(lnr, 696, 696, 10, l2);
    }
    dbg("autodef: whatPD lnr %d, (%d %d %d)  (%d %d %d)  (%d %d %d) (%d %d %d)\n", lnr, l1.com[0], l1.unit[0],
        l1.mult[0], l1.com[1], l1.unit[1], l1.mult[1], l1.com[2], l1.unit[2], l1.mult[2], l1.com[3], l1.unit[3],
        l1.mult[3]);
}

void autodef(int lnr, int speclnr)
{
    fatalif(lnr < 0, "cad");
    fatalif(lnr >= MAXLAND, "cad");
    // speclnr only chooses whose lists are used; owner, defence level and the sea test still come
    // from lnr.
    if (speclnr < 0) speclnr = lnr;
    const int owner = land[lnr].owner;
    const int level = land[lnr].pd;
    dbg2("autodef for lnr%d p%d def%d\n", lnr, owner, level);
    if (owner < 0) {
        dbg2("  def not ok\n");
        return;
    }
    deflist l1, l2;
    whatPD(speclnr, l1, l2, nullptr);
    int cur = -1;
    // A negative first commander code, ABSENT included, skips the whole first list. cur then stays
    // -1 and the second list needs a commander of its own.
    if (level >= 1 && l1.com[0] >= 0) raiselist(l1, owner, level, cur);
    // Level 20 counts as one level of the second list and level 30 as eleven, so a multiplier of
    // 20 gives 2 and 22 units.
    if (level >= 20) raiselist(l2, owner, level - 19, cur);
    if (findench_ally(52, -1, owner) >= 0 && issea(lnr) && level >= 1) {
        const int sc = placedefcom(defcom(564, owner));
        auto band = [&](int code, int die) {
            // A draw of 1 adds nobody. The draw is made even when the commander is missing, so the
            // generator advances the same way whether or not he found room.
            const int n = dn(die) - 1;
            if (sc >= 0 && n > 0) ntu2c(sc, code, n, TEMP_DEF);
        };
        auto one = [&](int code) {
            if (sc >= 0) ntu2c(sc, code, 1, TEMP_DEF);
        };
        band(565, 4);
        band(642, 6);
        band(816, 6);
        if (rndn(100) < 25) band(564, 6);
        if (terrbit(lnr, 11)) {
            band(438, 8);
            if (rndn(100) < 25) one(1664);
        } else {
            band(1062, 6);
            band(1063, 6);
            band(1064, 6);
            if (rndn(100) < 25) one(1234);
        }
    }
}

void ccd(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "ccd");
    // The garrison belongs to the fort's owner, who is read separately from the province's owner.
    const int owner = land[lnr].fortowner;
    const int f = land[lnr].fortnr;
    if (f < 1 || f >= MAXFORTS) return;
    const int def = fort[f].guardfactor;
    dbg("Creating castle defence for lnr%d, p%d, fort%d, def%d\n", lnr, owner, f, def);
    if (def < 1) return;
    // cur runs through both loops below, so a step without a commander code gives its units to the
    // last commander made. If defcom fails, cur is -1 and garrison adds nothing.
    int cur = -1;
    for (int step = 0; step < 4; step++) {
        int c, u, m;
        if (!wallpd(lnr, step, &c, &u, &m)) break;
        if (comcode(c)) {
            cur = defcom(c, owner);
            if (cur >= 0) {
                // Garrison commanders only get a position here and are not deployed, unlike those
                // that go through placedefcom.
                com[cur].comx = POS_WALL;
                com[cur].comorder = haspaths(cur) ? 5 : 12;
            }
        }
        // Adding 5 rounds to the nearest whole number and at least one unit is raised: 3 * 5 gives
        // 20 / 10 = 2, while 1 * 2 gives 0 and becomes 1.
        if (u > 0 && m > 0) garrison(cur, u, std::max(1, (def * m + 5) / 10), POS_WALL, 0, true);
    }
    for (int step = 0; step < 4; step++) {
        int c, u, m;
        if (!guardpd(lnr, step, &c, &u, &m)) break;
        if (comcode(c)) {
            cur = defcom(c, owner);
            if (cur >= 0) {
                const int cu = com[cur].unr;
                fatalif(cu < 0, "ccd: bad u");
                com[cur].comx = 24;
                // The script and the order depend on whether the commander has magic paths, and
                // with paths the order also depends on having 15 hit points.
                if (haspaths(cur)) {
                    setscript(cur, 0, 0);
                    com[cur].comorder = unit[cu].hp >= 15 ? 1 : 13;
                } else {
                    setscript(cur, -3, -3);
                    com[cur].comorder = 2;
                }
            }
        }
        if (u > 0 && m > 0) garrison(cur, u, std::max(1, (def * m + 5) / 10), 24, preord_holdattack, false);
    }
    // This extra group is reached only when the guard factor is at least 1, since a lower one has
    // already returned.
    if (findench(105, lnr, owner) >= 0) {
        const int g = defcom(3065, owner);
        if (g >= 0) {
            com[g].comx = -5;
            com[g].comy = 0;
            com[g].comorder = 6;
            const int s = ntu2c(g, 3065, 10, TEMP_DEF);
            const int j = s >= 0 ? slotof(g, s) : -1;
            if (j >= 0) {
                // The wall position codes go through a signed byte here; -102 still fits, but a
                // code below -128 would not.
                com[g].squadx[j] = static_cast<int8_t>(POS_WALLFRONT);
                com[g].squadflag[j] = form_loose;
                com[g].batorder[j] = preord_holdattack;
            }
        }
    }
}

void antisneakdef(int lnr, int speclnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "cad");
    if (speclnr < 0) speclnr = lnr;
    const int owner = land[lnr].owner;
    dbg2("antisneakdef for lnr%d speclnr %d p%d\n", lnr, speclnr, owner);
    // The enchantment is looked up with speclnr but for the owner of lnr, and without it nothing
    // is raised.
    if (findench_ally(119, speclnr, owner) < 0) return;
    const int cnr = placedefcom(defcom(2223, owner));
    // The number is drawn before the commander is checked, so a failed placement does not change
    // how many draws are used.
    const int n = dnsum(6, 3);
    if (cnr >= 0) ntu2c(cnr, 2223, n, TEMP_DEF);
}
