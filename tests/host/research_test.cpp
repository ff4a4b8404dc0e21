// The research phase: points flow through the research queue, several
// levels in a month when they pay for them, with a message for each.
#include <gtest/gtest.h>

#include <string>

#include "ai/aiservices.h"
#include "host/nations/research.h"
#include "tests/host/scenario.h"
#include "world/nations/rescost.h"

using namespace scen;

namespace {

// Runs researchmonth on one nation and reads back its levels, stored points, queue and messages.
// SetUp empties the nation's levels, points and queue, so a test sets just what it needs before
// handing over a sum built from researchcost. The state is global and shared through spellstuff
// and msg. The last test leaves the queue alone and checks aifactor for several computer levels.
class Research : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        remmsg(1, 1);
        spellstuffrec &s = spellstuff[HUMAN];
        for (int i = 0; i < NSCHOOLS; i++) {
            s.reslevel[i] = 0;
            s.respoints[i] = 0;
        }
        // A slot of -1 is an empty place in the queue.
        for (int i = 0; i < RESQUEUE; i++) s.resqueue[i] = -1;
    }
    int researchmessages(int nat)
    {
        int n = 0;
        for (int m = 0; m <= highmsg; m++) n += msg[m].msgtype == 7 && msg[m].player == nat;
        return n;
    }
};

TEST_F(Research, SeveralLevelsInOneMonthEachWithItsMessage)
{
    spellstuffrec &s = spellstuff[HUMAN];
    s.resqueue[0] = 2;
    s.resqueue[1] = 2;
    s.resqueue[2] = 2;
    s.resqueue[3] = 5;
    int points = 0;
    // School 2 is queued three times, so the sum pays for its levels 1 to 3 exactly, and the 7
    // added below is what spills over.
    for (int l = 1; l <= 3; l++) points += researchcost(l);
    points += 7;
    researchmonth(HUMAN, points);
    EXPECT_EQ(s.reslevel[2], 3);
    EXPECT_EQ(researchmessages(HUMAN), 3);
    EXPECT_EQ(s.resqueue[0], 5);
    EXPECT_EQ(s.respoints[5], 7);  // the rest goes on to the next aim
    const std::string m = messagesfor(HUMAN);
    EXPECT_NE(m.find("Research in Evocation is completed\n\nEvocation has been researched to level 3.\n"
                     "Next to be researched is Thaumaturgy level 1."),
              std::string::npos)
        << m;
}

TEST_F(Research, AnEmptyQueueTakesTheFirstSchoolBelowEight)
{
    spellstuffrec &s = spellstuff[HUMAN];
    // With schools 0 and 1 at level 8, the first one left to choose is 2.
    s.reslevel[0] = 8;
    s.reslevel[1] = 8;
    researchmonth(HUMAN, researchcost(1));
    EXPECT_EQ(s.reslevel[2], 1);
    EXPECT_NE(messagesfor(HUMAN).find("Nothing next in research queue."), std::string::npos);
}

TEST_F(Research, AQueueHeadOfEightOrNineReadsAsEmpty)
{
    for (int head : {8, 9}) {
        // The first round raises school 0 to level 1, so the world is built anew before the second
        // head.
        SetUp();
        spellstuffrec &s = spellstuff[HUMAN];
        s.resqueue[0] = int16_t(head);
        researchmonth(HUMAN, researchcost(1));
        EXPECT_EQ(s.reslevel[0], 1) << head;
    }
}

TEST_F(Research, ShortPointsStayWithTheSchool)
{
    spellstuffrec &s = spellstuff[HUMAN];
    s.resqueue[0] = 4;
    researchmonth(HUMAN, researchcost(1) - 1);
    EXPECT_EQ(s.reslevel[4], 0);
    EXPECT_EQ(s.respoints[4], researchcost(1) - 1);
    EXPECT_EQ(s.resqueue[0], 4);
    EXPECT_EQ(researchmessages(HUMAN), 0);
    // The stored points count: cost - 1 from the first month and 1 now pay for the level and leave
    // 0.
    researchmonth(HUMAN, 1);
    EXPECT_EQ(s.reslevel[4], 1);
    EXPECT_EQ(s.respoints[4], 0);
}

// A computer nation of the lowest level earns research as a human does.
TEST_F(Research, ComputerFactorNeverLowersResearch)
{
    kingdom[COMP].aiset[0] = 1;
    EXPECT_EQ(aifactor(COMP), 70);
    kingdom[COMP].aiset[0] = 5;
    EXPECT_EQ(aifactor(COMP), 200);
    // A level of 9 gives 100, the same as a human nation.
    kingdom[COMP].aiset[0] = 9;
    EXPECT_EQ(aifactor(COMP), 100);
    EXPECT_EQ(aifactor(HUMAN), 100);
}

}  // namespace
