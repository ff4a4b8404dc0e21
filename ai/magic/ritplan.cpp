// A computer nation's ritualists: the one it dedicates to rituals, the
// expensive ritual it plans and saves gems for, and its monster makers and
// temple trainers.
#include <algorithm>

#include "ai/magic/ritual.h"
#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "host/rituals/divisor.h"
#include "magic/spells/ritualrules.h"
#include "magic/summon.h"
#include "newgame/pretender/randgod.h"  // summonstr: a unit of the type measured on a preview unit
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

constexpr uint64_t mark_prophet = uint64_t{1} << 25;
// This mark and mark_prophet are tested in different words, flags2 and flags; swapping them would
// test unrelated bits.
constexpr uint64_t mark_god = uint64_t{1} << 10;  // in the second flag word
constexpr ukey uk_templetrainer = K(564);
constexpr int makemonsterkey = 164;  // makemonsters1..3 follow

// The commander's unit when he is alive and the nation's, else -1.
int liveunit(int c, int nation)
{
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) return -1;
    return u;
}

const char *cname(int c) { return c >= 0 && c < MAXCOMS ? com[c].name : "none"; }

// The value of summoning one creature of the type or summon code.
int makestr(int value)
{
    // A value of 0 or less is a summon code and must first be turned into a monster type; if that
    // gives none, it is worth 0.
    if (value <= 0) value = getsummonmnr(1, -1, -1, value, nullptr);
    return value > 0 ? summonstr(value) : 0;
}

}  // namespace

int isgodorprophet(int c)
{
    if (c < 0 || c >= MAXCOMS) return 0;
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    return (unit[u].flags2 & mark_god) || (unit[u].flags & mark_prophet) ? 1 : 0;
}

// Picks the best laboratory mage and marks his unit. The mark makes airit multiply his ritual
// scores by five and ai_research treat him as a dedicated researcher.
void ai_dedritualist(int nation)
{
    if (turn < 30) return;
    // One dedication at a time: nothing is done while the nation's units already show the mark.
    if (getkinben(nation) & ded_ritualist) return;
    int best = 0, who = -1;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = liveunit(c, nation);
        if (u < 0) continue;
        const int p = unit[u].lnr;
        if (p <= 0 || p >= MAXLAND) continue;
        const landrec &l = land[p];
        if (l.owner != nation || l.fortowner != nation || l.lab == 0) continue;
        const unitrec &r = unit[u];
        if (r.flags & (mark_prophet | ded_searcher | ded_templer)) continue;
        // A fighting god is worth more on the field than at the lab.
        if ((r.flags2 & mark_god) && !isimmobile(u) && monster[r.mnr].hp >= 30) continue;
        const int level = gm(c, 53);
        // Level counts most and hit points break near ties in favour of the frail: level 3 with 40
        // hit points gives 260, or 130 without a fort. Level 0 gives 0, which can't beat the
        // starting best.
        int s = 100 * level;
        if (level > 0) s -= getmaxhp(u);
        if (l.fortnr == 0) s /= 2;
        if (s > best) {
            best = s;
            who = c;
        }
    }
    if (who < 0) return;
    dbg2("ai-dedicateritualist: %s, score %d\n", com[who].name, best);
    unitrec &r = unit[com[who].unr];
    // The researcher mark is taken away, so the two roles don't stand together.
    r.flags &= ~ded_researcher;
    r.flags |= ded_ritualist;
}

// Keeps a sound old plan, or else looks for a ritual too dear to cast now and stores spell and
// caster for airit to act on. Spell 0 with caster -1 means no plan.
void airit_plan(int nation)
{
    kingdomrec &k = kingdom[nation];
    const int r0 = nthritualist(nation, 0);
    dbg2("airit_plan: %s & %s\n", cname(r0), cname(nthritualist(nation, 1)));
    // Without a ritualist the plan is dropped at once, since nobody is left to carry it out.
    if (r0 < 0) {
        aiset(nation, ai_planspell, 0);
        aiset(nation, ai_plancaster, -1);
        return;
    }
    const int old = aiget(nation, ai_planspell);
    if (old > 0) {
        const int c = aiget(nation, ai_plancaster);
        // The range tests stand first because the later ones index com and unit with these stored
        // numbers.
        bool good = old < MAXSPELLS && c >= 0 && c < MAXCOMS && liveunit(c, nation) >= 0 &&
                    unit[com[c].unr].lnr > 0;
        if (good) {
            const int can = ccls(c, old, nullptr);
            // Lack of gems doesn't spoil a plan, since saving up for them is its purpose; any
            // other obstacle does.
            good = can > 0 || can == ccls_nogems;
        }
        if (good) {
            dbg2("airit_plan: oldplan: %s\n", spell[old].name);
            return;
        }
        dbg2("airit_plan: old %s removed due to bad caster (%s)\n",
             old < MAXSPELLS ? spell[old].name : "?", cname(c));
        aiset(nation, ai_planspell, 0);
        aiset(nation, ai_plancaster, -1);
    }
    // While scores are being divided no new plan is made, but a sound old one has already been
    // kept above.
    if (ritualdivisor() > 1) return;
    if (rndn(100) < 50) {
        dbg2("airit_plan: skip\n");
        return;
    }
    int rit[100], nrit = 0;
    for (int i = 0; i < 100; i++) {
        const int c = nthritualist(nation, i);
        if (c < 0) break;
        rit[nrit++] = c;
    }
    int best = 0, bspell = -1, bcaster = -1;
    const int16_t *book = spellbook[nation];
    for (int i = 0; i < SPELLBOOKLEN && book[i] >= 0; i++) {
        const int s = book[i];
        if (s <= 0 || s >= MAXSPELLS) continue;
        // Each spell has 40 chances in 100 to be looked at, so plans vary between calls.
        if (rndn(100) >= 40) continue;
        for (int j = 0; j < nrit; j++) {
            const int c = rit[j];
            const int p = unit[com[c].unr].lnr;
            if (p <= 0 || p >= MAXLAND || land[p].lab == 0) continue;
            const int can = ccls(c, s, nullptr);
            if (can <= 0 && can != ccls_nogems) continue;
            int g = 0, t1 = 0, t2 = 0;
            const int v = evallabspell(c, s, &g, &t1, &t2, best);
            if (v > best) {
                best = v;
                bspell = s;
                bcaster = c;
                dbg2("airit_plan: %s by %s, score %d\n", spell[s].name, com[c].name, v);
            }
            // Only the first ritualist able to cast the spell is scored; later ones get a turn
            // only when those before them fail the tests above.
            break;
        }
    }
    if (bspell < 0) {
        dbg2("airit_plan: no good rit found\n");
        return;
    }
    const spellrec &s = spell[bspell];
    const int path = s.path[0];
    // Fatigue 2500 costs 25 gems and is planned only while the treasury holds 25 or fewer.
    // Anything under fatigue 1000 is never planned. No plan is stored for a cheap winner, and the
    // next best ritual isn't tried.
    if (path >= 0 && (s.fatigue / 100 < k.gems[path] || s.fatigue < 1000)) {
        dbg2("airit_plan: %s is cheap, no plan necessary (%d)\n", s.name, s.fatigue / 100);
        return;
    }
    dbg2("airit_plan: --- newplan %s by %s, score %d\n", s.name, com[bcaster].name, best);
    aiset(nation, ai_planspell, bspell);
    aiset(nation, ai_plancaster, bcaster);
}

void ai_makemonster(int nation)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = liveunit(c, nation);
        if (u < 0) continue;
        const int p = unit[u].lnr;
        if (p <= 0 || p >= MAXLAND) continue;
        // One commander in ten is left out at random.
        if (rndn(100) >= 90) continue;
        const int tt = static_cast<int>(getitemfx(c, uk_templetrainer, 1));
        int code = ho_summonallies, v = 0;
        if (tt > 0) {
            // One trainer a temple: a second would only share the work.
            bool busy = false;
            // Looks at every living commander of the nation in the same province, this one
            // included, so a trainer who already has the order is skipped too.
            for (int o = 0; o <= highestcom && o < MAXCOMS && !busy; o++) {
                const int ou = liveunit(o, nation);
                busy = ou >= 0 && unit[ou].lnr == p && com[o].hostorder == ho_trainmonster;
            }
            if (busy) continue;
            code = ho_trainmonster;
            v = makestr(tt) + rndn(20);
        } else {
            for (int m = 1; m <= 3; m++) {
                // The key's position multiplies the creature's worth: one worth 30 under the
                // second key adds 60 plus a draw of 0 to 19. Values from all three keys add up
                // behind a single order.
                const int a = static_cast<int>(getitemfx(c, K(makemonsterkey + m - 1), 1));
                if (a != 0) v += makestr(a) * m + rndn(20);
            }
        }
        // A commander without such items gets here with a score of 0.
        if (aigive(c, v, code)) dbg2("%s makemonster/templetrain (good %d, tt %d)\n", com[c].name, v, tt);
    }
}
