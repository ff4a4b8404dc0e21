// Covert operations: warned assassins, uprisings, infiltrators, seducers
// without a way out, and sneakers found by the militia.
#include "host/armies/covert.h"

#include "host/armies/income.h"
#include "tests/host/armies/armiesfix.h"
#include "world/armies/hostorder.h"
#include "world/tables/monster.h"

using namespace armiesfix;

namespace {

class Covert : public Armies {
protected:
    // Tests compare this number before and after a host step, so texts already there do not
    // matter.
    static int count(int nation)
    {
        return static_cast<int>(texts(nation).size());
    }
};

TEST_F(Covert, WarnedAssassinationSendsTwoMessages)
{
    // The attribute belongs to the monster type, not to one commander, so the last line sets it to
    // 0 again. The checks between are EXPECT, which go on after a failure, so that line is still
    // reached.
    setmonattr(runfix::mon_captain, static_cast<ukey>(1059), 100);
    const int a = army(ATT, 2, 0);
    army(DEF, 2, 0);
    order(a, ho_assassinate, 0);
    const int before = count(ATT) + count(DEF);
    host_assassin();
    // Both nations are summed, so one more report to either side would give before + 3 and fail.
    EXPECT_EQ(count(ATT) + count(DEF), before + 2);
    EXPECT_TRUE(said(DEF, "was warned of an impending assassination attempt"));
    EXPECT_TRUE(said(ATT, "got warned at the last moment"));
    EXPECT_FALSE(said(ATT, "did not find any enemy commander"));
    EXPECT_EQ(com[a].hostorder, ho_hide);
    setmonattr(runfix::mon_captain, static_cast<ukey>(1059), 0);
}

TEST_F(Covert, TwoUprisingsOneWarning)
{
    land[2].unrest = 0;
    land[2].population = 5000;
    const int a = army(ATT, 2, 0);
    const int b = army(ATT, 2, 0);
    order(a, ho_uprising, 0);
    order(b, ho_uprising, 0);
    // The generator is put back after two trial draws, so the uprisings roll the same numbers.
    // This holds only while theirs are the first draws host_assassin makes. Unrest starts at 0, so
    // draws of 7 and 12 would have to leave 19.
    const gamerndstate g = gamernd;
    const int expect = drn(20) + drn(20);
    gamernd = g;
    host_assassin();
    EXPECT_EQ(land[2].unrest, expect);
    int warnings = 0;
    for (const std::string &t : texts(DEF))
        if (t.find("This could be the work of enemy spies.") != std::string::npos) warnings++;
    EXPECT_EQ(warnings, 1);
}

TEST_F(Covert, InfiltratorKeepsHisOrderOnlyInACapital)
{
    kingdom[DEF].capital = 3;
    const int a = army(ATT, 3, 0);
    const int b = army(ATT, 4, 0);
    for (int month = 0; month < 3; month++) {
        // Both orders are set anew each round, as b's has fallen back to ho_defend, so each round
        // checks one month by itself.
        order(b, ho_infiltrate, 0);
        com[a].hostorder = ho_infiltrate;
        host_assassin();
        EXPECT_EQ(com[a].hostorder, ho_infiltrate);
        EXPECT_EQ(com[b].hostorder, ho_defend);
    }
    EXPECT_TRUE(said(ATT, "The infiltration of Row 4 failed. Infiltration in this province is pointless."));
}

TEST_F(Covert, SeducerWithNowhereToGoAborts)
{
    const int s = army(ATT, 3, 0);
    army(DEF, 3, 0);
    order(s, ho_seduce, 0);
    host_assassin();
    EXPECT_TRUE(said(ATT, "With nowhere to run with the victim afterwards"));
    EXPECT_EQ(com[s].hostorder, ho_hide);
}

TEST_F(Covert, DiscoveredSneakerIsFought)
{
    land[2].pd = 60;
    const int s = army(ATT, 2, 0);
    army(DEF, 2, 3);
    order(s, ho_hide, 0);
    host_patrol();
    EXPECT_TRUE(said(ATT, "was discovered and attacked in Row 2"));
    EXPECT_TRUE(said(DEF, "A sneaking enemy was discovered by the local militia"));
    EXPECT_EQ(provbattles[2], 1);
    EXPECT_NE(com[s].hostorder, ho_hide);
}

}  // namespace
