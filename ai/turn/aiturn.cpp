/*
 * Plays a computer nation's turn as a fixed chain of phases that compete for the same commanders.
 * A phase offers an order with a score through aigive, and aiscore remembers the winning score, so
 * a later phase can take a commander over only by bidding higher. The scores must be cleared
 * before the first bid, and the two magnet provinces must be set before the movement phases read
 * them. Near the end some moves are called off again, and the last phases then bid as well. Income
 * bonuses, the recruiting sequence and optional timing of the phases are also handled here.
 */
#include <algorithm>
#include <ctime>

#include "ai/aiservices.h"
#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "events/diplomacy/warlevel.h"
#include "host/check/bugtrap.h"
#include "scene3d/progress.h"
#include "host/units/sensing.h"
#include "orders/orderquery.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/nations/natvalues.h"
#include "world/nations/rescost.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"
#include "world/units/squadlist.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitindex.h"

int32_t aiscore[MAXCOMS];
int aiestimate = 1;
int aiplain = 0;
int aitiming = 0;
// The list ends at the first entry with a null name, so at most 63 of the 64 entries hold phases.
aiphasetime aiphasetimes[64];

int aiget(int nation, aisetfield f)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "aiget: bad nation");
    return kingdom[nation].aiset[f];
}

void aiset(int nation, aisetfield f, int v)
{
    fatalif(nation < 0 || nation >= MAXNATIONS, "aiset: bad nation");
    // The field is 16 bits wide, so v must lie between -32768 and 32767 to be kept unchanged.
    kingdom[nation].aiset[f] = static_cast<int16_t>(v);
}

int aigiveafterrho(int cnr, int score, int code, int a1, int a2, int a3, int a4)
{
    // The score is recorded only once the order rules accept the order, so that aiscore never
    // credits a commander with an order he was refused.
    if (giveorder(cnr, code, a1, a2, a3, a4) == go_given) {
        aiscore[cnr] = score;
        return 1;
    }
    // The old order is gone: the commander stands on Defend and any later
    // phase may use him.
    aiscore[cnr] = 0;
    return 0;
}

int aigive(int cnr, int score, int code, int a1, int a2, int a3, int a4)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    // This test must come before rho, which takes the old order back. Equal scores are refused
    // too, so on a tie the phase that ran first keeps the commander.
    if (aiscore[cnr] >= score) return 0;
    if (rho(cnr) != 1) return 0;
    return aigiveafterrho(cnr, score, code, a1, a2, a3, a4);
}

void aikeepalive() { showprogress(""); }

// Percentage for the nation's difficulty level, where 100 means no change. Nations below 5, those
// not run by the computer and those with a level outside 1 to 6 get 100.
int ailevelpct(int nation)
{
    if (nation < 5 || nation >= MAXNATIONS || kingdom[nation].controller != 2) return 100;
    // Entry 0 only fills the place, as levels start at 1.
    static constexpr int factor[7] = {0, 70, 100, 130, 160, 200, 250};
    const int level = kingdom[nation].aiset[ai_level];
    if (level < 1 || level > 6) {
        dbg("*** Warning: bad AI level!!!\n");
        return 100;
    }
    return factor[level];
}

int aifactor(int nation) { return ailevelpct(nation); }

// Applies the level once to the stores of gold and gems, as a share of income. Gold changes by c
// percent and gems by d percent, where a bonus counts double for gems but a penalty does not:
// level 4 gives m = 160, c = 60 and d = 120, while level 1 gives -30 for both.
void ailevelbonus(int nation)
{
    const int m = ailevelpct(nation);
    const int c = m - 100;
    const int d = m <= 100 ? c : 2 * c;
    dbg("AI %d, b %d/%d\n", nation, c, d);
    if (m == 100) return;
    kingdomrec &k = kingdom[nation];
    // The product is formed in 64 bits so that a large income cannot overflow it, and a penalty
    // stops at an empty treasury. At level 1 an income of 400 costs 120 gold.
    const int64_t gold = k.gold + static_cast<int64_t>(c) * getkinc0(nation) / 100;
    k.gold = static_cast<int32_t>(std::max<int64_t>(0, gold));
    // Only a bonus is recorded; a level with a penalty stores 0.
    aiset(nation, ai_levelbonus, std::max(0, c));
    for (int p = 0; p <= 8; p++) {
        // Division drops the fraction toward zero, so small incomes may not change: 3 gems at -30
        // percent lose nothing.
        const int64_t g = k.gems[p] + static_cast<int64_t>(visincget(nation, p)) * d / 100;
        k.gems[p] = static_cast<int32_t>(std::max<int64_t>(0, g));
    }
}

void aiinit(int nation)
{
    fatalif(nation > 499 || nation < 0, "aiinit");
    // The personality is drawn only while the field is still 0, so the nation keeps it in later
    // turns.
    if (aiget(nation, ai_personality) == 0) {
        aiset(nation, ai_personality, rndn(3) + 1);
        dbg("Randomizing %s to %d\n", nationname(nation, 0), aiget(nation, ai_personality));
    }
    // Scores left by the nation played before would otherwise block this nation's orders in
    // aigive.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) aiscore[c] = 0;
    clearrefused();
    aiestimate = 1;
    // About three turns in ten use the full estimates, the others the static ones.
    if (rndn(100) < 30) aiestimate = 0;
}

// Frees dedicated researchers once the grs total reaches four times the summed cost of levels 1 to
// 9; with a sum of 1000 that is 4000. Commanders without paths keep the flag.
void ai_remres(int nation)
{
    int sum = 0;
    for (int l = 1; l <= 9; l++) sum += researchcost(l);
    const int total = grs(nation);
    dbg2("ai_remres %d %d\n", total, 4 * sum);
    if (total < 4 * sum) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        // The unit number is checked before it is used as an index; this guard recurs in the loops
        // below.
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        if (haspaths(c)) unit[u].flags &= ~ded_researcher;
    }
}

namespace {

int top() { return std::min(highestland, MAXLAND - 1); }

bool teamheld(int nation, int p)
{
    return sameteam(land[p].owner, nation) && sameteam(land[p].fortowner, nation);
}

}  // namespace

// Sets the two provinces that later phases draw armies to. The first is worked out anew each turn;
// the second is remembered with a countdown and may be replaced by a siege.
void ai_pm(int nation)
{
    const int cap = kingdom[nation].capital;
    int m1 = 0;
    if (cap >= 1 && cap < MAXLAND && land[cap].owner == nation) {
        // While the capital is held, the magnet is the lowest-numbered province where the nation
        // still has the fort but has lost the land. If the capital's land is lost, the capital
        // itself is the magnet.
        for (int l = 1; l <= top(); l++) {
            if (land[l].fortowner == nation && land[l].owner != nation) {
                m1 = l;
                break;
            }
        }
    } else if (cap >= 1 && cap < MAXLAND) {
        m1 = cap;
    }
    // A nation without a capital has no home to fall back to: no magnet.
    aiset(nation, ai_magnet1, m1);

    int m2 = aiget(nation, ai_magnet2);
    int t = aiget(nation, ai_magnet2t) - 1;
    // The old target stays while turns remain and the team does not hold both its land and its
    // fort. A count of 4 thus serves the turn it is set and three more, as the countdown runs
    // before this test.
    if (!(t > 0 && m2 >= 1 && m2 < MAXLAND && !teamheld(nation, m2))) {
        m2 = 0;
        t = 0;
        if (rndn(100) < 10) {
            const int army = nationarmystr(nation);
            // An attack target is sought when the army exceeds two thirds of income, when it is
            // above 350, or by a one in ten chance. Income 300 with army 210 passes, since 600 is
            // below 630.
            if (getkinc0(nation) * 2 < army * 3 || army > 350 || rndn(100) < 10) {
                int cand[250], n = 0;
                // The bound on n keeps the list inside cand; hostile forts beyond the first 250
                // are not considered.
                for (int l = 1; l <= top() && n < 250; l++)
                    if (land[l].fortnr > 0 && landhostile(nation, l)) cand[n++] = l;
                if (n > 0) {
                    m2 = cand[rndn(n)];
                    t = dn(10) + 2;
                }
            }
        }
    }
    // The nation's own land with a fort it does not hold overrides any target chosen above. The
    // count is set back to 4 each turn this lasts.
    for (int l = 1; l <= top(); l++) {
        if (land[l].owner == nation && land[l].fortowner != nation) {
            m2 = l;
            t = 4;
            break;
        }
    }
    aiset(nation, ai_magnet2, m2);
    aiset(nation, ai_magnet2t, std::max(0, t));
}

// Orders an assault where the walls are down and the usable commanders together are stronger than
// everyone else there. All living commanders of other owners count as defenders, teammates
// included.
void ai_storm(int nation)
{
    for (int l = 1; l <= top(); l++) {
        if (land[l].owner != nation || land[l].fortowner == nation || land[l].walls > 0) continue;
        int def = 0, att = 0;
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != l) continue;
            if (unit[u].owner != nation) def += comstr(c);
            else if (aicanuse(c)) att += comstr(c);
        }
        // A tie is not enough: attackers must be strictly stronger.
        if (att <= def) continue;
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = com[c].unr;
            if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != l) continue;
            // The same filter as in the sum, so nobody is sent whose strength was not counted for
            // the attack.
            if (unit[u].owner != nation || !aicanuse(c)) continue;
            if (aigive(c, 1000, ho_stormcastle))
                dbg2("%s storming castle (good %d)\n", com[c].name, 1000);
        }
    }
}

void ai_callgod(int nation)
{
    if (!godavail(nation, nation)) return;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        if (unit[u].lnr <= 0) continue;
        // Each priest sits out one time in ten. For the rest the score grows with level, from 20
        // at level 1 to 60 at level 3.
        if (rndn(100) >= 90) continue;
        const int h = gm(c, 9);
        if (h <= 0) continue;
        if (aigive(c, 20 * h, ho_callgod)) dbg2("%s calling god (good %d)\n", com[c].name, 20 * h);
    }
}

void ai_slaves(int nation)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        const int p = unit[u].lnr;
        if (p <= 0 || p >= MAXLAND) continue;
        if (getitemfx(c, K(642), 0) <= 0) continue;
        if (land[p].owner != nation || land[p].fortowner != nation || land[p].population <= 10)
            continue;
        // A low base of 5 leaves the commander easy to win over for nearly any phase that follows.
        const int s = drn(30) + 5;
        if (aigive(c, s, ho_slaves)) dbg2("%s capture slaves (good %d)\n", com[c].name, s);
    }
}

// Sends a commander whose move was called off to the work his place offers:
// patrol at home, preaching for a priest who may; Defend elsewhere.
static void standdown(int c, int nation)
{
    const int u = com[c].unr;
    int code = ho_defend;
    if (land[unit[u].lnr].owner == nation) {
        code = ho_patrol;
        if (gm(c, 9) > 0 && canpreach(c)) code = ho_preach;
    }
    // Given directly and not through aigive: the caller has already taken the move back, and
    // aiscore is left as it was.
    giveorder(c, code);
}

// Looks at pairs of commanders moving to the same province and stops the second when poisonok
// rejects the pair. It reads the orders as they now stand, so it has to run after the movement
// phases.
void ainobadattacks(int nation)
{
    dbg("ainobadattacks\n");
    bool cloud = false;
    // One living unit with the attribute is enough to need the check; without any, the costly
    // comparison of all pairs is skipped.
    for (int u = 0; u <= highestunit && u < MAXUNITS && !cloud; u++)
        if (unit[u].hp > 0 && unit[u].owner == nation && unitattr(u, K(106), 1) > 0) cloud = true;
    if (!cloud) {
        dbg("  not necessary\n");
        return;
    }
    for (int a = 0; a <= highestcom && a < MAXCOMS; a++) {
        const int ua = com[a].unr;
        if (ua < 0 || ua >= MAXUNITS || unit[ua].hp <= 0 || unit[ua].owner != nation) continue;
        if (com[a].hostorder != ho_move || com[a].orderarg[0] <= 0) continue;
        const int t = com[a].orderarg[0];
        // b starts from 0 and not from a + 1, so that poisonok is asked with the two in either
        // role. A commander who was stopped no longer has a move order and drops out of later
        // comparisons.
        for (int b = 0; b <= highestcom && b < MAXCOMS; b++) {
            const int ub = com[b].unr;
            if (b == a || ub < 0 || ub >= MAXUNITS || unit[ub].hp <= 0 || unit[ub].owner != nation)
                continue;
            if (com[b].hostorder != ho_move || com[b].orderarg[0] != t) continue;
            if (poisonok(a, b) || rho(b) != 1) continue;
            dbg("%s stopped due to badattack\n", unitdesc(ub));
            standdown(b, nation);
        }
    }
}

void spreadaiwars()
{
    // Nations below 5 are passed over, the same bound as in ailevelpct.
    for (int n = 5; n < MAXNATIONS; n++)
        if (kingdom[n].controller == 2) spreadwartodis(n);
}

namespace {

int nphase = 0;

// Processor time of this thread in us: a phase's cost on one core, which a
// busy machine does not inflate as it does the clock on the wall.
double threadus()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1e6 * double(t.tv_sec) + 1e-3 * double(t.tv_nsec);
}

// Runs one phase, timed when the benchmark asks.
template <class F> void phase(const char *name, F f)
{
    if (!aitiming) {
        f();
        return;
    }
    const double t0 = threadus();
    f();
    const double us = threadus() - t0;
    for (int i = 0; i < nphase; i++) {
        // Names are compared by address, not by text, so times add up only when the very same
        // string is passed again.
        if (aiphasetimes[i].name == name) {
            aiphasetimes[i].usec += us;
            return;
        }
    }
    // The limit of 63 leaves room for the null entry written after the last phase.
    if (nphase < 63) {
        aiphasetimes[nphase++] = {name, us};
        aiphasetimes[nphase] = {nullptr, 0};
    }
}

// Spends the gold in steps from most to least urgent, with random rolls that vary the order
// between turns.
void recruiting(int n)
{
    const int cap = kingdom[n].capital;
    // A function rather than a saved value, because the purchases in between change the treasury.
    auto gold = [&] { return kingdom[n].gold; };
    // Keeps the calls to ai_mercs to one per turn. With chances of 25, 50 and 50 percent, no bid
    // at all is made in 0.75 * 0.5 * 0.5, or about 19 percent of turns.
    bool bid = false;
    if (gold() > 1000 || rndn(100) < 25) ai_recruitcom(n, 1, 0, cap);
    ai_recruitcom(n, 1, 10, -1);
    aikeepalive();
    ai_buydef(n, 3);
    ai_recruitcom(n, 0, 10, -1);
    aikeepalive();
    if (rndn(100) < 50) ai_recruit(n, 1, 4000, 0, -1);
    if (rndn(100) < 25) {
        ai_mercs(n);
        bid = true;
    }
    ai_recruit(n, 1, 500, 0, cap);
    ai_recruitcom(n, 1, 0, -1);
    aikeepalive();
    if (!bid && rndn(100) < 50) {
        ai_mercs(n);
        bid = true;
    }
    aikeepalive();
    ai_recruit(n, 1, 500, 0, cap);
    ai_recruit(n, 1, 1000, 0, -1);
    ai_recruit(n, 1, 1000, 0, -1);
    if (!bid && rndn(100) < 50) ai_mercs(n);
    ai_buydef(n, 15);
    // Extra recruiting depends on what is left after the purchases above, and the test for 3000
    // reads the gold once more.
    if (gold() > 1500) ai_recruit(n, 0, 3000, 0, -1);
    aikeepalive();
    if (gold() > 3000) {
        ai_recruit(n, 0, 4000, 0, -1);
        ai_buydef(n, 30);
    }
    aikeepalive();
}

}  // namespace

void ai_turn(int n)
{
    fatalif(n > 499, "aiinit");
    if (n < 0) return;
    // The units by place are kept as units move through the whole turn, not
    // looked for anew at every question; the check at its end sees that no
    // move went unsaid.
    const unitindexhold hold;
    // So are the units of each squad, which the strength sums ask for
    // squad after squad.
    const squadlisthold squads;
    nphase = 0;
    // Makes the timing list read as empty until the first phase is recorded.
    aiphasetimes[0] = {nullptr, 0};
    dbg("ai: -- running %s (turn %d) --\n", nationname(n, 0), turn);
    dbg("  gold %d, cap %d\n", kingdom[n].gold, kingdom[n].capital);
    aikeepalive();
    // Has to be the first phase, since it clears the scores against which all later orders are
    // weighed.
    phase("aiinit", [&] { aiinit(n); });
    phase("ailevelbonus", [&] { ailevelbonus(n); });
    phase("aidiplo", [&] { aidiplo(n); });
    phase("ai_remres", [&] { ai_remres(n); });
    phase("ai_dedritualist", [&] { ai_dedritualist(n); });
    phase("ai_pm", [&] { ai_pm(n); });
    phase("ai_distribute", [&] { ai_distribute(n); });
    phase("ai_depos", [&] { ai_depos(n); });
    phase("ai_arena", [&] { ai_arena(n); });
    phase("ai_prophet", [&] { ai_prophet(n); });
    aikeepalive();
    phase("ai_form", [&] { ai_form(n); });
    phase("ai_breaksiege", [&] { ai_breaksiege(n); });
    phase("ai_storm", [&] { ai_storm(n); });
    phase("ai_buildlab", [&] { ai_buildlab(n); });
    phase("ai_buildfort", [&] { ai_buildfort(n); });
    phase("ai_upgradefort", [&] { ai_upgradefort(n); });
    aikeepalive();
    // Dedicated builders come before the general temple phase, so on equal scores their orders
    // stand.
    phase("ai_dedtemple", [&] { ai_dedtemple(n); });
    phase("ai_buildtemple", [&] { ai_buildtemple(n); });
    phase("ai_dedsearch", [&] { ai_dedsearch(n); });
    phase("ai_search", [&] { ai_search(n); });
    phase("ai_callgod", [&] { ai_callgod(n); });
    phase("ai_sacrifice", [&] { ai_sacrifice(n); });
    phase("ai_forge", [&] { ai_forge(n); });
    aikeepalive();
    phase("airit_plan", [&] { airit_plan(n); });
    phase("airit", [&] { airit(n); });
    phase("ai_makemonster", [&] { ai_makemonster(n); });
    phase("ai_slaves", [&] { ai_slaves(n); });
    phase("ai_researchschool", [&] { ai_researchschool(n); });
    phase("ai_research", [&] { ai_research(n); });
    phase("ai_bloodhunt", [&] { ai_bloodhunt(n); });
    phase("ai_empowerment", [&] { ai_empowerment(n); });
    // Claims come before ai_move2thrones, which skips thrones already being claimed.
    phase("ai_claimthrones", [&] { ai_claimthrones(n); });
    phase("ai_movetomagnet1", [&] { ai_movetomagnet(n, aiget(n, ai_magnet1), 4); });
    aikeepalive();
    phase("ai_move2thrones", [&] { ai_move2thrones(n); });
    phase("ai_reanimate", [&] { ai_reanimate(n); });
    phase("ai_sneak", [&] { ai_sneak(n); });
    phase("ai_attack", [&] { ai_attack(n); });
    phase("ai_sailattack", [&] { ai_sailattack(n); });
    phase("recruiting", [&] { recruiting(n); });
    phase("ai_assassinate", [&] { ai_assassinate(n); });
    phase("ai_movetoarmies", [&] { ai_movetoarmies(n); });
    // The magnet is read when the phase runs, so it is the value ai_pm stored earlier in this turn
    // unless a phase in between has changed it.
    phase("ai_movetomagnet2", [&] { ai_movetomagnet(n, aiget(n, ai_magnet2), 7); });
    phase("ai_sailtofront", [&] { ai_sailtofront(n); });
    phase("ai_movetofront", [&] { ai_movetofront(n); });
    phase("ai_randmove", [&] { ai_randmove(n); });
    aikeepalive();
    phase("aidont", [&] {
        // Each of these late checks is left out one time in twenty, so the nation does not behave
        // the same way every turn.
        if (rndn(100) < 95) aidont(n, aiget(n, ai_magnet1));
        aikeepalive();
        if (rndn(100) < 95) aidont(n, aiget(n, ai_magnet2));
        aikeepalive();
    });
    phase("ainobadattacks", [&] {
        if (rndn(100) < 95) ainobadattacks(n);
    });
    aikeepalive();
    phase("ai_preach", [&] { ai_preach(n); });
    aikeepalive();
    phase("ai_patrol", [&] { ai_patrol(n); });
    aikeepalive();
    phase("ai_entersite", [&] { ai_entersite(n); });
    aikeepalive();
    // Runs after forging and rituals, so only gems still in store at the end are traded.
    phase("ai_gemexchange", [&] { ai_gemexchange(n); });
    bt_unitindex("ai_turn");
    bt_squadlists("ai_turn");
}
