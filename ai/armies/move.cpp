// Attack and movement phases: relieving besieged forts, attacks by land and
// sea, the magnets, the front, sneaking, gathering leaderless troops and
// idle wandering.
#include <algorithm>
#include <vector>

#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "orders/rho.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/hostorder.h"
#include "world/armies/moveflags.h"
#include "world/host/hostquery.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/provinces/pathfind.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

namespace {

// Bounds the province loops by both the highest number in use and the table size.
int top() { return std::min(highestland, MAXLAND - 1); }
int lastcom() { return std::min(highestcom, MAXCOMS - 1); }

// The commander's unit when it is alive and his nation's; -1 else.
int mine(int c, int nation)
{
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) return -1;
    return u;
}

// Both the land and its fort must belong to the nation's team, so a besieged province does not
// count. The range test lets callers pass a unit's lnr unchecked.
bool ownteam(int nation, int p)
{
    return p >= 1 && p < MAXLAND && sameteam(land[p].owner, nation) &&
           sameteam(land[p].fortowner, nation);
}

// The aiestimate switch decides whether a province is weighed by landstrseen or by ownerstr.
int estimate(int p) { return aiestimate ? landstrseen(p) : ownerstr(p); }

// The movement word of two armies marching as one: what both may do, at the
// pace of the slower. The low byte counts movement points: taken bit by
// bit, armies of 12 and 16 points would share none and never leave home.
int32_t joinmoves(int32_t a, int32_t b)
{
    return (a & b & ~mv_points) | std::min(a & mv_points, b & mv_points);
}

// Move order after the old one was taken back; battle gems go with him.
int moveto(int c, int score, int target)
{
    if (!aigiveafterrho(c, score, ho_move, target)) return 0;
    aigivegems(c, 1);
    return 1;
}

}  // namespace

// Looks at provinces where the nation still holds the fort but not the land, weighs the commanders
// on both sides, and orders the defenders out when they are stronger or when fd allows a weaker
// sortie.
void ai_breaksiege(int nation)
{
    for (int l = 1; l <= top(); l++) {
        if (land[l].fortowner != nation || land[l].owner == nation) continue;
        int besiegers = 0, defenders = 0;
        for (int c = 0; c <= lastcom(); c++) {
            const int u = com[c].unr;
            if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != l) continue;
            // Living commanders of other nations count against the fort; of the nation's own, just
            // those that may be used.
            if (unit[u].owner != nation) besiegers += comstr(c);
            else if (aicanuse(c)) defenders += comstr(c);
        }
        // Equal strength is not enough: 300 against 300 is not strong.
        const bool strong = besiegers < defenders;
        if (!strong && fd(nation, l) <= 0) continue;
        for (int c = 0; c <= lastcom(); c++) {
            const int u = mine(c, nation);
            // The score of 2000 marks the order as urgent: a commander who already has that much
            // is left alone.
            if (u < 0 || unit[u].lnr != l || !aicanuse(c) || aiscore[c] >= 2000) continue;
            // In a weak sortie the immortal types go alone; the others stay in the fort.
            if (!strong && !(monster[unit[u].mnr].flags & mf_immortal)) continue;
            if (rho(c) != 1) continue;
            if (aigiveafterrho(c, 2000, ho_breaksiege)) {
                aigivegems(c, strong ? 2 : 1);
                dbg2("%s breaking siege (good %d)\n", com[c].name, 2000);
            }
        }
    }
}

// Lets each usable commander in turn act as leader: he gathers companions from his province, then
// tries the neighbouring provinces until one hostile target is weak enough for their joint
// strength. Leader and companions get separate move orders.
void ai_attack(int nation)
{
    dbg("  ai_attack\n");
    static int comp[100];
    // Strengths and estimates asked again and again of the same armies and
    // provinces: kept until an order is taken back or given, which may
    // change an army (and only then).
    static std::vector<int32_t> strs, ests;
    strs.assign(static_cast<size_t>(lastcom()) + 1, -1);
    ests.assign(MAXLAND, -1);
    bool kept = false;
    // Must run before an order is taken back or given, as strengths may change then. When nothing
    // was kept it returns at once, which spares refilling both tables.
    auto forget = [&] {
        if (!kept) return;
        std::fill(strs.begin(), strs.end(), -1);
        std::fill(ests.begin(), ests.end(), -1);
        kept = false;
    };
    auto str = [&](int c) {
        if (aiplain) return comstr(c);
        // An entry of -1 means not asked yet, so a strength of 0 is kept like any other.
        if (strs[c] < 0) strs[c] = comstr(c);
        kept = true;
        return static_cast<int>(strs[c]);
    };
    auto est = [&](int p) {
        if (aiplain) return estimate(p);
        if (ests[p] < 0) ests[p] = estimate(p);
        kept = true;
        return static_cast<int>(ests[p]);
    };
    for (int a = 0; a <= lastcom(); a++) {
        const int ua = mine(a, nation);
        if (ua < 0) continue;
        const int c = unit[ua].lnr;
        if (c <= 0 || !ownteam(nation, c) || !aicanuse(a)) continue;
        const bool special = unit[ua].homelnr == -2;
        if (!special && rndn(100) >= 90) continue;
        // A leader whose homelnr is -2 counts 500 more and also skips the roll above.
        const int own = str(a) + (special ? 500 : 0);
        int d = own;
        // The order is worth a fifth of the strength: with 300 it is 60, and a leader who already
        // has 60 or more is passed over.
        if (aiscore[a] >= d / 5) continue;
        int32_t flags = armymove(a);
        int n = 0;
        // Commanders with lower numbers have had their own turn as leader. The limit of 100 is the
        // size of comp.
        for (int b = a + 1; b <= lastcom() && n < 100; b++) {
            const int ub = mine(b, nation);
            if (ub < 0 || unit[ub].lnr != c || com[b].hostorder == ho_move || !aicanuse(b)) continue;
            const int sb = str(b);
            if (aiscore[b] >= sb / 5 || !poisonok(a, b) || !canrho(b)) continue;
            // From a strength of 250 on, each further companion joins with a chance of one half,
            // so not everyone leaves on one attack.
            if (d >= 250 && rndn(100) >= 50) continue;
            comp[n++] = b;
            d += sb;
            // The joint flags shrink with each companion, and the path below must be open to the
            // whole group, not just the leader.
            flags = joinmoves(flags, armymove(b));
        }
        if (d <= 150) continue;
        for (int i = 0; i < MAXNBR; i++) {
            // The neighbour list ends at its first entry of 0 or less.
            const int t = landmap[c].nbr[i];
            if (t <= 0) break;
            if (t >= MAXLAND || !landhostile(nation, t)) continue;
            if (rndn(100) >= 75) continue;
            if (comfindpath(a, c, t, flags) <= 0) continue;
            // In 5 of 100 cases a bare advantage is enough. Otherwise, with d 300, m may be at
            // most 222, since 135 * 222 = 29970 lies below 30000 and 135 * 223 does not.
            const int factor = rndn(100) < 5 ? 100 : 135;
            const int m = est(t);
            bool go = d * 100 > factor * m;
            // A small chance of attacking in spite of the odds, when estimates are off and the
            // province's owner number is 5 or more.
            if (!go && !aiestimate && land[c].owner >= 5 && rndn(100) < 3) go = true;
            if (!go) continue;
            forget();
            // The leader's old order is taken back before the new one is given; if that fails he
            // tries the next neighbour.
            if (rho(a) != 1) continue;
            if (moveto(a, d / 5, t)) {
                dbg2("%s (str%d) attacking %s (str%d) (good %d)\n", com[a].name, d,
                     landname(t, nation, 1), m, own / 5);
                // Companions follow only if the leader got his order. Their strength is worked out
                // anew with comstr, not taken from the kept values, which were dropped before the
                // orders.
                for (int k = 0; k < n; k++) {
                    const int b = comp[k];
                    const int sb = comstr(b);
                    if (rho(b) == 1 && moveto(b, sb / 5, t))
                        dbg2("%s tag (good %d)\n", com[b].name, sb / 5);
                }
            }
            // Once the leader's old order is gone he looks no further, whether or not the new
            // order was accepted.
            break;
        }
    }
}

// Sends commanders who can sail against random hostile provinces, alone and without companions.
// Their strength must beat the target's by half, apart from a rare gamble.
void ai_sailattack(int nation)
{
    dbg("  ai_sailattack\n");
    const int h = top();
    if (h < 1) return;
    for (int a = 0; a <= lastcom(); a++) {
        const int ua = mine(a, nation);
        if (ua < 0) continue;
        const int c = unit[ua].lnr;
        if (c <= 0 || (!sailcapacity(a) && !cansail(a)) || !ownteam(nation, c) || !aicanuse(a))
            continue;
        const bool special = unit[ua].homelnr == -2;
        if (!special && rndn(100) >= 50) continue;
        const int d = comstr(a) + (special ? 500 : 0);
        if (aiscore[a] >= d / 6 || d <= 150) continue;
        bool given = false;
        // Targets are drawn at random, so the same province may come up twice and some are not
        // looked at in a given turn.
        for (int k = 0; k < h / 2 + 1; k++) {
            const int t = rndn(h) + 1;
            if (!landhostile(nation, t) || !maysail(a, t)) continue;
            const int m = estimate(t);
            // With d 300 the target must be weaker than 200; a stronger one is still tried in 3 of
            // 100 cases.
            if (!(3 * m < 2 * d) && rndn(100) >= 3) continue;
            // A later success of this phase replaces the target it gave.
            if ((!given && aiscore[a] >= d / 6) || rho(a) != 1) continue;
            given = moveto(a, d / 6, t) != 0;
            if (given)
                dbg2("%s (str%d) sailattacking %s (str%d) (good %d)\n", com[a].name, d,
                     landname(t, nation, 1), ownerstr(t), d / 6);
        }
    }
}

// Moves a commander one leg toward a target if his present order is worth less than score. Returns
// 1 when the order was given, 0 when he is unfit, has no way or is refused.
int aimoveorder(int c, int target, int score)
{
    if (c < 0 || c >= MAXCOMS || aiscore[c] >= score || !aicanuse(c)) return 0;
    // The way is sought before rho, so a commander who finds none keeps his old order.
    const int s = movetoward(c, target);
    if (s <= 0 || rho(c) != 1) return 0;
    if (!moveto(c, score, s)) return 0;
    dbg3("  %s moving to %d (good %d)\n", com[c].name, s, score);
    return 1;
}

void ai_movetomagnet(int nation, int magnet, int divisor)
{
    if (magnet < 1) return;
    dbg("ai_movetomagnet\n");
    for (int c = 0; c <= lastcom(); c++) {
        const int u = mine(c, nation);
        if (u < 0) continue;
        const int p = unit[u].lnr;
        if (!ownteam(nation, p) || p == magnet) continue;
        dbg2("ai_movetomagnet %s  %d -> %d\n", com[c].name, p, magnet);
        // The divisor sets how much the magnet counts and must not be 0: strength 300 with divisor
        // 10 gives a score of 30.
        const int score = comstr(c) / divisor;
        if (aimoveorder(c, magnet, score)) dbg2("%s magnet to %d (good %d)\n", com[c].name, magnet, score);
    }
}

// Sends commanders without squads to the friendly province with the most loose units, so that they
// can pick up troops there.
void ai_movetoarmies(int nation)
{
    dbg("ai_movetoarmies\n");
    static int count[MAXLAND];
    for (int l = 1; l <= top(); l++) count[l] = ownteam(nation, l) ? countloose(l) : 0;
    // The province with the most loose units, the lowest among equals; the
    // counts stay, so every commander heads for the same one.
    int best = 0;
    for (int l = 1; l <= top(); l++)
        if (count[l] > 0 && (best == 0 || count[l] > count[best])) best = l;
    if (best <= 0) return;
    for (int c = 0; c <= lastcom(); c++) {
        const int u = mine(c, nation);
        if (u < 0 || unit[u].lnr <= 0) continue;
        const int lead = maxcomunits(c, nullptr, nullptr);
        // The score grows with the number he can lead: 26 gives 8, 27 or more gives 9, and below 3
        // gives 0, which does not beat a score of 0.
        const int f = lead > 26 ? 9 : lead / 3;
        if (aiscore[c] >= f || !aicanuse(c) || hassquads(c)) continue;
        const int s = movetoward(c, best);
        // The next step must lie in the team's land, since he travels without troops.
        if (s <= 0 || s >= MAXLAND || !sameteam(land[s].owner, nation) || rho(c) != 1) continue;
        if (moveto(c, f, s)) dbg2("%s movetoarmies to %d (good %d)\n", com[c].name, best, f);
    }
}

// Sends sailing commanders to random provinces that are not hostile but border a hostile one. The
// score is a ninth of the strength, below the sixth that ai_sailattack uses.
void ai_sailtofront(int nation)
{
    const int h = top();
    if (h < 1) return;
    for (int a = 0; a <= lastcom(); a++) {
        const int u = mine(a, nation);
        if (u < 0) continue;
        const int c = unit[u].lnr;
        if (!ownteam(nation, c) || !aicanuse(a) || (!sailcapacity(a) && !cansail(a))) continue;
        const int d = comstr(a) / 9;
        if (aiscore[a] >= d) continue;
        bool done = false;
        for (int k = 0; k < h / 4 + 1 && !done; k++) {
            const int t = rndn(h) + 1;
            if (t == c || landhostile(nation, t)) continue;
            for (int i = 0; i < MAXNBR; i++) {
                const int b = landmap[t].nbr[i];
                if (b <= 0) break;
                if (b >= MAXLAND || !landhostile(nation, b)) continue;
                // The first hostile neighbour is enough to make this a front province; after one
                // try the loop goes on to another random province.
                if (maysail(a, t) && rho(a) == 1 && moveto(a, d, t)) {
                    dbg2("%s sail to front (good %d)\n", com[a].name, d);
                    done = true;
                }
                break;
            }
        }
    }
}

// Marches armies toward the front by asking frontwalk for a province and checking the path to it,
// up to 25 times, as the walk may give a different answer on each try.
void ai_movetofront(int nation)
{
    for (int a = 0; a <= lastcom(); a++) {
        const int u = mine(a, nation);
        if (u < 0) continue;
        const int c = unit[u].lnr;
        if (!ownteam(nation, c) || !aicanuse(a)) continue;
        const int e = comstr(a) / 10;
        if (aiscore[a] >= e) continue;
        const int32_t flags = armymove(a);
        const int points = flags & mv_points;
        for (int k = 0; k < 25; k++) {
            // 12 movement points give depth 2, 20 or more give 3, and 1 to 6 give 1. One time in
            // ten the depth is 1 whatever the points.
            int depth = points == 0 ? 0 : std::clamp(points / 6, 1, 3);
            if (rndn(100) < 10) depth = 1;
            const int g = frontwalk(nation, c, depth, flags);
            if (g < 1 || g == c || comfindpath(a, c, g, flags) <= 0) {
                dbg3("%s move to front failed (%d) tries %d\n", com[a].name, g, k);
                continue;
            }
            if (rho(a) == 1 && moveto(a, e, g)) dbg2("%s move to front (good %d)\n", com[a].name, e);
            // A usable province ends the search even if the order was refused.
            break;
        }
    }
}

void ai_randmove(int nation)
{
    for (int a = 0; a <= lastcom(); a++) {
        const int u = mine(a, nation);
        if (u < 0) continue;
        const int c = unit[u].lnr;
        if (c <= 0 || !aicanuse(a) || !ownteam(nation, c)) continue;
        // A quarter of the commanders standing at a fort stay there this time.
        if (land[c].fortnr > 0 && rndn(100) < 25) continue;
        // A weak army still gets 3: strength 30 gives 2 and is raised, 150 gives 10. Any order
        // worth more than that keeps the commander from wandering.
        const int d = std::max(3, comstr(a) / 15);
        if (aiscore[a] >= d) continue;
        aikeepalive();
        const int32_t flags = armymove(a);
        int f = c;
        for (int k = 0; k < 20; k++) {
            f = teamwalk(c, flags & mv_points, flags);
            if (f != c && comfindpath(a, c, f, flags) > 0) break;
        }
        if (f > 0 && f != c && rho(a) == 1 && moveto(a, d, f))
            dbg2("%s rand move to %d (good %d)\n", com[a].name, f, d);
    }
}

// Moves sneaking commanders from any province, not just the team's, to a random neighbour they can
// step into, with a preference for hostile ones.
void ai_sneak(int nation)
{
    dbg("  ai_sneak\n");
    for (int a = 0; a <= lastcom(); a++) {
        const int u = mine(a, nation);
        if (u < 0) continue;
        const int b = unit[u].lnr;
        if (b <= 0 || b >= MAXLAND || !aicanuse(a)) continue;
        const int k = sneakclass(a);
        // Class 2 sneaks at any strength, class 1 only below 150.
        if (!(k == 2 || (k == 1 && comstr(a) < 150))) continue;
        const int32_t flags = armymove(a);
        int opt[4 * MAXNBR], n = 0;
        for (int i = 0; i < MAXNBR; i++) {
            const int t = landmap[b].nbr[i];
            if (t <= 0) break;
            if (t >= MAXLAND || !canstep(b, t, flags)) continue;
            // Hostile provinces enter the draw four times: with one hostile and two other
            // neighbours, the hostile one is taken in 4 of 6 cases. opt has room for four entries
            // per neighbour.
            for (int r = landhostile(nation, t) ? 4 : 1; r > 0; r--) opt[n++] = t;
        }
        // With no open neighbour he hides where he is.
        const int f = n == 0 ? b : opt[rndn(n)];
        int score = 0;
        // Foreign land gets at least ten points on top of a wider roll, so sneaking there usually
        // outweighs other small orders.
        if (f >= 1) score = sameteam(land[f].owner, nation) ? drn(10) : drn(50) + 10;
        if (aiscore[a] >= score || rho(a) != 1) continue;
        if (aigiveafterrho(a, score, ho_hide, f)) {
            aigivegems(a, 1);
            dbg2("%s sneaking to %d (good %d)\n", com[a].name, f, score);
        }
    }
}

// Checks the attack on the magnet after the orders are given: if the commanders moving there are
// together too weak, all of them are called back. A magnet held by the nation's own team needs no
// check.
void aidont(int nation, int magnet)
{
    if (magnet < 1 || magnet >= MAXLAND || sameteam(land[magnet].owner, nation)) return;
    // The demand is 50 to 124 percent of the defence plus 50: a defence of 200 asks for something
    // between 150 and 298, rolled once for the whole attack.
    const int minstr = landstr(land[magnet].owner, magnet) * (rndn(75) + 50) / 100 + 50;
    dbg2("aidont: dest %d, minstr %d\n", magnet, minstr);
    int tot = 0, movers = 0;
    for (int c = 0; c <= lastcom(); c++) {
        if (mine(c, nation) < 0 || com[c].hostorder != ho_move || com[c].orderarg[0] != magnet)
            continue;
        const int s = comstr(c);
        tot += s;
        movers++;
        dbg2("aidont: %s moving to %d with str %d (tot %d)\n", com[c].name, magnet, s, tot);
    }
    if (tot >= minstr || movers == 0) return;
    dbg2("aidont: cancel attack\n");
    for (int c = 0; c <= lastcom(); c++) {
        const int u = mine(c, nation);
        if (u < 0 || com[c].hostorder != ho_move || com[c].orderarg[0] != magnet) continue;
        if (rho(c) != 1) continue;
        // The replacement depends on where he stands: patrol in the nation's own province, or
        // preach if he has the means for it, and defend anywhere else.
        int code = ho_defend;
        if (unit[u].lnr >= 1 && unit[u].lnr < MAXLAND && land[unit[u].lnr].owner == nation) {
            code = ho_patrol;
            if (gm(c, 9) > 0 && canpreach(c)) code = ho_preach;
        }
        giveorder(c, code);
    }
}
