// Attack and movement phases: the strength an attack needs, gathering at
// the province with the most loose troops, and weak attacks on a magnet
// called off.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/provinces/provquery.h"
#include "ai/values/values.h"
#include "tests/ai/aifx.h"
#include "orders/rho.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/tables/monster.h"
#include "world/armies/armyval.h"
#include "world/armies/moveflags.h"
#include "world/nations/nation.h"
#include "world/provinces/provquery.h"
#include "world/provinces/terrain.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"

namespace {

using namespace aifx;

constexpr int N = 5;
constexpr int CAP = CAPS[0];

class AiMove : public ::testing::Test {
protected:
    int cmdr = -1;
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        cmdr = firstcommander(N);
        for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
    }
    // The commander alone in the capital, his strength tuned to exactly s by
    // his hit points; false when no hit points give it.
    bool alone(int s)
    {
        const int u = com[cmdr].unr;
        unit[u].lnr = CAP;
        for (int k = 0; k < COMSQUADS; k++) com[cmdr].squad[k] = -1;
        for (int c = 0; c <= highestcom; c++)
            if (c != cmdr && com[c].unr >= 0) unit[com[c].unr].lnr = CAP + 1;
        for (int hp = 1; hp < 2000; hp++) {
            unit[u].hp = static_cast<int16_t>(hp);
            if (comstr(cmdr) == s) return true;
            if (comstr(cmdr) > s) break;
        }
        return false;
    }
};

TEST_F(AiMove, AnArmyOfOneHundredFiftyNeverAttacks)
{
    // Every neighbour of the capital is an undefended independent province.
    for (int i = 0; i < MAXNBR && landmap[CAP].nbr[i] > 0; i++) {
        const int t = landmap[CAP].nbr[i];
        if (land[t].owner == 0) land[t].pd = 0;
    }
    int s = 150;
    while (!alone(s) && s < 170) s++;
    if (s != 150) GTEST_SKIP() << "no hit points give exactly 150";
    int attacks = 0;
    for (int seed = 1; seed <= 40; seed++) {
        setgamernd(seed);
        aiestimate = 0;
        aiscore[cmdr] = 0;
        giveorder(cmdr, ho_defend);
        ai_attack(N);
        attacks += com[cmdr].hostorder == ho_move;
    }
    EXPECT_EQ(attacks, 0);
    int t = 151;
    while (!alone(t) && t < 200) t++;
    attacks = 0;
    for (int seed = 1; seed <= 40; seed++) {
        setgamernd(seed);
        aiscore[cmdr] = 0;
        giveorder(cmdr, ho_defend);
        ai_attack(N);
        if (com[cmdr].hostorder == ho_move) {
            attacks++;
            EXPECT_EQ(aiscore[cmdr], t / 5);
            EXPECT_TRUE(landhostile(N, com[cmdr].orderarg[0]));
        }
    }
    EXPECT_GT(attacks, 0) << "an army of " << t;
}

TEST_F(AiMove, EveryLeaderlessCommanderHeadsForTheSameTroops)
{
    // More loose troops beside the capital than in it.
    for (int n = 0; n < 30; n++) unitof(NATS[0].unit1, N, CAP + 1);
    int movers = 0;
    for (int c = 0; c <= highestcom; c++) {
        if (com[c].unr < 0) continue;
        for (int k = 0; k < COMSQUADS; k++) com[c].squad[k] = -1;
        unit[com[c].unr].lnr = CAP;
    }
    ai_movetoarmies(N);
    for (int c = 0; c <= highestcom; c++) {
        if (com[c].unr < 0 || !aicanuse(c)) continue;
        EXPECT_EQ(com[c].hostorder, ho_move) << c;
        EXPECT_EQ(com[c].orderarg[0], CAP + 1) << c;
        movers++;
    }
    EXPECT_GE(movers, 2);
}

// Two provinces of one nation: the commanders without a squad go where the
// most loose troops stand, and once the capital's recruits outnumber the
// troops they marched to, they are sent back the next month. The shuffling
// of a nation's armies between its provinces comes from that choice.
TEST_F(AiMove, LeaderlessCommandersFollowTheLooseTroopsBackAndForth)
{
    std::vector<int> leaders;
    for (int c = 0; c <= highestcom; c++) {
        if (com[c].unr < 0) continue;
        for (int k = 0; k < COMSQUADS; k++) com[c].squad[k] = -1;
        unit[com[c].unr].lnr = CAP;
        if (aicanuse(c)) leaders.push_back(c);
    }
    ASSERT_GE(leaders.size(), 2u);
    for (int n = 0; n < 30; n++) unitof(NATS[0].unit1, N, CAP + 1);
    ai_movetoarmies(N);
    for (int c : leaders) {
        EXPECT_EQ(com[c].hostorder, ho_move) << c;
        EXPECT_EQ(com[c].orderarg[0], CAP + 1) << c;
    }
    // The next month: they stand beside those troops, and the capital's
    // recruits are more.
    for (int c : leaders) {
        unit[com[c].unr].lnr = CAP + 1;
        aiscore[c] = 0;
        giveorder(c, ho_defend);
    }
    for (int n = 0; n < 40; n++) unitof(NATS[0].unit1, N, CAP);
    ai_movetoarmies(N);
    for (int c : leaders) {
        EXPECT_EQ(com[c].hostorder, ho_move) << c;
        EXPECT_EQ(com[c].orderarg[0], CAP) << c;
    }
}

TEST_F(AiMove, WeakAttacksOnAMagnetAreCalledOff)
{
    // An enemy's strong capital as the magnet, a lone commander marching on
    // it from home.
    addnation(1);
    const int magnet = CAPS[1];
    const int u = com[cmdr].unr;
    unit[u].lnr = CAP + 1;
    for (int k = 0; k < COMSQUADS; k++) com[cmdr].squad[k] = -1;
    com[cmdr].hostorder = ho_move;
    com[cmdr].orderarg[0] = magnet;
    ASSERT_LT(comstr(cmdr), 50 + landstr(land[magnet].owner, magnet) / 2);
    aidont(N, magnet);
    EXPECT_EQ(com[cmdr].hostorder, ho_patrol) << "at home he patrols instead";
    // A magnet held by the nation's team is left alone.
    com[cmdr].hostorder = ho_move;
    com[cmdr].orderarg[0] = CAP;
    aidont(N, CAP);
    EXPECT_EQ(com[cmdr].hostorder, ho_move);
}

// Tunes the lone commander's hit points until his strength is s; false
// when no hit points give it.
bool tune(int c, int s)
{
    const int u = com[c].unr;
    for (int hp = 1; hp < 3000; hp++) {
        unit[u].hp = static_cast<int16_t>(hp);
        if (comstr(c) == s) return true;
        if (comstr(c) > s) break;
    }
    return false;
}

// An army of a slow leader and a quicker companion whose movement points
// share no bit (8 and 16), too weak to attack apart (100 each) and strong
// enough together, marches on its undefended neighbours at the slower pace:
// a nation whose armies mix such commanders still leaves home.
TEST_F(AiMove, ASlowLeaderAndAQuickCompanionAttackTogether)
{
    for (int i = 0; i < MAXNBR && landmap[CAP].nbr[i] > 0; i++) {
        const int t = landmap[CAP].nbr[i];
        if (land[t].owner == 0) land[t].pd = 0;
    }
    int mate = -1;
    for (int c = cmdr + 1; c <= highestcom && mate < 0; c++)
        if (com[c].unr >= 0 && c != kingdom[N].god) mate = c;
    ASSERT_GE(mate, 0);
    for (int c = 0; c <= highestcom; c++) {
        if (com[c].unr < 0) continue;
        for (int k = 0; k < COMSQUADS; k++) com[c].squad[k] = -1;
        unit[com[c].unr].lnr = c == cmdr || c == mate ? CAP : CAP + 1;
    }
    // Each on a type of his own: the leader slow, the companion quick. The
    // borrowed rows are put back however the test ends.
    constexpr int slow = 1990, quick = 1991;
    struct keeprows {
        monrec a = monster[slow], b = monster[quick];
        ~keeprows()
        {
            monster[slow] = a;
            monster[quick] = b;
        }
    } keep;
    monster[slow] = monster[unit[com[cmdr].unr].mnr];
    monster[quick] = monster[unit[com[mate].unr].mnr];
    // Both young: the ages drawn when the nation was set up follow whatever
    // the random stream held, and an old commander walks slower.
    for (int c : {cmdr, mate}) unit[com[c].unr].age = 20;
    monster[slow].mapmove = 12;
    monster[quick].mapmove = 20;
    unit[com[cmdr].unr].mnr = slow;
    unit[com[mate].unr].mnr = quick;
    ASSERT_TRUE(tune(cmdr, 100));
    ASSERT_TRUE(tune(mate, 100));
    ASSERT_GT(armymove(cmdr) & mv_points, 0);
    ASSERT_GT(armymove(mate) & mv_points, armymove(cmdr) & mv_points);
    ASSERT_EQ(armymove(cmdr) & armymove(mate) & mv_points, 0);
    int together = 0;
    for (int seed = 1; seed <= 40; seed++) {
        setgamernd(seed);
        aiestimate = 0;
        for (int c : {cmdr, mate}) {
            aiscore[c] = 0;
            giveorder(c, ho_defend);
        }
        ai_attack(N);
        if (com[cmdr].hostorder == ho_move && com[mate].hostorder == ho_move &&
            com[mate].orderarg[0] == com[cmdr].orderarg[0])
            together++;
    }
    EXPECT_GT(together, 0);
}

TEST_F(AiMove, AnArmyAtExactlyOnePointThreeFiveTheTargetOnlyAttacksOnTheSmallDraws)
{
    // One hostile neighbour: the others of the capital are the nation's.
    constexpr int T = CAP + W;
    for (int i = 0; i < MAXNBR && landmap[CAP].nbr[i] > 0; i++) {
        const int t = landmap[CAP].nbr[i];
        if (t != T) land[t].owner = land[t].fortowner = static_cast<int16_t>(N);
    }
    ASSERT_TRUE(landhostile(N, T));
    // A target strength that 1.35 times leaves whole: a multiple of 20.
    int m = 0;
    for (int pd = 1; pd < 200; pd++) {
        land[T].pd = static_cast<int16_t>(pd);
        m = ownerstr(T);
        if (m >= 120 && m % 20 == 0) break;
    }
    ASSERT_EQ(m % 20, 0);
    (void)alone(0);  // alone in the capital; tuned below
    struct row {
        int army;
        bool most;
    };
    int tie = 0, above = 0;
    for (const row r : {row{m * 135 / 100, false}, row{m * 135 / 100 + 1, true}}) {
        if (!tune(cmdr, r.army)) GTEST_SKIP() << "no hit points give " << r.army;
        int attacks = 0;
        for (int seed = 1; seed <= 400; seed++) {
            setgamernd(seed);
            aiestimate = 0;
            aiscore[cmdr] = 0;
            giveorder(cmdr, ho_defend);
            ai_attack(N);
            attacks += com[cmdr].hostorder == ho_move;
        }
        (r.most ? above : tie) = attacks;
    }
    // Above the tie the 90 % and 75 % draws let about two in three go; at
    // the tie only the 5 % draw of a plain factor or the 3 % draw does.
    EXPECT_GT(above, 200);
    EXPECT_GT(tie, 0);
    EXPECT_LT(tie, 60);
}

TEST_F(AiMove, StaticEstimatesSeeOnlyTheDefenceOfAProvinceHeldByAMobileArmy)
{
    addnation(1);
    const int held = CAPS[1] + 1;  // the second nation's province with loose troops
    land[held].pd = 6;
    ASSERT_GT(ownerstr(held), pdstr(held));
    EXPECT_EQ(landstrseen(held), pdstr(held));
    // Independents' troops are seen, with 25 for each mage.
    land[1].pd = 6;
    const int indie = newcom(NATS[0].startcom, 0, 1);
    ASSERT_GE(indie, 0);
    EXPECT_EQ(landstrseen(1), pdstr(1) + unitstr(com[indie].unr) + 25 * magicuser(indie));
}

TEST_F(AiMove, AnEvenSiegeIsBrokenOnlyByImmortalsInTheirOwnDominion)
{
    // The nation keeps the capital's fort while an enemy holds the land
    // around it with one commander; the nation's commander inside.
    addnation(1);
    const int enemy = NATS[1].nat;
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0) unit[com[c].unr].lnr = unit[com[c].unr].owner == N ? CAP + 1 : CAPS[1];
    const int besieger = newcom(NATS[1].startcom, enemy, CAP);
    ASSERT_GE(besieger, 0);
    land[CAP].owner = static_cast<int16_t>(enemy);
    unit[com[cmdr].unr].lnr = CAP;
    for (int k = 0; k < COMSQUADS; k++) com[cmdr].squad[k] = com[besieger].squad[k] = -1;
    const int s = comstr(besieger);
    ASSERT_TRUE(tune(cmdr, s) || tune(cmdr, s + 1));
    const bool equal = comstr(cmdr) == s;
    if (!equal) GTEST_SKIP() << "no hit points give the besieger's strength";
    monrec &mon = monster[unit[com[cmdr].unr].mnr];
    const auto oldflags = mon.flags;
    struct row {
        bool immortal;
        int domstr;
        bool breaks;
    };
    const row rows[] = {
        {false, 3, false},  // even: mortals stay inside
        {true, 3, true},    // an immortal in his own dominion goes out
        {true, 0, false},   // without dominion even an immortal stays
        {true, -3, false},  // in another's dominion too
    };
    for (const row &r : rows) {
        mon.flags = r.immortal ? (oldflags | mf_immortal) : (oldflags & ~mf_immortal);
        land[CAP].domnation = static_cast<int16_t>(r.domstr < 0 ? enemy : N);
        land[CAP].domstr = static_cast<int16_t>(r.domstr < 0 ? -r.domstr : r.domstr);
        aiscore[cmdr] = 0;
        giveorder(cmdr, ho_defend);
        ai_breaksiege(N);
        EXPECT_EQ(com[cmdr].hostorder == ho_breaksiege, r.breaks) << r.immortal << " " << r.domstr;
    }
    // Stronger defenders go out whoever they are.
    mon.flags = oldflags & ~mf_immortal;
    land[CAP].domstr = 0;
    ASSERT_TRUE(tune(cmdr, comstr(cmdr) + 20) || tune(cmdr, comstr(cmdr) + 40));
    aiscore[cmdr] = 0;
    giveorder(cmdr, ho_defend);
    ai_breaksiege(N);
    EXPECT_EQ(com[cmdr].hostorder, ho_breaksiege);
    mon.flags = oldflags;
}

}  // namespace

namespace {

using namespace aifx;

void sailattr(int n, int key, int v)
{
    nationrec &r = nation[n];
    for (int i = 0; i < NATIONATTRS - 1; i++)
        if (r.attrkey[i] == key || r.attrkey[i] == 0) {
            if (r.attrkey[i] == 0) r.attrkey[i + 1] = 0;
            r.attrkey[i] = key;
            r.attrval[i] = v;
            return;
        }
}

// The top row of the grid is sea: every province of the second row is a
// coast the nation's ships reach over it, and its dominion lets it sail.
TEST_F(AiMove, ASeaAttackMayChangeTargetAndTheLastSuccessCounts)
{
    for (int x = 0; x < W; x++) {
        const int s = at(x, 0);
        landmap[s].terrain |= tmask(tb_sea);
        land[s].owner = land[s].fortowner = 0;
    }
    for (int l = 1; l <= highestland; l++) {
        land[l].domnation = static_cast<int16_t>(N);
        land[l].domstr = 3;
        if (land[l].owner == 0 && !issea(l)) land[l].pd = 1;
    }
    gameinfo.saildist = 6;
    sailattr(N, 381, 1);  // its armies sail in their dominion
    (void)alone(0);
    ASSERT_TRUE(tune(cmdr, 600) || tune(cmdr, 601) || tune(cmdr, 602));
    const int d = comstr(cmdr);
    ASSERT_TRUE(cansail(cmdr));
    // The coasts it may attack: hostile, reachable, and weak enough that
    // no draw decides.
    std::vector<int> coasts;
    for (int t = 1; t <= highestland; t++)
        if (landhostile(N, t) && maysail(cmdr, t)) {
            ASSERT_LT(3 * ownerstr(t), 2 * d) << t;
            coasts.push_back(t);
        }
    ASSERT_GE(coasts.size(), 3u);
    int changed = 0;
    for (int seed = 1; seed <= 40; seed++) {
        aiscore[cmdr] = 0;
        giveorder(cmdr, ho_defend);
        // The draws the phase makes: whether this army tries (one in two),
        // then one province for each try; replayed here to know which
        // coasts it found, in order.
        setgamernd(seed);
        if (rndn(100) >= 50) continue;
        std::vector<int> found;
        for (int k = 0; k < highestland / 2 + 1; k++) {
            const int t = rndn(highestland) + 1;
            if (std::find(coasts.begin(), coasts.end(), t) != coasts.end()) found.push_back(t);
        }
        setgamernd(seed);
        ai_sailattack(N);
        if (found.empty()) {
            EXPECT_NE(com[cmdr].hostorder, ho_move) << seed;
            continue;
        }
        ASSERT_EQ(com[cmdr].hostorder, ho_move) << seed;
        EXPECT_EQ(com[cmdr].orderarg[0], found.back()) << seed;
        EXPECT_EQ(aiscore[cmdr], d / 6);
        changed += found.front() != found.back();
    }
    EXPECT_GT(changed, 0) << "some month found a second coast after the first";
    sailattr(N, 381, 0);
}

}  // namespace
