/*
 * Tells whether a commander can cast a battle spell, whether casting would be wasted, what the
 * spell is worth on one unit and how many gems to put into it. bsmc gives the verdict that esc
 * counts over a nation's spell book, and spellunitmountscore adds up spellunitscore over a rider
 * and its mounts. Scores above 0 mean the effect suits the caster's side. Only armyresists keeps
 * state between calls, so resetspellaicache has to run before the same masks are judged afresh.
 * randomteleport stands apart and moves a unit on the battlefield.
 */
#include "magic/spells/spellscore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "battle/engine/battlefield.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "magic/battle/castspell.h"
#include "magic/communion.h"
#include "magic/spell.h"
#include "runtime/log.h"
#include "startup/exit.h"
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
unsigned long long resistmask[2] = {0, 0};
// -1 means nothing is cached; real answers run from 0 to 2.
int resistanswer = -1;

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

void resetspellaicache()
{
    resistmask[0] = resistmask[1] = 0;
    resistanswer = -1;
}

// Callers here test only for above 0, so -1 and 0 work alike for them: effect 25 gives 1, effect
// 10 gives -1 and effect 20 gives 0.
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

// Returns 1 when castable, else the code of the first check that fails, so the order of the checks
// decides which refusal is seen. c has to be a valid commander, as com is indexed before any test.
int bsmc(int c, int s)
{
    const spellrec &r = spell[s];
    if (r.effect >= 10000) return -4;
    const int u = com[c].unr;
    if (!(r.sflags & B(23)) && battlefield.underwater) return -5;
    if ((r.sflags & B(25)) && !battlefield.underwater) return -6;
    if (spellattr(s, ukey(779)) > 0 && isfixedmorale(u)) return -7;
    // The value of each spell attribute is itself the number of a unit attribute: 300 under 718
    // means the caster needs attribute 300 at 1 or more, and under 719 the same number bars him.
    const int64_t need = spellattr(s, ukey(718)), bar = spellattr(s, ukey(719));
    if (need > 0 && unitattr(u, ukey(need), 1) < 1) return -10;
    if (bar > 0 && unitattr(u, ukey(bar), 1) >= 1) return -10;
    if (r.path[1] >= 0) {
        int l2 = gm(c, r.path[1]);
        // The bonus only lifts a caster who already has the path: level 1 with bonus 2 meets a
        // need of 3, while level 0 stays 0 and is refused.
        if (l2 > 0 && l2 < r.pathlevel[1]) l2 += commbonus(c, r.path[1]);
        if (l2 < r.pathlevel[1]) return -2;
        const int64_t bad = spellattr(s, ukey(735));
        if (bad > 0 && l2 >= bad) return -8;
    }
    if (r.path[0] < 0) return -1;
    return gm(c, r.path[0]) >= r.pathlevel[0] ? 1 : -1;
}

int esc(int c)
{
    const int n = nationof(c);
    if (n < 0 || n >= MAXNATIONS) return 0;
    int k = 0;
    for (int i = 0; i < SPELLBOOKLEN && spellbook[n][i] >= 0; i++) {
        const int s = spellbook[n][i];
        if (s > 0 && s < MAXSPELLS && bsmc(c, s) == 1) k++;
    }
    // A high attribute lifts a short count to 25: 3 becomes 25, while 26 and above stay as
    // counted.
    if (k < 26 && comattr(c, ukey(388), 1) > 4) k = 25;
    return k;
}

int stupidspell(int c, int s)
{
    if (c < 0 || s <= 0) return 1;
    const int nation = nationof(c);
    const spellrec &r = spell[s];
    bool judge = false;
    // Spells with bit 18 are left out because spellunitscore gives them no score on the caster's
    // own side.
    if (hostileeffect(r.effect) > 0 && r.aoe >= 601 && r.aoe <= 999 && !(r.sflags & B(18))) judge = true;
    if (r.effect == 81) {
        const int64_t v = r.damage;
        judge = v == 3 || v == 11 || v == 25 || v == 34 || v == 103;
    }
    if (!judge) return 0;
    int own = 0, en = 0, mages = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != batland || unit[u].batx < 0) continue;
        if (unit[u].owner == nation) own++;
        else {
            en++;
            const int uc = unitcnr(u);
            if (uc >= 0 && spellhaspaths(uc)) mages++;
        }
    }
    // With 201 own units, 20 enemies of whom 2 are mages is stupid (200 < 201), but 3 mages make
    // it acceptable. From 50 enemies on only the twenty to one test can hold, so it takes more
    // than 1000 own units.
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
        const int p = unit[u].actionstate;
        // An actionstate in the range of spell numbers is read as the spell being cast, so this
        // finds a living commander of the nation already busy with the same effect and damage at
        // area 666.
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
    // Flag bit 31 sets a higher bar: for a fatigue of 400 the fixed part is 8 instead of 2. Enemy
    // commanders count as two targets each below.
    const int need = (unit[unr].flags2 & B(31)) ? cost / 50 + dn(8) : cost / 200 + dn(3);
    int n = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != batland || unit[u].owner == unit[unr].owner) continue;
        n += unitcnr(u) >= 0 ? 2 : 1;
    }
    return n < need;
}

int armyresists(int c, unsigned long long a, unsigned long long b)
{
    if (resistanswer >= 0 && resistmask[0] == a && resistmask[1] == b) return resistanswer;
    const int nation = nationof(c);
    int yes = 0, no = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != batland || unit[u].owner != nation) continue;
        const uint64_t mf = monster[unit[u].mnr].flags;
        if ((mf & a) || (unit[u].flags & b)) yes++;
        else no++;
    }
    resistmask[0] = a;
    resistmask[1] = b;
    // An army with nobody left unprotected gives 2, and so does one with no living units.
    // Otherwise more than three in four must resist: 10 against 3 gives 1, 9 against 3 gives 0.
    resistanswer = no == 0 ? 2 : (yes > 3 * no ? 1 : 0);
    return resistanswer;
}

// M carries the side through the whole sum: 1 for a unit of the caster's nation, -1 for others.
// Harmful effects multiply by -M, so hurting an enemy scores above 0 and hurting a friend below
// it.
int spellunitscore(int c, int s, int t, int mode)
{
    fatalif(t >= MAXUNITS, "spellunitscore: bad vic");
    fatalif(c < 0 || com[c].unr >= MAXUNITS, "spellunitscore: bad unr");
    if (t < 0 || unit[t].hp <= 0) return 0;
    const int cu = com[c].unr;
    const spellrec &r = spell[s];
    const unitrec &v = unit[t];
    const bool object = v.owner == OBJECTNATION;
    // Only spells aimed at terrain objects score objects, and only them.
    const bool atobjects = false;  // no spell row marks a spell aimed at terrain objects yet
    if (object != atobjects) return 0;
    const int nation = unit[cu].owner;
    const int M = v.owner == nation ? 1 : -1;
    int Z = 1, A = 1;
    if (mode <= 1) {
        const bool t29 = batland >= 0 && (landmap[batland].terrain & B(29));
        // Weighs effects 10 and 23 through N: mode 0 gives 4 and mode 1 gives 2, halved on terrain
        // bit 29; modes above 1 keep 1.
        Z = std::max(1, t29 ? 2 - mode : 4 - 2 * mode);
        A = t == cu ? 2 : 1;
    }
    const int N = M * Z, O = N * A;
    const int H = v.hp;
    const monrec &tm = monster[v.mnr];

    int64_t u = r.damage;
    if (u > 1073741823) u = 10000;
    // From 1000 up the damage packs a base and an amount per path level: 3005 at level 4 gives 5 +
    // 4 * 3 = 17. The cap of 10000 above thus becomes 10 per level.
    if (u >= 1000) u = u % 1000 + (r.path[0] >= 0 ? gm(c, r.path[0]) : 0) * (u / 1000);
    if (r.sflags & B(0)) u += getstr(cu);
    const bool undead = isundead(t), demon = (tm.flags & mf_demon) != 0;
    int F = 1;
    if (r.effect == 25 && (undead || demon)) F = 3;
    if (r.effect == 24 && (undead || demon)) F = 2;
    if (r.effect == 107 && demon) F = 2;
    if (r.effect == 124 && undead) F = 2;

    // Effects that cannot take hold.
    const uint64_t f = r.sflags;
    if ((f & B(17)) && isfixedmorale(t)) return 0;
    if ((f & B(22)) && M < 0) return 0;
    if ((f & B(18)) && M > 0) return 0;
    if ((f & B(19)) && undead) return 0;
    if ((f & B(29)) && isinanimate(t)) return 0;
    if (r.effect == 4 && tm.mor > 19) return 0;
    if (r.effect == 3 && v.fatigue > 130) u /= 2;
    if (u <= 0 && hostileeffect(r.effect) > 0 && r.effect != 4) return 0;

    const bool dmgroll = r.effect == 2 || r.effect == 24 || r.effect == 25 || r.effect == 36 || r.effect == 73 ||
                         r.effect == 107 || r.effect == 109 || r.effect == 124 || r.effect == 134 || r.effect == 3;
    int64_t J = 999;
    if (dmgroll) {
        int prot = getprot(t, f);
        if (f & B(7)) prot = 0;
        else if (f & B(6)) prot /= 2;
        // Damage 15 against protection 10 gives 6, or 18 when F is 3. A hit that cannot get
        // through still counts F, never 0 or less.
        J = std::max<int64_t>(F, (u - prot + 1) * F);
    }
    // Caps damage beyond what the target type can lose; effects without a damage roll come here
    // with 999 and so take this cap as their value.
    J = std::min<int64_t>(J, tm.hp + 5);
    if (f & (B(12) | B(24))) {
        // Higher resistance shrinks the value in steps: with K 14 and P 1, 14 >= 12 halves it. Bit
        // 24 makes K 18, which reaches 18 and divides by 6. The floor of 1 keeps a faint chance
        // from scoring nothing.
        int K = getmr(t) + ((f & B(24)) ? 4 : 0);
        const int P = int(unitattr(cu, ukey(162), 1));
        if (K >= P + 23) J /= 24;
        else if (K >= P + 20) J /= 12;
        else if (K >= P + 17) J /= 6;
        else if (K >= P + 14) J /= 3;
        else if (K >= P + 11) J /= 2;
        else if (K >= P + 8) J = J * 2 / 3;
        J = std::max<int64_t>(J, 1);
    }
    if ((f & B(20)) || (r.aoe == 0 && !(f & B(14)))) J = J * 2 / 3;

    // Strong targets are worth more: J 6 with strength 10 gives D 6, so effect 2 scores 60 on an
    // enemy and -60 on a friend.
    const int64_t D = std::max<int64_t>(J + tm.str - 10, 1);
    int64_t R = 0;
    switch (r.effect) {
    case 2: case 24: case 25: case 36: case 73: case 96: case 99: case 105: case 107: case 109: case 124:
    case 134: case 142: case 151:
        R = -10 * M * D;
        break;
    case 3: R = getmaxhp(t) * (-M) * D / 10; break;
    case 4: R = (v.order == 3 || v.order == 5) ? 0 : -5 * M * D; break;
    case 7: case 139: R = -80 * M * D; break;
    case 8: R = M * std::min<int64_t>(v.fatigue, D) / 2; break;
    // Pays for missing hit points only, up to the lower of the type's and the unit's maximum: 4
    // left of 10 scores 60 on a friend.
    case 13: R = 10 * M * std::max(0, std::min<int>(tm.hp, getmaxhp(t)) - H); break;
    case 20: R = 1; break;
    case 27: R = -M * std::min<int64_t>(D, 10); break;
    case 28: case 29: R = -20 * M * D; break;
    case 72: R = -7 * M * H; break;
    case 103: R = -10 * M * D + v.fatigue; break;
    case 10: case 23: R = N * H; break;  // a benefit, worth the target's life to its side
    case 11: R = -M * H; break;          // an affliction
    default:
        if (r.effect >= 144 && r.effect <= 150) R = M > 0 ? -20 : 20;
        break;
    }
    (void)O;
    if (R > 3 && M < 0 && (v.affl & B(2))) R /= 2;
    // A unit with a master counts a quarter, rounded up when positive: 60 becomes 15.
    if (v.master >= 0) R = (R + 3) / 4;
    if (armyrouted < 0 && R > 3 && (v.order == 3 || v.order == 5)) R = std::max<int64_t>(R / 4, 3);
    if (armyrouted >= 0 && R > 0 && M < 0) R *= 3;
    return int(std::clamp<int64_t>(R, -100000000, 100000000));
}

int spellunitmountscore(int c, int s, int t, int mode)
{
    fatalif(c < 0 || com[c].unr >= MAXUNITS, "spellunitmountscore: bad unr");
    if (t < 0) return 0;
    // Starts from the rider whichever part was passed, so a mount and its rider give the same
    // total. Scoring both and adding them would count the group twice.
    const int lead = unit[t].master >= 0 ? unit[t].master : t;
    int sum = spellunitscore(c, s, lead, mode);
    if (unit[lead].master == -2)
        for (int m : unit[lead].mount) {
            if (m < 0) break;
            sum += spellunitscore(c, s, m, mode);
        }
    return sum;
}

// n divides the fatigue and each extra step costs one more in W. Fatigue 100, levels just met, G
// 5, V 3 and a rested caster: W goes from 1 to 3, bringing the share from 100 through 50 to 33.
// The result never exceeds V.
int spellgems(int c, int s, int G, int b, int e, int conservative, int *lacks)
{
    const spellrec &r = spell[s];
    const int p1 = r.path[0];
    const int L1 = p1 >= 0 ? gm(c, p1) : 0;
    const int L2 = r.path[1] >= 0 ? gm(c, r.path[1]) : 0;
    const int Bn = p1 >= 0 ? commbonus(c, p1) : 0;
    const int V = L1 + Bn + b;
    int W = r.fatigue / 100 + (V < r.pathlevel[0] ? 1 : 0);
    // Judged on the basic cost, before the loops below add to W.
    if (lacks)
        *lacks = W > V || (r.path[1] >= 0 && r.pathlevel[1] > 0 && (L2 < 1 || L2 + Bn + e < r.pathlevel[1]));
    int n = std::max(1, b + L1 - r.pathlevel[0] + 1);
    int A = r.fatigue;
    if (comattr(c, ukey(616), 1) >= 1) A /= 2;
    if (!conservative) {
        while ((A / n > 24 && n < 2) || (A / n > 39 && n < 3)) {
            // Stops while W is still below G, so this loop spends G - 1 at most.
            if (W >= G - 2 + 1) break;
            n++;
            W++;
        }
    }
    const int u = com[c].unr;
    const int Fz = u >= 0 ? getenc(u, 1) : 0, T = u >= 0 ? unit[u].fatigue : 0;
    if (conservative) {
        // Encumbrance 5, fatigue 70 and A 100 make 175, so n climbs to 4, where a share of 25 is
        // too small to be worth splitting further.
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
    return std::min(W, V);
}

void randomteleport(int unr)
{
    if (unr < 0 || unit[unr].hp <= 0) return;
    if (unitattr(unr, ukey(376), 1) > 0 || lacksvoidsanity(unr)) return;  // unteleportable, or lost in the void
    if (unit[unr].master >= 0) return;
    unsquare(unr);
    // The edge squares are left out: a width of 30 gives columns 1 to 28. The unit was taken off
    // its old square first.
    deploy_nf(unr, rndn(std::max(1, battlefield.width - 2)) + 1, rndn(std::max(1, battlefield.height - 2)) + 1);
}
