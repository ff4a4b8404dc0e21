/*
 * Turns units, commanders and provinces into plain integers and yes-or-no answers. Strength sums
 * start from unitstr and walk a province's units while two hold objects live; province defence is
 * priced by measuring each listed unit kind and scaling by its count. The commander tests build on
 * one another: formable asks isdedicated, aicanuse and sneakclass, and aicanuse may ask comstr.
 * Most bad indexes give 0, but comstr raises a fatal error for some. Only aigivegems itself writes
 * to the kingdom and commander records.
 */
#include "ai/values/values.h"

#include <algorithm>

#include "ai/turn/aistate.h"
#include "battle/setup/provdef.h"
#include "host/units/stealthstr.h"
#include "magic/summon.h"
#include "newgame/pretender/randgod.h"  // summonstr: a unit of the type measured on a preview unit
#include "orders/ordertexts.h"
#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/hostorder.h"
#include "world/armies/squad.h"
#include "world/host/hostquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitindex.h"
#include "world/units/unitpred.h"
#include "world/units/unitstrat.h"

int unitstrmount(int unr)
{
    if (unr < 0) return 0;
    int v = unitstr(unr);
    // A master of -2 is the case in which a mount is looked up. The half is rounded down: a rider
    // of 40 on a mount of 25 gives 40 + 12 = 52.
    if (unr < MAXUNITS && unit[unr].master == -2) {
        const int m = ridermount(unr);
        if (m >= 0) v += unitstr(m) / 2;
    }
    return v;
}

int comstr(int cnr)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS, "comstr: bad cnr");
    const int cu = com[cnr].unr;
    fatalif(cu < 0 || cu >= MAXUNITS, "comstr: bad unr");
    int sum = unitstrmount(cu);
    const int lnr = unit[cu].lnr;
    const int32_t *sq = com[cnr].squad;
    bool leads = false;
    for (int s = 0; s < COMSQUADS; s++) leads |= sq[s] >= 0;
    // A commander without squads is worth his own unit and mount alone, so the province walk is
    // skipped.
    if (!leads) return sum;
    const squadmoralehold morale;
    const unitstrhold strs;
    for (const int u : unitswalk(lnr)) {
        const unitrec &r = unit[u];
        // His own unit is already in the sum. The others must be alive, in his province and in a
        // squad.
        if (u == cu || r.hp <= 0 || r.lnr != lnr || r.squad < 0) continue;
        for (int s = 0; s < COMSQUADS; s++) {
            if (sq[s] >= 0 && r.squad == sq[s]) {
                sum += unitstrmount(u);
                // Stops at the first match, so a unit counts once even if a squad number stands in
                // two slots.
                break;
            }
        }
    }
    return sum;
}

// Unlike landstr, this leaves out province defence and the bonus for magic, counts units that have
// a master, and drops every sneaking unit, not just commanders.
int armystrength(int nation, int lnr)
{
    int sum = 0;
    const squadmoralehold morale;
    const unitstrhold strs;
    for (const int u : unitswalk(lnr)) {
        const unitrec &r = unit[u];
        if (r.hp > 0 && r.lnr == lnr && r.owner == nation && !issneaking(u)) sum += unitstr(u);
    }
    return sum;
}

int kindstr(int kind)
{
    const int m = getsummonmnr(1, -1, -1, kind, nullptr);
    return summonstr(m);
}

int pdstr(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const int d = land[lnr].pd;
    if (d <= 0) return 0;
    deflist l1{}, l2{};
    whatPD(lnr, l1, l2, nullptr);
    int sum = 0;
    // Dividing last keeps fractions of a unit: strength 12, mult 5 and defence 15 give 12 * 5 * 15
    // / 10 = 90, the worth of seven and a half units.
    for (int i = 0; i < 10; i++)
        if (l1.mult[i] > 0 && l1.unit[i] > 0) sum += kindstr(l1.unit[i]) * l1.mult[i] * d / 10;
    // The second list joins in only from defence 20 upwards.
    if (d >= 20)
        for (int i = 0; i < 10; i++)
            if (l2.mult[i] > 0 && l2.unit[i] > 0)
                sum += kindstr(l2.unit[i]) * (d * l2.mult[i] - 19) / 10;
    return std::max(0, sum);
}

int pdstrength(int lnr) { return pdstr(lnr); }

int landstr(int nation, int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    int sum = land[lnr].owner == nation ? pdstr(lnr) : 0;
    const squadmoralehold morale;
    const unitstrhold strs;
    for (const int u : unitswalk(lnr)) {
        const unitrec &r = unit[u];
        // Units with a master of 0 or more are skipped; negative values, such as the -2 of riders,
        // pass.
        if (r.hp <= 0 || r.lnr != lnr || r.owner != nation || r.master >= 0) continue;
        // A negative index means the unit is no commander; it then counts even when sneaking.
        const int c = u2c(u);
        if (c < 0) {
            sum += unitstr(u);
        } else if (!issneaking(u)) {
            sum += unitstr(u) + 25 * magicuser(c);
        }
    }
    return sum;
}

int landstrseen(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const int o = land[lnr].owner;
    int sum = pdstr(lnr);
    const squadmoralehold morale;
    const unitstrhold strs;
    for (const int u : unitswalk(lnr)) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != lnr || r.owner != o || r.master >= 0) continue;
        // For an owner numbered 5 or more only immobile units count, and the magic bonus below is
        // left out as well.
        if (o < 5 || isimmobile(u)) sum += unitstr(u);
        if (o < 5) {
            const int c = u2c(u);
            if (c >= 0) sum += 25 * magicuser(c);
        }
    }
    return sum;
}

int ownerstr(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    return landstr(land[lnr].owner, lnr);
}

int godmagicscore(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    int s = 0;
    for (int p = 0; p < 8; p++) {
        // Read as a signed byte, so 255 is -1 and scores nothing. Levels 9, 4 and 0 give 6 + 3 + 0
        // = 9.
        const int lv = static_cast<int8_t>(kingdom[nation].pathbyte[p]);
        // A design keeps 0 for a path the god lacks, so only the levels
        // paid for count: otherwise every god would score the same.
        if (lv >= 8) s += 6;
        else if (lv >= 1) s += 3;
    }
    return s;
}

int aicanuse(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    if (unit[u].master >= 0) return 0;
    if (com[cnr].hostorder == ho_buildfort) return 0;
    if (isimmobile(u)) return 0;
    // Without this flag bit he is usable at once. With it he also needs an army worth at least
    // 100, a nation lacking the attribute tested below, and one of the research levels at the end.
    if (!(unit[u].flags2 & (uint64_t{1} << 10))) return 1;
    const int n = unit[u].owner;
    if (comstr(cnr) < 100) return 0;
    if (n >= 0 && n < MAXNATIONS && nationdefattr(n, NK(269)) > 0) return 0;
    if (n < 0 || n >= MAXNATIONS) return 0;
    const int16_t *r = spellstuff[n].reslevel;
    // Alteration 3, Evocation 3, Enchantment 3, Thaumaturgy 3, Construction 7
    // or Conjuration 5.
    return r[1] >= 3 || r[2] >= 3 || r[4] >= 3 || r[5] >= 3 || r[3] >= 7 || r[0] >= 5;
}

int isdedicated(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    return (unit[u].flags & ded_all) != 0;
}

int sneakclass(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0) return 0;
    const int m = unit[u].mnr;
    if (m < 0 || m >= monstercap || !(monster[m].flags & mf_stealthy)) return 0;
    if (stealthstr(cnr, nullptr) < 15) return 0;
    // One of these effects raises the class by one. A stealthy commander without magic paths gets
    // 1, or 2 with an effect; one with paths gets 0, or 1 with an effect.
    const bool ability = getitemfx(cnr, K(213), 0) > 0 || getitemfx(cnr, K(214), 0) > 0 ||
                         getitemfx(cnr, K(184), 0) > 0 || getitemfx(cnr, K(124), 0) > 0 ||
                         getitemfx(cnr, K(695), 0) > 0;
    if (!haspaths(cnr)) return ability ? 2 : 1;
    return ability ? 1 : 0;
}

int formable(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return 0;
    // Class 2 sneakers are kept out of army forming; class 1 may still be used.
    return !isdedicated(cnr) && aicanuse(cnr) && sneakclass(cnr) < 2;
}

int poisonok(int a, int b)
{
    if (a < 0 || b < 0) return 0;
    const bool pa = comsquadvalue(a, K(106), 1, 1) > 0;
    const bool pb = comsquadvalue(b, K(106), 1, 1) > 0;
    if (!pa && !pb) return 1;
    if (pa && pb) return 1;
    // Only b's army has the effect, so even the lowest value in a's army must be above 0. The next
    // line is the mirror case.
    if (pb) return armyminattr(a, K(200), 1) > 0;
    return armyminattr(b, K(200), 1) > 0;
}

int canpreach(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int p = unit[u].lnr;
    if (p <= 0 || p >= MAXLAND) return 0;
    // The order rules' test of a pointless order.
    char why[300];
    if (uselessorder(cnr, ho_preach, why, sizeof why)) return 0;
    // On land of another owner he needs some stealth.
    return land[p].owner == unit[u].owner || getstealth(u) > 0;
}

void aigivegems(int cnr, int factor)
{
    if (cnr < 0 || cnr >= MAXCOMS) return;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return;
    const int p = unit[u].lnr;
    if (p <= 0 || p >= MAXLAND || land[p].lab == 0) return;
    const int n = unit[u].owner;
    if (n < 0 || n >= MAXNATIONS) return;
    for (int i = 0; i <= 8; i++) {
        int e = gm(cnr, i);
        if (e <= 0) continue;
        const int s = kingdom[n].gems[i];
        // A fuller treasury raises the target: levels count double from 50 gems and fourfold from
        // 120.
        if (s > 119) e *= 4;
        else if (s > 49) e *= 2;
        // Rounds down, so a researcher of level 1 has a target of 0 while the treasury holds under
        // 50, and gives back what he carries.
        if (unit[u].flags & ded_researcher) e /= 2;
        // With level 3, factor 2 and 60 in the treasury, the target is 2 * 6 = 12; carrying 5 he
        // gets 7, carrying 15 he gets -3, which returns 3. The cap of 20 limits only what is
        // handed out.
        const int amount = std::min(20, factor * e - com[cnr].gems[i]);
        // All or nothing: when the treasury can't cover the whole amount, nothing moves. A
        // negative amount passes for any stock of 0 or more.
        if (s >= amount) {
            kingdom[n].gems[i] -= amount;
            com[cnr].gems[i] = static_cast<uint8_t>(com[cnr].gems[i] + amount);
        }
    }
}
