// What a computer nation researches, who researches, and how its mages
// search for sites.
#include <gtest/gtest.h>

#include <array>

#include "ai/magic/favourites.h"
#include "ai/values/values.h"
#include "tests/ai/magic/magicfx.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/rescost.h"
#include "world/provinces/sites.h"

namespace {

using namespace aifx;
using namespace magicfx;

// Tests which schools a computer nation queues for research and which mages are told to research.
// SetUp provides a mage with a research order, a laboratory and every school at level 2; the tests
// then change levels, points, goals or the option and call ai_researchschool or ai_research. A
// queue entry is a school number or, above 100, a spell number, and -1 ends the queue. TearDown
// resets the template row and the option, which are global.
constexpr int N = 5;
constexpr int CAP = CAPS[0];
constexpr int32_t TOPLEVELOPTION = 0x1000;

class AiResearch : public ::testing::Test {
protected:
    int mage = -1;
    int savedhigh = -1;
    void SetUp() override
    {
        debuglevel = 0;
        savedhigh = haitemplate;
        grid();
        addnation(0);
        gameinfo.gameflags &= ~TOPLEVELOPTION;
        mage = firstcommander(N);
        // Gives him the research points on which the score test builds its levels.
        com[mage].path[0] = 2;
        land[CAP].lab = 1;
        // Last month's research order: the nation makes research points.
        com[mage].hostorder = ho_research;
        spellstuffrec &s = spellstuff[N];
        // With no points saved up, no school starts with its next level already paid for.
        for (int sc = 0; sc < NSCHOOLS; sc++) s.reslevel[sc] = 2, s.respoints[sc] = 0;
        queue({-1, -1, -1});
        for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
        setgamernd(11);
    }
    void TearDown() override
    {
        aitemplate[ROW] = aitemplaterec{};
        haitemplate = savedhigh;
        gameinfo.gameflags &= ~TOPLEVELOPTION;
    }
    static void queue(std::array<int, 3> q)
    {
        // Empties all RESQUEUE entries first, so that nothing from an earlier case remains behind
        // the three written next.
        for (int i = 0; i < RESQUEUE; i++) spellstuff[N].resqueue[i] = -1;
        for (int i = 0; i < 3; i++) spellstuff[N].resqueue[i] = static_cast<int16_t>(q[i]);
    }
    static std::array<int, 3> queued()
    {
        const int16_t *q = spellstuff[N].resqueue;
        return {q[0], q[1], q[2]};
    }
};

TEST_F(AiResearch, AQueueOfTwoGetsNoNewEntryUnlessTheTopLevelOptionClearsIt)
{
    struct row {
        const char *name;
        bool toplevel;
        int firstlevel;  // research level of the first school queued
        bool changed;
    };
    const row rows[] = {
        {"two entries stay", false, 2, false},
        {"a school at 8 stays without the option", false, 8, false},
        {"with the option a school below 8 stays", true, 7, false},
        {"with the option a school at 8 is cleared", true, 8, true},
    };
    for (const row &r : rows) {
        if (r.toplevel) gameinfo.gameflags |= TOPLEVELOPTION;
        else gameinfo.gameflags &= ~TOPLEVELOPTION;
        // School 1 stands first in the queue, so its level decides the case: with the option on, 7
        // stays and 8 is cleared.
        spellstuff[N].reslevel[1] = static_cast<int16_t>(r.firstlevel);
        queue({1, 2, -1});
        ai_researchschool(N);
        const std::array<int, 3> q = queued();
        if (r.changed) {
            // What replaces the cleared entry depends on the generator, so the test asks just that
            // it is no longer school 1.
            EXPECT_NE(q[0], 1) << r.name;
            EXPECT_GE(q[1], 0) << r.name << ": the phase fills the queue again";
        } else {
            EXPECT_EQ(q, (std::array<int, 3>{1, 2, -1})) << r.name;
        }
    }
}

TEST_F(AiResearch, WhatLiesBehindTheQueuesEndIsNotQueued)
{
    // The -1 in the middle ends the queue, so this counts as one entry: 1 stays, a new choice
    // takes second place and the stray 2 becomes -1.
    queue({1, -1, 2});
    ai_researchschool(N);
    std::array<int, 3> q = queued();
    EXPECT_EQ(q[0], 1) << "one entry is not cleared as a full queue";
    EXPECT_GE(q[1], 0) << "the second entry is filled";
    EXPECT_EQ(q[2], -1);
    // Here the end comes first, so the queue counts as empty although 0 is a valid school number,
    // and two new entries are chosen.
    queue({-1, 0, 0});
    ai_researchschool(N);
    q = queued();
    EXPECT_GE(q[0], 0);
    EXPECT_GE(q[1], 0);
    EXPECT_EQ(q[2], -1);
}

TEST_F(AiResearch, WithTheTopLevelOptionASchoolAtEightAimsAtOneSpell)
{
    gameinfo.gameflags |= TOPLEVELOPTION;
    for (int sc = 0; sc <= 6; sc++) spellstuff[N].reslevel[sc] = 9;
    // School 2 is the one school with a level left, so the choice has to fall on it whatever the
    // seed.
    spellstuff[N].reslevel[2] = 8;
    // The price of level 9 is already there, enough for the step up from 8.
    spellstuff[N].respoints[2] = researchcost(9);
    for (int p = 0; p < 10; p++) com[mage].path[p] = 9;
    for (int seed = 1; seed <= 5; seed++) {
        setgamernd(seed);
        queue({-1, -1, -1});
        ai_researchschool(N);
        const std::array<int, 3> q = queued();
        // Must hold before the next lines use the entry as an index into spell; above 100 it is a
        // spell and not a school.
        ASSERT_GT(q[0], 100) << "seed " << seed;
        EXPECT_EQ(spell[q[0]].school, 2);
        EXPECT_EQ(spell[q[0]].reslevel, 9);
        // The school it came from is now the current one and at 8: the
        // second entry stays empty, every other school being done.
        EXPECT_EQ(q[1], -1);
    }
}

TEST_F(AiResearch, ANationThatMakesNoPointsChoosesNothing)
{
    // Replaces the one research order from SetUp. The schools at level 2 leave plenty to choose,
    // so the empty queue comes from the missing points.
    com[mage].hostorder = ho_defend;
    ai_researchschool(N);
    EXPECT_EQ(queued(), (std::array<int, 3>{-1, -1, -1}));
}

TEST_F(AiResearch, ASchoolAtLevelNineIsNeverAccepted)
{
    for (int seed = 1; seed <= 20; seed++) {
        setgamernd(seed);
        // Schools 0 to 5 are finished, which leaves school 6. It fills both entries, so the same
        // school may stand in the queue twice.
        for (int sc = 0; sc <= 5; sc++) spellstuff[N].reslevel[sc] = 9;
        spellstuff[N].reslevel[6] = 3;
        queue({-1, -1, -1});
        ai_researchschool(N);
        EXPECT_EQ(queued(), (std::array<int, 3>{6, 6, -1})) << "seed " << seed;
    }
    for (int sc = 0; sc < NSCHOOLS; sc++) spellstuff[N].reslevel[sc] = 9;
    queue({-1, -1, -1});
    ai_researchschool(N);
    EXPECT_EQ(queued(), (std::array<int, 3>{-1, -1, -1})) << "nothing left after 250 tries";
    queue({4, -1, -1});
    ai_researchschool(N);
    EXPECT_EQ(queued(), (std::array<int, 3>{-1, -1, -1})) << "a finished school leaves the queue";
}

TEST_F(AiResearch, AnUnreachedGoalDecidesTheFirstTries)
{
    struct row {
        const char *name;
        int goal;
        int school;  // where the goal leads
    };
    const row rows[] = {
        {"a spell goal leads to its school", spellof(4, 5), 4},
        {"an item goal leads to Construction", favitembase + itemof(3), 3},
    };
    for (const row &r : rows) {
        for (int seed = 1; seed <= 10; seed++) {
            setgamernd(seed);
            // follow empties the template each time, so the goal has to be written again after it.
            aitemplaterec &t = follow(N);
            t.researchgoal[0] = static_cast<int16_t>(r.goal);
            spellstuff[N].respoints[r.school] = researchcost(3);  // pays for the next level
            queue({-1, -1, -1});
            ai_researchschool(N);
            EXPECT_EQ(queued(), (std::array<int, 3>{r.school, r.school, -1})) << r.name << ", seed " << seed;
        }
    }
}

TEST_F(AiResearch, ResearchScoresAreAtLeastSix)
{
    // The raw score is three for each level that rp exceeds the schools' level: rp - 1 gives 3, rp
    // - 2 gives 6 and rp - 3 gives 9. With rp from 4 to 9 the levels set below stay between 1 and
    // 8.
    const int rp = comresearch(mage, 0);
    ASSERT_GE(rp, 4);
    ASSERT_LE(rp, 9);
    struct row {
        const char *name;
        int level;  // the level of every plain school
        bool marked;
        int want;
    };
    const row rows[] = {
        {"3 is raised to 6", rp - 1, false, 6},
        {"6 stays 6", rp - 2, false, 6},
        {"9 stays 9", rp - 3, false, 9},
        {"a dedicated researcher adds 50 to the raised score", rp - 1, true, 56},
    };
    for (const row &r : rows) {
        for (int sc = 0; sc <= 5; sc++) spellstuff[N].reslevel[sc] = static_cast<int16_t>(r.level);
        uint64_t &flags = unit[com[mage].unr].flags;
        // Sets or clears the one mark and keeps the unit's other flags.
        flags = r.marked ? flags | ded_researcher : flags & ~ded_researcher;
        // A seed whose first draw lets even an unmarked mage research.
        int seed = 1;
        // Peeking does not use up the draw, so ai_research meets the same number that was accepted
        // here. The loop ends with the generator set to that seed.
        for (setgamernd(seed); rndnpeek(100) >= 93; setgamernd(++seed)) {}
        // An order or score left from the row before could satisfy the checks even if ai_research
        // did nothing.
        for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
        com[mage].hostorder = ho_defend;
        ai_research(N);
        EXPECT_EQ(com[mage].hostorder, ho_research) << r.name;
        EXPECT_EQ(aiscore[mage], r.want) << r.name;
    }
}

TEST_F(AiResearch, MagesResearchOnlyInTheNationsLaboratories)
{
    // Starting from another order makes it visible whether ai_research touched him.
    com[mage].hostorder = ho_defend;
    unit[com[mage].unr].flags |= ded_researcher;
    land[CAP].lab = 0;
    ai_research(N);
    EXPECT_EQ(com[mage].hostorder, ho_defend) << "no laboratory";
    land[CAP].lab = 1;
    land[CAP].fortowner = 7;
    ai_research(N);
    EXPECT_EQ(com[mage].hostorder, ho_defend) << "another nation holds the fort";
    // The same mage is now accepted, which shows that the laboratory and the fort's owner, and
    // nothing about him, caused the two refusals.
    land[CAP].fortowner = N;
    ai_research(N);
    EXPECT_EQ(com[mage].hostorder, ho_research);
}

}  // namespace
