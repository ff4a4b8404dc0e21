// Empowerment: where a computer nation's gems of a path pile up, its best
// casters of the path are raised in it and become ritualists.
#include <algorithm>

#include "ai/aiservices.h"
#include "ai/magic/ritual.h"
#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "units/pickers.h"
#include "orders/rho.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/orders/reaches.h"
#include "world/tables/worldrecs.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

// Goes through the commanders in number order and keeps the highest level, so on a tie the lower
// number stays. The excluded number lets ai_empowerment ask again for the second best; -1 excludes
// nobody.
int bestcaster(int nation, int path, int excluded)
{
    int best = -1, bestlevel = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (c == excluded) continue;
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        if (!haspaths(c)) continue;
        const int p = unit[u].lnr;
        if (p <= 0 || p >= MAXLAND || land[p].lab == 0 || land[p].fortowner != nation) continue;
        const int level = gm(c, path);
        // best < 0 lets the first caster in even at level 0, so the result may have no skill in
        // the path.
        if (best < 0 || level > bestlevel) {
            best = c;
            bestlevel = level;
        }
    }
    return best;
}

namespace {

// The commander's own level in the path.
int own(int c, int path) { return c >= 0 ? com[c].path[path] : 0; }

bool cheaper(int c, int f) { return c >= 0 && aiscore[c] < f; }

// A commander of the nation at one of its laboratories whose work is worth
// less than the gems, found by random draws; -1 none.
int randomtrainee(int nation, int f)
{
    for (int i = 0; i < 100; i++) {
        const int p = randland(nation);
        // Having no province to draw ends the search, while an unsuitable one just uses up one of
        // the 100 draws.
        if (p <= 0 || p >= MAXLAND) return -1;
        const int c = randcom_any(p, nation, 0);
        if (land[p].fortowner != nation || land[p].lab == 0 || c < 0) continue;
        if (aiscore[c] < f) return c;
    }
    return -1;
}

// Orders the empowerment and makes the commander a ritualist.
bool empower(int c, int path, int score)
{
    if (rho(c) != 1) return false;
    if (!aigiveafterrho(c, score, ho_empower, path)) return false;
    dbg2("%s training (good %d)\n", com[c].name, score);
    // Gods and prophets keep their flags. For others the researcher mark is cleared as the
    // ritualist mark is set, so the two roles do not overlap.
    if (!isgodorprophet(c)) {
        unitrec &r = unit[com[c].unr];
        r.flags &= ~ded_researcher;
        r.flags |= ded_ritualist;
        dbg2("ai: turn %s into dedicated ritualist\n", com[c].name);
    }
    return true;
}

}  // namespace

void ai_empowerment(int nation)
{
    dbg2("  ai_empowerment\n");
    kingdomrec &k = kingdom[nation];
    // The threshold climbs from 100 by one every three turns and stops at 200: turn 30 asks for
    // 110 gems.
    const int least = std::min(turn / 3 + 100, 200);
    for (int path = 0; path <= 8; path++) {
        const int gems = k.gems[path];
        if (gems < least || ritualgems(nation, path) > 0) continue;
        const int b = bestcaster(nation, path, -1);
        const int c = b >= 0 ? bestcaster(nation, path, b) : -1;
        const int f = 2 * gems;
        dbg2("maybe train %d or %d (good %d)\n", b, c, f);
        int first = -1, second = -1;
        // Prefers the best caster up to level 6, then the second up to 5, then the best again up
        // to 9. With levels 8 and 4, both cheap enough, the second goes first and the best becomes
        // the follow-up.
        if (b >= 0 && own(b, path) <= 6 && cheaper(b, f)) {
            first = b, second = c;
        } else if (c >= 0 && own(c, path) < 6 && cheaper(c, f)) {
            first = c, second = b;
        } else if (b >= 0 && own(b, path) <= 9 && cheaper(b, f)) {
            first = b, second = c;
        } else if (c >= 0 && own(c, path) <= 7 && cheaper(c, f)) {
            first = c, second = b;
        } else if (gems >= 400) {
            first = randomtrainee(nation, f);
        }
        if (first < 0) continue;
        // Under 300 gems the limits tighten: with levels 8 and 4 the follow-up at 8 is dropped and
        // just the weaker caster is raised.
        if (gems < 300) {
            if (own(first, path) > 7) first = -1;
            if (second >= 0 && own(second, path) > 5) second = -1;
        }
        if (first >= 0) empower(first, path, f);
        // The stock is read again here, since the first order may have changed it. With 250 gems
        // left and a cost of 50 the score is 2 * 200 = 400.
        if (second >= 0 && second != first && own(second, path) < 8 && k.gems[path] > 149) {
            const int left = k.gems[path] - empowercost(second, path);
            empower(second, path, 2 * left);
        }
    }
}
