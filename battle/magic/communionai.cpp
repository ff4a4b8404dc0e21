// Communions in battle: how the fatigue of a spell cast through one is
// spread over its members, and how a computer side forms its communions
// before the fight.

#include <algorithm>

#include "battle/combat/onhit.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "battle/units/batops.h"
#include "battle/magic/communion.h"
#include "units/unitfx.h"
#include "magic/spells/spellbook.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/nations/names.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int path_astral = 4, path_blood = 8;
constexpr int path_allholy = 55, path_overall = 53, gems_all = 53;
constexpr ukey k_doubleslavefat = static_cast<ukey>(334);
constexpr ukey k_appointedmaster = static_cast<ukey>(620);
constexpr ukey k_appointedslave = static_cast<ukey>(621);
constexpr int order_spells = 5;
constexpr int kind_sabbath = 1;

constexpr const char *battlespells[] = {"Living Fire",  "Iron Warriors",     "Blood Rain",
                                        "Enslave Mind", "Thunder Strike",    "Gifts from Heaven",
                                        "Battle Fortune", "Weapons of Sharpness", "Rigor Mortis"};

// A member's share grows the further his level in the path lies below the
// master's.
int scalepart(int part, int level, int master)
{
    if (level * 2 < master) return part * 4;
    if (level * 4 < master * 3) return part * 3;
    if (level < master) return part * 2;
    if (level > master) return part / 2;
    return part;
}

void addfat(int unr, int part, int level)
{
    // The part is in tenths of a fatigue point, and the random 0 to 9 rounds it fairly: 25 becomes
    // 2 or 3 with equal chance. A member pays at least 1.
    const int fat = std::max((part + rndn(10)) / 10, 1);
    dbg("  %s (lvl %d) got %d fat -> %d\n", unitname(unr), level, fat, unit[unr].fatigue + fat);
    addfatigue(unr, fat, 0);
}

// Commanders of the nation in the battle that may be appointed.
bool candidate(int cnr, int nation)
{
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return false;
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.lnr != batland || r.owner != nation) return false;
    // Only a commander whose first squad entry is -1 and whose order is 0 or 5 qualifies; this
    // keeps those with troops or other orders out of the communion.
    if (com[cnr].squadval[0] != -1) return false;
    return com[cnr].comorder == order_spells || com[cnr].comorder == 0;
}

bool appointed(int unr) { return getunitfx(unr, k_appointedmaster) > 0 || getunitfx(unr, k_appointedslave) > 0; }

// Blood alone qualifies only with at least two slaves at hand, while any astral level is enough.
bool communionmage(int cnr)
{
    return gm(cnr, path_astral) > 0 || (gm(cnr, path_blood) > 0 && nofslaves(cnr, 1) >= 2);
}

}  // namespace

int draincommunion(int cnr, int path, int cost)
{
    fatalif(cnr < 0, "draincommunion: bad cnr");
    fatalif(cnr >= MAXCOMS, "draincommunion: bad cnr");
    const int u = com[cnr].unr;
    fatalif(u >= MAXUNITS, "draincommunion: bad unr");
    if (u < 0) return 0;
    const int lnr = unit[u].lnr;
    // The kinds are tried in order, and the first in which the caster is a master with at least
    // one slave takes the whole cost.
    for (int k = 0; k < 3; k++) {
        if (!iscommunionmaster(u, k)) continue;
        const int members = commbrs(cnr, 0, lnr, k);
        if (members <= 0) continue;
        // Costs are kept in tenths, and a sabbath adds a fifth. Cost 30 with 4 slaves gives 300 /
        // 5 = 60, about 6 fatigue each before scaling; in a sabbath it gives 72, of which the
        // master bears 36. As shares are scaled by level afterwards, the sum paid may exceed the
        // cost.
        const int total = cost * (k == kind_sabbath ? 12 : 10);
        const int share = std::max(total / (members + 1), 1);
        const int master = gm(cnr, path);
        dbg("drain communion %d mbrs, %d -> %d fat (%s, comlevel %d)\n", members, cost, share, unitname(u), master);
        addfat(u, scalepart(k == kind_sabbath ? share - share / 2 : share, master, master), master);
        const int slavepart = unitattr(u, k_doubleslavefat, 1) > 0 ? share * 2 : share;
        int shared = 0;
        for (int i = 0; i <= highestunit && i < MAXUNITS; i++) {
            unitrec &r = unit[i];
            if (i == u || r.hp <= 0 || r.lnr != lnr || r.owner != unit[u].owner || !iscommunionslave(i, k)) continue;
            const int sc = r.cnr;
            // A slave who is no commander, or whose commander link does not point back to him,
            // counts as level 0 and so pays the highest multiple under a master with any level.
            const int level = sc >= 0 && sc < MAXCOMS && com[sc].unr == i ? gm(sc, path) : 0;
            addfat(i, scalepart(slavepart, level, master), level);
            // Sharing a spell holds the slave up: a shorter delay is raised to 3750, a longer one
            // is left alone.
            if (batdelay(r) < 3750) setbatdelay(r, 3750);
            shared++;
        }
        return shared;
    }
    addfatigue(u, cost, 0);
    return 0;
}

int autocommunions(int nation)
{
    if (batland < 0 || nation < 0) return 0;
    const bool cm = knowsspell(nation, "Communion Master");
    const bool sm = knowsspell(nation, "Sabbath Master");
    if (!cm && !sm) return 0;
    // Communions are formed only by a nation that knows at least one of these spells.
    bool worth = knowsspell(nation, "Fire Cloud") || knowsspell(nation, "Soul Slay");
    for (const char *s : battlespells) worth = worth || knowsspell(nation, s);
    if (!worth) return 0;
    int k = 0, m = 0, s = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!candidate(c, nation)) continue;
        const int u = com[c].unr;
        const uint64_t f2 = unit[u].flags2;
        const bool ismaster = (f2 & (uint64_t{1} << 57)) != 0;
        const bool isslave = iscommunionslave(u, -1) != 0;
        const bool master = ismaster || (cm && gm(c, path_astral) > 0) ||
                            (sm && gm(c, path_blood) > 0 && nofslaves(c, 0) > 1);
        // A weak mage who could be a master may serve as a slave too, so one commander can count
        // in both m and s, though only once in k.
        const bool slave = isslave || (master && gm(c, path_overall) < 4 && gm(c, path_astral) < 3);
        if (master || slave) k++;
        if (master) m++;
        if (slave) s++;
    }
    dbg("autocommunions k%d, m%d, s%d\n", k, m, s);
    int e = 0;
    // Each round uses up one master and two slaves, and so three commanders of k. With k 7, m 3
    // and s 5 two rounds run; after them k - 6 is 1 and the loop ends. The master is appointed
    // first, so that the strongest mage is not taken as a slave.
    while (k - 3 * e > 2 && m - e > 0 && s - 2 * e >= 2) {
        appointmaster(nation);
        appointslave(nation);
        appointslave(nation);
        e++;
    }
    return e;
}

int appointmaster(int nation)
{
    // Commanders already marked as masters come first; only when none is left unappointed is a new
    // one picked by value.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (candidate(c, nation) && !appointed(com[c].unr) && iscommunionmaster(com[c].unr, -1)) {
            setunitfx(com[c].unr, k_appointedmaster, 1);
            return 1;
        }
    int best = -1, bestval = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!candidate(c, nation) || appointed(com[c].unr) || iscommunionslave(com[c].unr, -1)) continue;
        if (!communionmage(c)) continue;
        const int v = comgems(c, gems_all, 1) + 5 * gm(c, path_allholy);
        // The test for best < 0 lets a mage of value 0 be chosen. On a tie the lower commander
        // number stays.
        if (best < 0 || v > bestval) {
            best = c;
            bestval = v;
        }
    }
    if (best < 0) return -1;
    setunitfx(com[best].unr, k_appointedmaster, 1);
    return com[best].unr;
}

int appointslave(int nation)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (candidate(c, nation) && !appointed(com[c].unr) && !iscommunionmaster(com[c].unr, -1) &&
            iscommunionslave(com[c].unr, -1)) {
            setunitfx(com[c].unr, k_appointedslave, 1);
            return 1;
        }
    int best = -1, bestval = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!candidate(c, nation) || appointed(com[c].unr) || iscommunionmaster(com[c].unr, -1)) continue;
        if (!communionmage(c)) continue;
        // The reverse of the master's value: 3 gems and level 1 in path 55 give 1000 - 5 - 3 = 992
        // and lose to a mage with neither at 1000, so gems and holy power are not spent on slaves.
        const int v = 1000 - 5 * gm(c, path_allholy) - comgems(c, gems_all, 1);
        if (best < 0 || v > bestval) {
            best = c;
            bestval = v;
        }
    }
    if (best < 0) return -1;
    setunitfx(com[best].unr, k_appointedslave, 1);
    return com[best].unr;
}

int countcommunionmasters(int unr, int kind)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const int lnr = unit[unr].lnr;
    int n = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || u == unr) continue;
        // Owners are not compared here, unlike in commbrs, so masters of every side in the
        // province count.
        if (unit[u].hp > 0 && unit[u].lnr == lnr && iscommunionmaster(u, kind)) n++;
    }
    return n;
}
