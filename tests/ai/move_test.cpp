// Attack and movement phases: the strength an attack needs, gathering at
// the province with the most loose troops, and weak attacks on a magnet
// called off.
#include <gtest/gtest.h>

#include "ai/provinces/provquery.h"
#include "ai/values/values.h"
#include "tests/ai/aifx.h"
#include "orders/rho.h"
#include "world/armies/hostorder.h"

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

}  // namespace
