/*
 * Answers the side questions behind the choice of a spell: whom an effect is meant for, whether a
 * caster masters a spell, whether casting it would be wasted, and how many gems to put in. Most
 * functions stand alone and work from the global unit, commander and spell tables; esc builds on
 * bsmc, and stupidspell on hostileeffect. Results hold only for the moment, as they follow current
 * hit points, positions and fatigue. randomteleport is different in kind, since it moves a unit.
 */
#include "battle/magic/spellscore.h"
#include "battle/magic/spellchoice.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "world/battle/battlefield.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "battle/magic/castspell.h"
#include "battle/magic/communion.h"
#include "world/tables/spell.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/armies/armyval.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "runtime/rng.h"

namespace {
constexpr uint64_t B(int n) { return 1ull << n; }

int unitcnr(int unr)
{
    return unr >= 0 ? u2c(unr) : -1;
}

int nationof(int cnr)
{
    return cnr >= 0 && com[cnr].unr >= 0 ? unit[com[cnr].unr].owner : -1;
}

bool spellhaspaths(int c)
{
    return c >= 0 && haspaths(c);
}
}  // namespace

// Gives 1 for effects aimed at enemies, -1 for those meant for the caster's own side and 0 for the
// rest. The number is matched as it stands, with no thousands stripped.
int hostileeffect(int e)
{
    switch (e) {
    case 2: case 3: case 4: case 7: case 11: case 24: case 25: case 28: case 29: case 36: case 66: case 67:
    case 72: case 73: case 74: case 96: case 97: case 99: case 103: case 105: case 107: case 124: case 128:
    case 129: case 134: case 142:
        return 1;
    case 8: case 10: case 13: case 23:
        return -1;
    default:
        return e >= 144 && e <= 150 ? 1 : 0;
    }
}

// Returns 1 when the caster masters the spell and otherwise a negative code, never 0, so callers
// must compare with 1 and not test for truth.
int bsmc(int c, int s)
{
    fatalif(c < 0 || c >= MAXCOMS, "bsmc: bad cnr");
    const int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "bsmc: bad unr");
    const spellrec &r = spell[s];
    if (r.effect >= 10000) return -4;
    if (!(r.sflags & B(23)) && battlefield.underwater) return -5;
    if ((r.sflags & B(25)) && !battlefield.underwater) return -6;
    if (spellattr(s, ukey(779)) > 0 && isfixedmorale(u)) return -7;
    const int64_t need = spellattr(s, ukey(718)), bar = spellattr(s, ukey(719));
    if (need > 0 && unitattr(u, ukey(need), 1) < 1) return -10;
    if (bar > 0 && unitattr(u, ukey(bar), 1) >= 1) return -10;
    if (r.path[1] >= 0) {
        int l2 = choicegm(c, r.path[1]);
        // Communion may make up a shortfall in the second path, but the first path, tested last,
        // must be met by the caster's own level.
        if (l2 > 0 && l2 < r.pathlevel[1]) l2 += choicecommbonus(c, r.path[1]);
        if (l2 < r.pathlevel[1]) return -2;
        const int64_t bad = spellattr(s, ukey(735));
        if (bad > 0 && l2 >= bad) return -8;
    }
    if (r.path[0] < 0) return -1;
    return choicegm(c, r.path[0]) >= r.pathlevel[0] ? 1 : -1;
}

int esc(int c)
{
    fatalif(c < 0 || c >= MAXCOMS, "esc: bad cnr");
    fatalif(com[c].unr < 0 || com[c].unr >= MAXUNITS, "esc: bad unr");
    const int n = nationof(c);
    fatalif(n >= MAXNATIONS, "esc: bad o");
    // A commander without a nation has no book to count.
    if (n < 0) return 0;
    int k = 0;
    for (int i = 0; i < SPELLBOOKLEN && spellbook[n][i] >= 0; i++) {
        const int s = spellbook[n][i];
        if (s > 0 && s < MAXSPELLS && bsmc(c, s) == 1) k++;
    }
    // A high value of this attribute opens spells beyond the book, so the count is raised to at
    // least 25.
    if (k < 26 && comattr(c, ukey(388), 1) > 4) k = 25;
    return k;
}

int stupidspell(int c, int s)
{
    if (c < 0 || s <= 0) return 1;
    const int nation = nationof(c);
    const spellrec &r = spell[s];
    bool judge = false;
    // Only hostile spells over the whole field that lack flag 18 are judged, together with a few
    // enchantments below; anything else is never called stupid.
    if (hostileeffect(r.effect) > 0 && r.aoe >= 601 && r.aoe <= 999 && !(r.sflags & B(18))) judge = true;
    if (r.effect == 81) {
        const int64_t v = r.damage;
        judge = v == 3 || v == 11 || v == 25 || v == 34 || v == 103;
    }
    if (!judge) return 0;
    int own = 0, en = 0, mages = 0;
    for (int u = 0; u <= highestunit; u++) {
        // Units without a place on the field do not count for either side.
        if (unit[u].hp <= 0 || unit[u].lnr != batland || unit[u].batx < 0) continue;
        if (unit[u].owner == nation) own++;
        else {
            en++;
            const int uc = unitcnr(u);
            if (uc >= 0 && spellhaspaths(uc)) mages++;
        }
    }
    // With 600 own units, 29 enemies are too few by the first test and 49 by the second, but 50
    // are enough. Three enemy commanders with paths always justify the spell.
    if ((en * 20 < own && mages <= 2) || (en * 10 < own && en <= 49 && mages <= 2)) {
        dbg("  casting %s would be stupid (fr %d, en %d, ens %d)\n", r.name, own, en, mages);
        return 1;
    }
    return 0;
}

int spellpointcheck(int nation, int s)
{
    if (s <= 0) return 1;
    const int e = spell[s].effect;
    if (nation < 0 || (e != 10 && e != 11 && e != 23)) return 0;
    for (int c = 0; c <= highestcom; c++) {
        const int u = com[c].unr;
        if (u < 0 || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        // A positive actionstate within the table is taken as the number of the spell being cast.
        // The check finds a living commander of the nation already busy with the same effect and
        // damage at area 666.
        const int p = unit[u].actionstate;
        if (p > 0 && p < MAXSPELLS && spell[p].effect == e && spell[p].aoe == 666 && spell[p].damage == spell[s].damage) {
            dbg("spellpoint check %d %s\n", e, spell[s].name);
            return 1;
        }
    }
    return 0;
}

int toofewtargets(int unr, int s)
{
    const int c = unitcnr(unr);
    if (c < 0) return 0;
    const int cost = spell[s].fatigue;
    // At fatigue 200 a unit with the flag needs 4 + dn(8) and another 1 + dn(3); enemy commanders
    // count double towards it.
    const int need = (unit[unr].flags2 & B(31)) ? cost / 50 + dn(8) : cost / 200 + dn(3);
    int n = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != batland || unit[u].owner == unit[unr].owner) continue;
        n += unitcnr(u) >= 0 ? 2 : 1;
    }
    return n < need;
}

int countsamenear(int u, int state, int rad)
{
    if (u < 0 || u >= MAXUNITS) return 0;
    int n = 0;
    const int x0 = unit[u].batx, y0 = unit[u].baty;
    for (int v = 0; v <= highestunit; v++) {
        if (v == u || unit[v].hp <= 0 || unit[v].owner != unit[u].owner || unit[v].actionstate != state) continue;
        // The area is a square, not a circle: radius 1 covers the unit's own square and the eight
        // around it.
        if (std::abs(unit[v].batx - x0) <= rad && std::abs(unit[v].baty - y0) <= rad) n++;
    }
    return n;
}

int countpathcoms(int nation, int lnr, int path)
{
    int n = 0;
    for (int c = 0; c <= highestcom; c++) {
        const int u = com[c].unr;
        if (u < 0 || unit[u].hp <= 0 || unit[u].owner != nation || unit[u].lnr != lnr) continue;
        if (gm(c, path) > 0) n++;
    }
    return n;
}

int spellcostperlevel(int c, int s)
{
    const spellrec &r = spell[s];
    if (c < 0 || r.path[0] < 0 || r.pathlevel[0] <= 0) return 0;
    // Each level above the requirement divides the cost further: 100 fatigue with three levels to
    // spare comes to 25.
    const int surplus = std::max(0, gm(c, r.path[0]) - r.pathlevel[0]);
    return r.fatigue / (1 + surplus);
}

int spellgems(int c, int s, int G, int b, int e, int conservative, int *lacks)
{
    const spellrec &r = spell[s];
    const int p1 = r.path[0];
    const int L1 = p1 >= 0 ? gm(c, p1) : 0;
    const int L2 = r.path[1] >= 0 ? gm(c, r.path[1]) : 0;
    const int Bn = p1 >= 0 ? commbonus(c, p1) : 0;
    const int V = L1 + Bn + b;
    // Starts from the gems the spell costs, plus one to lift a caster who is short of the level.
    int W = r.fatigue / 100 + (V < r.pathlevel[0] ? 1 : 0);
    // Judged on this least number of gems, before any are added to save fatigue.
    if (lacks)
        *lacks = W > V || (r.path[1] >= 0 && r.pathlevel[1] > 0 && (L2 < 1 || L2 + Bn + e < r.pathlevel[1]));
    // The divider of the fatigue, one more than the spare levels and never below 1. Every gem
    // added below raises it by one.
    int n = std::max(1, b + L1 - r.pathlevel[0] + 1);
    int A = r.fatigue;
    if (comattr(c, ukey(616), 1) >= 1) A /= 2;
    if (!conservative) {
        // A step that would leave fewer than two spare gems is taken back.
        while ((A / n > 24 && n < 2) || (A / n > 39 && n < 3)) {
            n++;
            W++;
            // With G at 3 and one gem already counted, a second would leave only one, so the step
            // is undone and the loop ends.
            if (W - 1 >= G - 2) {
                n--;
                W--;
                break;
            }
        }
    }
    const int u = com[c].unr;
    const int Fz = u >= 0 ? getenc(u, 1) : 0, T = u >= 0 ? unit[u].fatigue : 0;
    if (conservative) {
        // With encumbrance 10, fatigue 60 and a cost of 60, the total falls from 130 to 100 and
        // then 90, so two gems are added. Costs already below 30 a cast are not worth another.
        while (Fz + T + A / n > 99 && n < 10 && A / n > 29) {
            n++;
            W++;
        }
    } else {
        while (Fz + T + A / n > 85 && n < 10 && A / n > 19) {
            n++;
            W++;
        }
    }
    // The gems spent never exceed the caster's level with its bonuses.
    return std::min(W, V);
}

void randomteleport(int unr)
{
    if (unr < 0 || unit[unr].hp <= 0) return;
    if (unitattr(unr, ukey(376), 1) > 0 || lacksvoidsanity(unr)) return;  // unteleportable, or lost in the void
    // A unit that has a master is not moved by itself.
    if (unit[unr].master >= 0) return;
    // The unit leaves its old square before it is set down, so that it does not stand in two
    // places.
    unsquare(unr);
    // Column first, then row: the order of the draws is part of a replay.
    const int x = rndn(std::max(1, battlefield.width - 2)) + 1;
    // The outermost rows are avoided: a height of 20 gives rows 1 to 18. The lower bound keeps the
    // range of the draw positive on a very small field.
    const int y = rndn(std::max(1, battlefield.height - 2)) + 1;
    deploy_nf(unr, x, y);
}
