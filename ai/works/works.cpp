// Province works of computer nations: laboratories, temples and forts,
// covert missions, blood hunts and sacrifices, preaching, patrols, and the
// gems mages hand back to the treasury.
#include <algorithm>

#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "units/pickers.h"
#include "newgame/setup/thrones.h"
#include "orders/orderquery.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/hostorder.h"
#include "world/armies/moveflags.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/nation.h"
#include "world/nations/nationteams.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortnames.h"
#include "world/provinces/land.h"
#include "world/provinces/provquery.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

// Both helpers give the last index to visit, inclusive, capped so that loops stay inside the
// arrays.
int lastcom() { return std::min(highestcom, MAXCOMS - 1); }
int top() { return std::min(highestland, MAXLAND - 1); }

// Holding the province is not enough: while someone else holds its fort, the works that ask this
// test are not ordered there.
bool own(int nation, int p) { return land[p].owner == nation && land[p].fortowner == nation; }

}  // namespace

// Offers the order to each mage standing in an owned province without a laboratory. The score says
// how much the site is worth, and aigive decides whether the commander takes the order.
void ai_buildlab(int nation)
{
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || !magicuser(c) || !own(nation, p) || land[p].lab > 0) continue;
        // Without a fort, a laboratory is considered only where canrecmages allows it.
        if (land[p].fortnr == 0 && !canrecmages(p)) continue;
        // A province where a commander already has this order is passed over.
        if (aicountcoms(p, ho_buildlab) > 0) continue;
        // A fort gives 1000 whatever the gold; without one it is 500 above 2500 gold and 200
        // otherwise. The capital multiplies this by five, so with a fort it reaches 5000.
        int score = land[p].fortnr > 0 ? 1000 : kingdom[nation].gold <= 2500 ? 200 : 500;
        if (p == kingdom[nation].capital) score *= 5;
        if (kingdom[nation].gold < labcost(nation, p)) continue;
        if (aigive(c, score, ho_buildlab)) dbg2("%s building lab (good %d)\n", com[c].name, score);
    }
}

void ai_buildtemple(int nation)
{
    // Temples are ordered on even turns only.
    if (turn % 2 != 0) return;
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || compriestlevel(c) == 0 || !own(nation, p) || land[p].temple > 0) continue;
        if (land[p].pd < 5 || aicountcoms(p, ho_buildtemple) > 0) continue;
        // This base stands when no open neighbour of the same kind is hostile. Otherwise the
        // defence decides: 8 gives 0, 12 gives 36 and 20 gives 60. Defence 12 beside an enemy,
        // with a fort and no laboratory, scores 36 + 200 = 236.
        int base = 50;
        for (int i = 0; i < MAXNBR; i++) {
            // A neighbour of 0 or less ends the list.
            const int b = landmap[p].nbr[i];
            if (b <= 0) break;
            if (b >= MAXLAND || nbrblocked(p, b) || !samekind(p, b) || !landhostile(nation, b)) continue;
            base = land[p].pd < 10 ? 0 : 3 * land[p].pd;
            // One hostile neighbour settles the base; further ones don't change it.
            break;
        }
        const int score = base + (land[p].fortnr > 0 ? 200 : 0) + (land[p].lab > 0 ? 50 : 0);
        if (kingdom[nation].gold < templecost(nation, p)) continue;
        if (aigive(c, score, ho_buildtemple)) dbg2("%s building tmpl (good %d)\n", com[c].name, score);
    }
}

// Every site gets the same score, so the tests on gold, neighbours and buildings do the choosing,
// along with the order in which commanders are visited.
void ai_buildfort(int nation)
{
    kingdomrec &k = kingdom[nation];
    if (k.gold < 1000) return;
    const int b = getkinc0(nation) / 5;
    dbg2("  ai_buildfort %d\n", b);
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || !own(nation, p) || land[p].fortnr > 0 || land[p].pd < 2 || land[p].fortbuild != 0)
            continue;
        // Sea provinces are open only to nations with this attribute.
        if (issea(p) && nationdefattr(nation, NK(275)) <= 0) continue;
        if (aicountcoms(p, ho_buildfort) > 0) continue;
        const int f = nationforttype(nation, p);
        if (f <= 0) continue;
        const int cost = fortcost(nation, f);
        bool safe = true;
        for (int i = 0; i < MAXNBR; i++) {
            const int n = landmap[p].nbr[i];
            if (n <= 0) break;
            if (n >= MAXLAND || nbrblocked(p, n) || !samekind(p, n)) continue;
            const int t = landthreat(nation, n);
            // With 2000 gold a neighbour of threat 1 is accepted and one of threat 2 is not. A
            // fort next door, standing or being built, clears the flag at any gold, which spreads
            // forts out.
            if ((t == 2 && k.gold < 3000) || (t == 1 && k.gold < 1500) || land[n].fortnr > 0 ||
                land[n].fortbuild != 0)
                safe = false;
        }
        // A laboratory and a temple together override the neighbour tests; a throne value above 0
        // does the same below. Neither lifts the need to afford the cost.
        if (land[p].lab > 0 && land[p].temple > 0) safe = true;
        if (k.gold < cost || !(safe || thronevalue(p) > 0)) continue;
        if (aigive(c, b, ho_buildfort, f)) dbg2("%s building fort (good %d)\n", com[c].name, b);
    }
}

void ai_upgradefort(int nation)
{
    kingdomrec &k = kingdom[nation];
    // The gold needed changes from call to call: a draw of 1200 asks for at least 1700.
    const int r = dn(2000);
    if (k.gold < r + 500) return;
    // A second draw shrinks the score: 500 from getkinc0 and a draw of 4 give 500 / 5 / 4 = 25.
    const int b = getkinc0(nation) / 5 / dn(10);
    dbg2("  ai_upgradefort %d\n", b);
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || !own(nation, p) || land[p].fortnr == 0 || land[p].fortbuild != 0) continue;
        // Upgrades use the same order as new forts, so a commander already building here blocks
        // both.
        if (aicountcoms(p, ho_buildfort) > 0) continue;
        const int cur = land[p].fortnr;
        // An upgrade of 0 means the fort has no next type; a fort number outside the table is
        // treated the same way.
        const int m = cur < MAXFORTS ? fort[cur].upgrade : 0;
        if (m <= 0 || canbuildbuilding(nation, m, p, c) <= 0) continue;
        if (k.gold < fortcost(nation, m)) continue;
        if (aigive(c, b, ho_buildfort, m)) dbg2("%s upgrading fort to %d (good %d)\n", com[c].name, m, b);
    }
}

void ai_assassinate(int nation)
{
    dbg2("ai_assassinate\n");
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0) continue;
        // A covert order needs a commander of the province's owner to aim at.
        auto target = [&] {
            // The tests run left to right: the draw is made only in hostile land, and a commander
            // is looked for only when the draw succeeds. Reordering them would change the sequence
            // of random numbers.
            return landhostile(nation, p) && rndn(100) < 50 && randcom_any(p, land[p].owner, 0) != -1;
        };
        // The first ability found decides the mission. If its target test fails, the commander
        // gets no other mission here, even if he has a later ability too.
        if (getitemfx(c, K(210), 0) > 0 || getitemfx(c, K(298), 0) > 0) {
            if (target() && aigive(c, 150, ho_seduce)) dbg2("%s seducing (good %d)\n", com[c].name, 150);
        } else if (getitemfx(c, K(224), 0) > 0) {
            // The corruptor's line spells out the target's own three
            // conditions: one hostile test and one draw, as for the others.
            if (target() && aigive(c, 150, ho_corrupt))
                dbg2("%s corruptor (good %d)\n", com[c].name, 150);
        } else if (getitemfx(c, K(247), 0) > 0 && iscoastal(p)) {
            // The coast is part of choosing this branch, so inland the same commander falls
            // through to the abilities below.
            if (target() && aigive(c, 100, ho_lure)) dbg2("%s lure (good %d)\n", com[c].name, 100);
        } else if (getitemfx(c, K(213), 0) > 0) {
            if (target() && aigive(c, 50, ho_assassinate))
                dbg2("%s assassinating (good %d)\n", com[c].name, 50);
        } else if (getitemfx(c, K(695), 0) > 0) {
            // This mission needs no enemy commander, so it repeats the hostile test and the draw
            // without looking for one, and asks for a fort owner numbered 5 or more.
            if (!landhostile(nation, p) || rndn(100) >= 50 || land[p].fortowner < 5) continue;
            bool friends = false;
            for (int i = 0; i < MAXNBR; i++) {
                const int b = landmap[p].nbr[i];
                if (b <= 0) break;
                if (b < MAXLAND && !nbrblocked(p, b) && sameteam(land[b].fortowner, nation)) friends = true;
            }
            // A single open neighbour whose fort is held by the nation's own team is enough to
            // hold the plague back.
            if (!friends && aigive(c, 50, ho_makeplague))
                dbg2("%s making plague (good %d)\n", com[c].name, 50);
        }
    }
}

void ai_bloodhunt(int nation)
{
    if (nationdefattr(nation, NK(208)) <= 0) return;
    // With no level in this research, hunting stops once 25 slaves are in the treasury; with a
    // level it goes on.
    if (spellstuff[nation].reslevel[6] <= 0 && kingdom[nation].gems[8] >= 25) return;
    dbg2("  ai_bloodhunt\n");
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        // The province is tested first because gm is asked only about commanders that comprov
        // accepts.
        const int e = p < 0 ? 0 : gm(c, 8);
        if (e <= 0 || !own(nation, p) || land[p].lab == 0 || land[p].population <= 500) continue;
        // Unrest of 35 or more stops the hunt, and at most two hunters work one province.
        if (land[p].unrest >= 35 || issea(p) || aicountcoms(p, ho_bloodhunt) >= 2) continue;
        // Level 2 with an item effect of 1 gives (2 + 1) * 5 = 15, plus the draw.
        const int score = (e + static_cast<int>(getitemfx(c, K(116), 1))) * 5 + drn(40);
        if (aigive(c, score, ho_bloodhunt)) dbg2("%s bloodhunt (good %d)\n", com[c].name, score);
    }
}

// Gems move here at once, without an order, so this phase doesn't compete for the commander's
// turn.
void ai_depos(int nation)
{
    dbg2("  ai_depos\n");
    kingdomrec &k = kingdom[nation];
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        // Holding the fort is enough here, unlike in the building phases, which also ask for the
        // province.
        if (p < 0 || land[p].fortowner != nation || land[p].lab == 0) continue;
        const uint64_t f = unit[com[c].unr].flags;
        // Researchers and ritualists keep one gem for each path level, others two.
        const int keepf = (f & (ded_researcher | ded_ritualist)) ? 1 : 2;
        for (int n = 0; n < NPATHS; n++) {
            int amount = com[c].gems[n];
            const int lv = gm(c, n);
            // An unmarked mage of level 3 carrying 10 keeps 6 and has 4 to spare. With 298 in the
            // treasury only 2 of them move, and he is left with 8.
            const int keep = lv * keepf;
            int surplus = std::max(0, amount - keep);
            // A mage keeps what his paths need and fills the treasury up to
            // 300; gems of a path he lacks go back whatever it holds.
            if (lv > 0) surplus = std::min(surplus, std::max(0, 300 - k.gems[n]));
            if (surplus == 0) continue;
            amount -= surplus;
            fatalif(amount < 0, "depgem bug");
            com[c].gems[n] = static_cast<uint8_t>(amount);
            k.gems[n] += surplus;
        }
    }
}

void ai_sacrifice(int nation)
{
    if (nationdefattr(nation, NK(704)) <= 0) return;
    dbg2("  ai_sacrifice\n");
    // Below five slaves in the treasury, no commander is considered.
    if (kingdom[nation].gems[8] < 5) {
        dbg2("too few blood slaves\n");
        return;
    }
    const bool dying = nationdefattr(nation, NK(703)) > 0;
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || gm(c, 8) <= 0 || compriestlevel(c) == 0 || !own(nation, p) || land[p].temple == 0)
            continue;
        if (aicountcoms(p, ho_sacrifice) > 0) continue;
        // The item effect weighs most: an effect of 2 gives 60, plus the draw, plus 10, or 30 when
        // the second attribute is set.
        const int score = static_cast<int>(getitemfx(c, K(216), 1)) * 30 + drn(30) + (dying ? 30 : 10);
        if (aigive(c, score, ho_sacrifice)) dbg2("%s sacrifices (good %d)\n", com[c].name, score);
    }
}

void ai_preach(int nation)
{
    if (nationdefattr(nation, NK(169)) > 0) return;
    dbg2("  ai_preach\n");
    // Compares the provinces whose forts the team holds with the summed dominion strength of its
    // nations, to judge how urgent preaching is.
    int lands = 0, doms = 0;
    for (int l = 1; l <= top(); l++) {
        if (sameteam(land[l].fortowner, nation)) lands++;
        const int d = land[l].domnation;
        if (d >= 5 && sameteam(d, nation)) doms += land[l].domstr;
    }
    int score = 7;
    // Before turn 13 the score stays at 7. Later, with 12 lands, a dominion sum of 5 gives 28
    // because 10 < 12, a sum of 8 gives 14, and a sum of 12 leaves it at 7.
    if (turn >= 13) {
        if (2 * doms < lands || doms < 5) {
            score = 28;
            dbg2("  ai_preach: emergency1 lands%d doms%d\n", lands, doms);
        } else if (doms < lands || doms <= 9) {
            score = 14;
            dbg2("  ai_preach: emergency2 lands%d doms%d\n", lands, doms);
        }
    }
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        // A commander whose present score is equal or better is left alone, before the costlier
        // preaching test.
        if (p < 0 || aiscore[c] >= score || !canpreach(c)) continue;
        // The second order code is for land where neither the owner is of the team nor the fort
        // the nation's own; canpreach lets only stealthy commanders through there.
        const int code = (sameteam(land[p].owner, nation) || land[p].fortowner == nation) ? ho_preach : ho_preach2;
        if (aigive(c, score, code)) dbg2("%s preaching (good %d)\n", com[c].name, score);
    }
}

void ai_patrol(int nation)
{
    dbg2("  ai_patrol\n");
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || !own(nation, p) || !aicanuse(c)) continue;
        // In a province without unrest patrolling scores just 1, so it serves as a filler order,
        // and foreign commanders aren't looked for.
        int score = 1;
        const int unrest = land[p].unrest;
        if (unrest >= 1) {
            const int u = comunits_total(c);
            // Unrest 30 and 8 units give min(30, 45, 16) = 16; foreign commanders in the province
            // add 80, making 96.
            score = std::min({unrest, 45, 2 * u});
            if (countforeigncoms(nation, p) > 0) score += 10 * u;
        }
        if (aigive(c, score, ho_patrol)) dbg2("%s patrolling (good %d)\n", com[c].name, score);
    }
}
