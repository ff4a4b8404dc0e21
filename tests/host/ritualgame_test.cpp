// A ritual ordered in the fixture game and hosted by the built program: the
// nation's own summoning ritual as a monthly order, hosted twice with the
// seam fixed.
#include <gtest/gtest.h>

#include "tests/host/hosttwice.h"
#include "tests/host/scenario.h"
#include "magic/spells/spellbook.h"
#include "world/armies/hostorder.h"

using namespace scen;

namespace {

constexpr int s_oath = 900;        // the human nation's own summoning ritual
constexpr int mon_sentinel = 2393;  // what it calls

class RitualGame : public ::testing::Test {
protected:
    sandbox box;
    void SetUp() override
    {
        buildworld();
        spellstuff[HUMAN].reslevel[0] = 3;
        kingdom[HUMAN].gems[4] = 40;
        land[1].lab = 1;  // rituals are cast in a laboratory
        addtospellbook(s_oath, HUMAN);
        comrec &w = com[0];  // the human nation's god, in its capital
        w.path[4] = 3;
        w.hostorder = ho_monthlyritual;
        w.orderarg[0] = s_oath;
        w.orderarg[1] = 12;
        w.orderarg[2] = 1;
        writeworld();
        writeorders(HUMAN, PASSWORD);
    }
    static int sentinels()
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].mnr == mon_sentinel && unit[u].owner == HUMAN && unit[u].lnr == 1) n++;
        return n;
    }
};

TEST_F(RitualGame, AMonthlySummoningHostedTwiceWritesTheSameFiles)
{
    const result r = hosttwicesame(box);
    ASSERT_EQ(r.code, 0) << r.err;

    ASSERT_TRUE(loadhosted());
    EXPECT_GE(sentinels(), 2);
    EXPECT_NE(messagesfor(HUMAN).find("has cast Wake the Oath Sentinels."), std::string::npos) << messagesfor(HUMAN);
    EXPECT_EQ(com[0].hostorder, ho_monthlyritual);
}

}  // namespace
