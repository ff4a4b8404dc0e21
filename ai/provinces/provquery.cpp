/*
 * Answers the computer players' questions about provinces, commanders and loose units by scanning
 * the world tables afresh on each call. Friend and foe are told apart with sameteam and
 * aiwarlevel, while owners numbered below 5 count as foes without a war level. landhostile is the
 * base on which nearhostile, frontwalk and randhostileland build, and the random picks share
 * drawland. Neighbour lists are read up to their first entry of 0 or less. canrecmages is the
 * exception to plain reading, as it refills the shared recruit list slist.
 */
#include "ai/provinces/provquery.h"

#include <algorithm>

#include "ai/values/values.h"
#include "runtime/exit.h"
#include "runtime/rng.h"
#include "world/armies/aivalues.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/moveflags.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/plane.h"
#include "world/provinces/recruit.h"
#include "world/provinces/scales.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/spell.h"
#include "world/units/monpath.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitindex.h"
#include "world/units/unitpred.h"
#include "ai/turn/aistate.h"

namespace {

// Checks the array size as well as the highest province in use, so a number that passes can index
// land and landmap.
bool landok(int p) { return p >= 1 && p < MAXLAND && p <= highestland; }
int top() { return std::min(highestland, MAXLAND - 1); }

// Uniform draw among the provinces 1..highest that pass the test.
template <class F> int drawland(F ok, int none)
{
    // The test runs twice over the provinces, so it must answer the same both times and draw
    // nothing itself. If 4, 7 and 9 pass and pick is 1, province 4 brings it down to 0 and 7 is
    // returned. No draw is made when nothing passes.
    int n = 0;
    for (int l = 1; l <= top(); l++) n += ok(l) ? 1 : 0;
    if (n == 0) return none;
    int pick = rndn(n);
    for (int l = 1; l <= top(); l++)
        if (ok(l) && pick-- == 0) return l;
    return none;
}

}  // namespace

int samekind(int a, int b) { return (issea(a) != 0) == (issea(b) != 0); }

int playing(int n)
{
    if (n < 0 || n >= MAXNATIONS) return 0;
    return kingdom[n].controller == 1 || kingdom[n].controller == 2;
}

// The order of the tests matters. Land or fort held by the team settles it as friendly, then a
// fort of a nation not at war shields the province whoever owns the land. With the land held by an
// enemy at war and the fort by a nation at war level 0, the answer is 0.
int landhostile(int n, int p)
{
    if (n < 0 || p < 0) return 1;
    if (p >= MAXLAND) return 0;
    const int o = land[p].owner, f = land[p].fortowner;
    if (sameteam(o, n) || sameteam(f, n)) return 0;
    if (f >= 5 && aiwarlevel(n, f) < 1) return 0;
    if (f < 5 && o < 5) return 1;
    return o < 5 || aiwarlevel(n, o) >= 1;
}

// Looks at the fort's owner alone; who owns the land plays no part. A war level below 0 is what
// counts as a pact.
int landrel(int n, int p)
{
    if (n < 0 || p < 0 || p >= MAXLAND) return 0;
    const int f = land[p].fortowner;
    if (f == n) return 3;
    if (sameteam(f, n)) return 2;
    if (f >= 5 && aiwarlevel(n, f) < 0) return 1;
    return 0;
}

// A neighbour held by owners below 5 counts without a war. One whose land or fort belongs to the
// team, or to a nation not at war, is passed over. Blocked borders are not left out here, unlike
// in teamnbrs.
int nearhostile(int n, int p)
{
    if (n < 0) return 1;
    if (p < 0 || p >= MAXLAND) return 0;
    if (landhostile(n, p)) return 0;
    for (int i = 0; i < MAXNBR; i++) {
        const int b = landmap[p].nbr[i];
        if (b <= 0) break;
        if (b >= MAXLAND) continue;
        const int o = land[b].owner, f = land[b].fortowner;
        if (sameteam(o, n) || sameteam(f, n)) continue;
        if (o >= 5 && aiwarlevel(n, o) < 1) continue;
        if (f >= 5 && aiwarlevel(n, f) < 1) continue;
        return 1;
    }
    return 0;
}

int teamnbrs(int n, int p)
{
    if (n < 0 || p < 0) return 1;
    if (p >= MAXLAND) return 0;
    int c = 0;
    for (int i = 0; i < MAXNBR; i++) {
        const int b = landmap[p].nbr[i];
        if (b <= 0) break;
        if (b < MAXLAND && !nbrblocked(p, b) && sameteam(land[b].fortowner, n)) c++;
    }
    return c;
}

int randland(int owner)
{
    return drawland([&](int l) { return owner == -1 || land[l].owner == owner; }, -1);
}

int randhostileland(int n)
{
    // Asking for a playing owner keeps land held by independents out of the draw, though
    // landhostile accepts it.
    return drawland([&](int l) { return landhostile(n, l) && playing(land[l].owner); }, 0);
}

int randfriendland(int n)
{
    return drawland([&](int l) { return landrel(n, l) > 1; }, 0);
}

int randenemyland(int n)
{
    // Stricter than landhostile: the land's owner and the fort's owner must both be enemies, so a
    // province split between a foe and a neutral nation is not drawn.
    auto enemy = [&](int x) { return !sameteam(x, n) && (x < 5 || aiwarlevel(n, x) >= 1); };
    return drawland([&](int l) { return enemy(land[l].owner) && enemy(land[l].fortowner); }, 0);
}

int randplaneland(int owner, int pl, int nofort)
{
    // A plane of -10 means any plane, while other negative planes are refused. Provinces that
    // land2plane puts on no plane are left out even for -10.
    if (pl < 0 && pl != -10) return -1;
    if (pl > highestplane) return -1;
    return drawland(
        [&](int l) {
            const int lp = land2plane(l);
            if (lp < 0 || (pl != -10 && lp != pl)) return false;
            if (owner != -1 && land[l].owner != owner) return false;
            return !(nofort == 1 && land[l].fortnr > 0);
        },
        -1);
}

// Compares owners with the province being left, not with a nation given by the caller, so the
// start decides whose land is walked. Steps may lead back to the start, and a dead end returns the
// province reached so far.
int teamwalk(int p, int steps, int flags)
{
    while (steps > 0 && landok(p)) {
        int opt[MAXNBR], n = 0;
        for (int i = 0; i < MAXNBR; i++) {
            const int b = landmap[p].nbr[i];
            if (b <= 0) break;
            if (landok(b) && canstep(p, b, flags) && sameteam(land[b].owner, land[p].owner))
                opt[n++] = b;
        }
        if (n == 0) return p;
        const int next = opt[rndn(n)];
        // Each step has an even chance to be the last: with two steps allowed, half the walks that
        // can move end after the first.
        if (rndn(100) < 50) return next;
        p = next;
        steps--;
    }
    return p;
}

// Like teamwalk, but keeps to land of exactly the same owner and uses all its steps unless it gets
// stuck.
int ownwalk(int p, int steps, int flags)
{
    while (steps > 0 && landok(p)) {
        int opt[MAXNBR], n = 0;
        for (int i = 0; i < MAXNBR; i++) {
            const int b = landmap[p].nbr[i];
            if (b <= 0) break;
            if (landok(b) && canstep(p, b, flags) && land[b].owner == land[p].owner) opt[n++] = b;
        }
        if (n == 0) return p;
        // With a single way on, the walk stops half the time.
        if (n == 1 && rndn(100) < 50) return p;
        p = opt[rndn(n)];
        steps--;
    }
    return p;
}

// Answers the friendly province next to the front, not the hostile one: a province returns itself
// when the army can step from it into a hostile neighbour. Otherwise it tries random team
// neighbours with one less depth.
int frontwalk(int n, int p, int depth, int flags)
{
    if (!landok(p)) return -1;
    for (int i = 0; i < MAXNBR; i++) {
        const int b = landmap[p].nbr[i];
        if (b <= 0) break;
        if (landok(b) && landhostile(n, b) && canstep(p, b, flags)) return p;
    }
    if (depth <= 0) return -1;
    int opt[MAXNBR], k = 0;
    for (int i = 0; i < MAXNBR; i++) {
        const int b = landmap[p].nbr[i];
        if (b <= 0) break;
        if (landok(b) && canstep(p, b, flags) && sameteam(land[b].owner, n)) opt[k++] = b;
    }
    if (k == 0) return -1;
    // Five random descents may pick the same neighbour again, so -1 does not prove there is no
    // front in reach. The calls multiply with depth: up to 25 at two levels down, 125 at three.
    for (int t = 0; t < 5; t++) {
        const int r = frontwalk(n, opt[rndn(k)], depth - 1, flags);
        if (r > 0) return r;
    }
    return -1;
}

int sneakdest(int n, int p, int flags)
{
    if (!landok(p)) return p;
    // A hostile neighbour is entered four times and another once, hence the size. One hostile and
    // two other neighbours make six entries, so the hostile one is drawn four times in six.
    int opt[4 * MAXNBR], k = 0;
    for (int i = 0; i < MAXNBR; i++) {
        const int b = landmap[p].nbr[i];
        if (b <= 0) break;
        if (!landok(b) || !canstep(p, b, flags)) continue;
        const int o = land[b].owner, f = land[b].fortowner;
        const bool hostile = !sameteam(o, n) && !sameteam(f, n) &&
                             (o < 5 || aiwarlevel(n, o) >= 1) && (f < 5 || aiwarlevel(n, f) >= 1);
        for (int r = hostile ? 4 : 1; r > 0; r--) opt[k++] = b;
    }
    return k == 0 ? p : opt[rndn(k)];
}

int movetoward(int cnr, int target)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int p = unit[u].lnr, n = unit[u].owner;
    if (!landok(p)) return 0;
    // Both land and fort must be the team's; from a province held otherwise no step is offered.
    if (!sameteam(land[p].owner, n) || !sameteam(land[p].fortowner, n)) return 0;
    if (!aicanuse(cnr)) return 0;
    return multimove(cnr, p, target, 0);
}

// Counts provinces, not borders: the break after the first matching neighbour lets a province
// count once however many it touches.
int bordercount(int owner, int other, int samek, int allborders)
{
    int c = 0;
    for (int l = 1; l <= top(); l++) {
        if (land[l].owner != owner) continue;
        for (int i = 0; i < MAXNBR; i++) {
            const int b = landmap[l].nbr[i];
            if (b <= 0) break;
            if (!landok(b) || nbrblocked(l, b)) continue;
            // A nonzero samek lifts the demand that both sides be land or both sea, and a nonzero
            // allborders lifts the border flag test below.
            if (!samek && !samekind(l, b)) continue;
            if (!allborders && (nbrflags(l, b) & 0x22)) continue;
            const int o = land[b].owner;
            if (other == -1 ? playing(o) : o == other) {
                c++;
                break;
            }
        }
    }
    return c;
}

int teamborders(int n, int other, int samek, int allborders)
{
    if (n < 0 || n >= MAXNATIONS) return 0;
    int c = 0;
    for (int m = 5; m < MAXNATIONS; m++)
        if (sameteam(m, n)) c += bordercount(m, other, samek, allborders);
    return c;
}

// Counts an enemy team once if the nation is at war with at least one member and its own team
// borders at least one member; the two need not be the same member.
int borderwars(int n)
{
    if (n < 5 || n >= MAXNATIONS) return 0;
    int c = 0;
    for (int e = 5; e < MAXNATIONS; e++) {
        // One count a team: its leader stands for it.
        if (teammember(e, 0) != e || sameteam(e, n) || !playing(e)) continue;
        bool war = false;
        for (int m = 5; m < MAXNATIONS && !war; m++)
            if (sameteam(m, e) && aiwarlevel(n, m) > 0) war = true;
        if (!war) continue;
        for (int m = 5; m < MAXNATIONS; m++) {
            if (!sameteam(m, e)) continue;
            if (teamborders(n, m, 0, 0) > 0) {
                c++;
                break;
            }
        }
    }
    return c;
}

// A target of -1 matches every target; otherwise the order's first argument must equal it.
int countorders(int n, int order, int target)
{
    int c = 0;
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        const int u = com[k].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != n) continue;
        if (com[k].hostorder != order) continue;
        if (target != -1 && com[k].orderarg[0] != target) continue;
        c++;
    }
    return c;
}

// Counts living commanders of every nation in the province, not just the asker's.
int aicountcoms(int p, int order)
{
    int c = 0;
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        const int u = com[k].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != p) continue;
        if (com[k].hostorder == order) c++;
    }
    return c;
}

int countforeigncoms(int n, int p)
{
    int c = 0;
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        const int u = com[k].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != p) continue;
        if (unit[u].owner != n) c++;
    }
    return c;
}

namespace {

// Alive and tied to no master, squad or commander. Callers also test u2c, because a commander's
// own unit can pass this.
bool loose(const unitrec &r) { return r.hp > 0 && r.master < 0 && r.squad < 0 && r.cnr < 0; }

}  // namespace

int countloose(int p)
{
    if (!landok(p)) return 0;
    const int o = land[p].owner;
    int c = 0;
    for (const int u : unitswalk(p)) {
        const unitrec &r = unit[u];
        if (r.lnr == p && r.owner == o && loose(r) && u2c(u) < 0) c++;
    }
    return c;
}

// A province of -1 counts across the whole map, walking the unit table instead of one province's
// units.
int aifreeunits(int n, int p, int withundead)
{
    int c = 0;
    for (const int u : p == -1 ? unittable() : unitswalk(p)) {
        const unitrec &r = unit[u];
        if (r.owner != n || !loose(r) || (p != -1 && r.lnr != p) || u2c(u) >= 0) continue;
        if (!withundead && isundead(u)) continue;
        c++;
    }
    return c;
}

int freeleadership(int n, int p)
{
    int s = 0;
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        const int u = com[k].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != p || unit[u].owner != n)
            continue;
        if (isimmobile(u) || magicuser(k) > 0) continue;
        // The floor of 0 keeps an overloaded commander from eating up another's room: 40 places
        // with 50 led and 80 with 30 give 50, not 40.
        s += std::max(0, maxcomunits(k, nullptr, nullptr) - comunits(k));
    }
    return s;
}

// k counts from 0 in table order, so asking with 0, 1, 2 and so on until -1 visits every ritualist
// of the nation.
int nthritualist(int n, int k)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr <= 0 || unit[u].owner != n)
            continue;
        if (!(unit[u].flags & ded_ritualist)) continue;
        if (k-- == 0) return c;
    }
    return -1;
}

// tally needs room for nine counts. It covers each item type from 0 to 8 whatever cls asks for;
// cls narrows only the returned count.
int countlabitems(int n, int cls, int *tally)
{
    if (n < 0 || n >= MAXNATIONS) return 0;
    if (tally)
        for (int i = 0; i < 9; i++) tally[i] = 0;
    int c = 0;
    for (int i = 0; i < LABITEMS; i++) {
        const int it = kingdom[n].labitem[i];
        if (it <= 0 || it >= MAXITEMS) continue;
        const int t = item[it].type;
        if (tally && t >= 0 && t < 9) tally[t]++;
        if (cls == -1 || t == cls) c++;
    }
    return c;
}

int canrecmages(int p)
{
    if (!landok(p)) return 0;
    // A fort answers at once, before the shared recruit list is touched. Without one slist is
    // overwritten, so a caller must be done with its own list.
    if (land[p].fortnr > 0) return 1;
    createslist(p, 10, 0);
    createslist(p, 12, 1);
    for (int i = 0; i <= highestslist && i < SLISTCAP; i++) {
        const int m = slist[i];
        if (m <= 0 || m >= monstercap) continue;
        const int rb = monattr(m, K(121));
        // A positive attribute is enough by itself; at 0 the monpath value must exceed 1, and a
        // negative attribute rules the type out.
        if (rb > 0 || (monpath(m, 53) > 1 && rb >= 0)) return 1;
    }
    return 0;
}

int ritualgems(int n, int path)
{
    if (n < 0 || n >= MAXNATIONS) return 0;
    const int s = aiget(n, ai_planspell);
    if (s <= 0 || s >= MAXSPELLS || spell[s].path[0] != path) return 0;
    // One gem for each full 100 of fatigue: 2500 gives 25. Only the spell's first path is
    // compared.
    return spell[s].fatigue / 100;
}

int comprov(int c, int nation)
{
    if (c < 0 || c >= MAXCOMS) return -1;
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) return -1;
    const int p = unit[u].lnr;
    return p >= 1 && p < MAXLAND ? p : -1;
}
