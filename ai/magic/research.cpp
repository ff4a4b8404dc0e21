// What a computer nation researches and which of its mages research: the
// research queue's next schools (or top-level spells), and the research
// orders of mages standing in the nation's laboratories.
#include <algorithm>

#include "ai/magic/favourites.h"
#include "ai/phases.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "magic/spells/research.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/magesearch.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/nationcount.h"
#include "world/nations/rescost.h"
#include "world/nations/resqueue.h"
#include "world/provinces/land.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int32_t gf_toplevelresearch = 0x1000;  // top-level spells one at a time
constexpr int school_blood = 6;
constexpr int TOPLEVEL = 9;
constexpr int SCHOOLTRIES = 250;
constexpr int GOALTRIES = 10;     // tries that follow the template's goals
constexpr int PLAINTRIES = 26;    // tries among the six plain schools
constexpr int MAGETRIES = 100;    // tries that need a mage for the spell
constexpr int FIRSTSPELL = 100;   // queue entries above this are spells

bool toplevel() { return (gameinfo.gameflags & gf_toplevelresearch) != 0; }

bool isschool(int e) { return e >= 0 && e < NSCHOOLS; }

// The school the next research goal of the nation's template leads to; -1
// when it has no goal left or the goal lies outside the plain schools.
int goalschool(int nation)
{
    const int row = aiget(nation, ai_template);
    if (row < 0) return -1;
    const int g = nextresgoal(nation, row);
    if (g <= 0) return -1;
    if (g >= favitembase) return school_construction;
    const int sc = spell[g].school;
    return sc >= 0 && sc <= 6 ? sc : -1;
}

// The level of the nation's best mage in each path, looked up once a phase
// (nothing in the phase changes it); -1 not yet looked up.
struct magelevels {
    int level[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// 1 when some mage of the nation reaches the first path level of the spell.
bool magefor(int nation, int snr, magelevels &best)
{
    const int path = spell[snr].path[0];
    if (path < 0 || path > 9) return false;
    if (best.level[path] < 0) {
        const int c = bestmage(nation, -1, path);
        best.level[path] = c >= 0 ? gm(c, path) : 0;
    }
    return best.level[path] > 0 && best.level[path] >= spell[snr].pathlevel[0];
}

}  // namespace

void ai_researchschool(int nation)
{
    const int pts = nationresearchpts(nation);
    if (pts < 1) return;
    spellstuffrec &s = spellstuff[nation];
    int16_t *q = s.resqueue;
    // The queue ends at its first -1: what lies behind it is not queued.
    const auto set = [q](int i) {
        for (int k = 0; k <= i; k++)
            if (q[k] < 0) return false;
        return true;
    };

    if (set(2) || (q[0] > FIRSTSPELL && q[0] == q[1])) q[0] = -1;
    if (toplevel() && isschool(q[0]) && s.reslevel[q[0]] >= 8) {
        q[0] = -1;
    } else if (set(1)) {
        return;
    }
    if (isschool(q[0]) && s.reslevel[q[0]] >= TOPLEVEL) q[0] = -1;

    const bool blood = nationdefattr(nation, NK(208)) > 0;
    int cur = q[0];
    magelevels best;
    for (int t = 0; t < SCHOOLTRIES; t++) {
        int sc = t < GOALTRIES ? goalschool(nation) : -1;
        if (sc < 0) {
            if (blood && s.reslevel[school_blood] == 0 && rndn(100) < 50) sc = school_blood;
            else if (t < PLAINTRIES && !blood) sc = rndn(6);
            else sc = rndn(7);
        }
        const int L = s.reslevel[sc];
        const int P = s.respoints[sc];
        const int C = researchcost(L + 1);
        const int d = rndn(6);
        if (L >= 8 && sc == cur) continue;
        bool ok = L < TOPLEVEL && (pts + P >= C || d <= L + (P > 0 ? 1 : 0));
        if (ok && toplevel() && L == 8) ok = rndn(100) >= 50;
        if (!ok) continue;

        int snr = 0;
        if (toplevel() && (L == 8 || (L == 7 && sc == cur))) {
            snr = randomlevel9spell(nation, sc, 1);
            if (snr < 1) continue;
            if (t < MAGETRIES && !magefor(nation, snr, best)) continue;
            if (snr == q[0]) continue;
        }
        const int entry = snr > 0 ? snr : sc;
        if (!set(0)) cur = sc;
        addresearch(nation, entry);
        dbg2("research school p%d sc%d s%d (t %d, minl %d)\n", nation, sc, snr, t, d);
        if (set(1)) return;
    }
}

void ai_research(int nation)
{
    provattrcache(1);
    const spellstuffrec &s = spellstuff[nation];
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        const int rp = comresearch(c, 0);
        if (rp <= 0) continue;
        const bool marked = (unit[u].flags & (ded_researcher | ded_ritualist)) != 0;
        const int p = unit[u].lnr;
        if (p < 1 || p >= MAXLAND || land[p].lab == 0 || land[p].fortowner != nation) continue;
        if (rndn(100) >= (marked ? 100 : 93)) continue;
        int score = 3 * rp - 3 * s.reslevel[rndn(6)];
        if (score < 7) score = 6;
        if (marked) score += 50;
        if (score <= aiscore[c]) continue;
        // Some school must still be open to research.
        int sc = rndn(6);
        for (int k = 0; k < 25 && s.reslevel[sc] >= TOPLEVEL; k++) sc = rndn(6);
        if (s.reslevel[sc] >= TOPLEVEL) continue;
        if (aigive(c, score, ho_research)) dbg2("%s researching (good %d)\n", com[c].name, score);
    }
    provattrcache(0);
}
