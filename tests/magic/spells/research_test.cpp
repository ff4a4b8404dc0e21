// Research: the cost grid, points carrying over levels, the start research
// of a new nation, the level-9 spells researched one at a time and the
// path names.
#include <gtest/gtest.h>

#include "magic/spells/research.h"
#include "world/game/gameconst.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "tests/magic/spells/spellfixture.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

using namespace spellfx;

// Checks how research points turn into levels and how a nation comes by its first points and its
// level-9 spells. The cost of a level depends on the game's research setting, and the other tests
// build on setting 2, where the first levels cost 50, 100 and 200. Points and levels live in the
// global spellstuff record of a nation, so a test writes or clears that record before it calls a
// function. Tests with random draws set the seed first, which makes their outcome repeatable.
constexpr int nat = 7, rival = 8;

class Research : public testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        clearworld(1);
        emptytable();
        gameinfo.research = 2;
        gameinfo.gameflags = 0;
        startresearch = 50;
        // Nation attributes are emptied before and after a test, so that the blood attribute one
        // test sets cannot change the draws of another.
        for (int n : {nat, rival}) setnationattrs(n, {});
    }
    void TearDown() override
    {
        for (int n : {nat, rival}) setnationattrs(n, {});
    }
};

TEST_F(Research, CostOfEveryLevelAtEverySetting)
{
    // Rows: levels 1..9; columns: settings 0..4.
    constexpr int grid[9][5] = {
        {20, 25, 50, 100, 200},         {25, 50, 100, 200, 400},       {50, 100, 200, 400, 700},
        {100, 200, 400, 700, 1300},     {200, 400, 700, 1300, 2400},   {400, 700, 1300, 2400, 4400},
        {700, 1300, 2400, 4400, 8100},  {1300, 2400, 4400, 8100, 14900}, {2400, 4400, 8100, 14900, 14900},
    };
    // The grid is one series read from different starts: a step up in setting costs the same as a
    // step up in level. Level 2 at setting 0 and level 1 at setting 1 both cost 25. The series
    // ends at 14900, so level 9 costs that at setting 3 and at setting 4.
    for (int s = 0; s <= 4; s++) {
        gameinfo.research = uint8_t(s);
        for (int l = 1; l <= 9; l++) EXPECT_EQ(researchcost(l), grid[l - 1][s]) << "setting " << s << " level " << l;
        // Levels below 1 cost nothing, and those above 9 cost as much as level 9.
        EXPECT_EQ(researchcost(0), 0);
        EXPECT_EQ(researchcost(-3), 0);
        EXPECT_EQ(researchcost(12), researchcost(9));
    }
    gameinfo.research = 9;  // read as the hardest setting
    EXPECT_EQ(researchcost(1), 200);
}

TEST_F(Research, PointsCarryOverLevels)
{
    // At setting 2 the 160 points pay 50 for level 1 and 100 for level 2, and 10 stay. From level
    // 8 the last level costs 8100, and the 777 left over are lost because level 9 stores no
    // points.
    struct row {
        const char *why;
        int startlevel, startpts, add, level, pts;
    } rows[] = {
        {"exactly one level", 0, 0, 50, 1, 0},
        {"two levels with a rest", 0, 0, 160, 2, 10},
        {"short of the next", 1, 0, 99, 1, 99},
        {"up to the top, rest dropped", 8, 0, 8100 + 777, 9, 0},
        {"the top keeps nothing", 9, 0, 500, 9, 0},
    };
    for (const row &r : rows) {
        spellstuff[nat].reslevel[2] = int16_t(r.startlevel);
        spellstuff[nat].respoints[2] = r.startpts;
        addresearchpts(nat, 2, r.add);
        EXPECT_EQ(spellstuff[nat].reslevel[2], r.level) << r.why;
        EXPECT_EQ(spellstuff[nat].respoints[2], r.pts) << r.why;
    }
    // Bad nations and schools change nothing.
    addresearchpts(-1, 2, 50);
    addresearchpts(nat, 8, 50);
    addresearchpts(nat, -1, 50);
    EXPECT_EQ(spellstuff[nat].respoints[2], 0);
}

TEST_F(Research, StartResearchByMagicScale)
{
    // The total is startresearch times 3 less the scale: 50 * (3 - 3) = 0 here, and 50 * (3 + 3) =
    // 300 with scale -3. Split over seven schools, 300 / 7 = 42.9 is rounded to 43, which is still
    // short of the 50 for level 1.
    dominion[nat].scale[5] = 3;  // drain 3
    givestartresearch(nat);
    for (int s = 0; s < NSCHOOLS; s++) EXPECT_EQ(spellstuff[nat].respoints[s], 0);

    dominion[nat].scale[5] = -3;  // magic 3: 300 points, 43 to each school but Divine
    givestartresearch(nat);
    for (int s = 0; s < 7; s++) {
        EXPECT_EQ(spellstuff[nat].reslevel[s], 0);
        EXPECT_EQ(spellstuff[nat].respoints[s], 43) << s;
    }
    EXPECT_EQ(spellstuff[nat].respoints[7], 0);

    // A disciple starts by its team leader's scale.
    kingdom[rival].nationnr = nat;
    // Drain 3 of its own would give the disciple nothing, so the 43 can only come from the
    // leader's scale.
    dominion[rival].scale[5] = 3;
    givestartresearch(rival);
    EXPECT_EQ(spellstuff[rival].respoints[0], 43);
}

// The total a school holds, levels included, at setting 2.
int schooltotal(int n, int s)
{
    int t = spellstuff[n].respoints[s];
    // Points spent on levels are added back: a school given 100 points stands at level 1 with 50
    // left, and 50 + 50 = 100.
    for (int l = 1; l <= spellstuff[n].reslevel[s]; l++) t += researchcost(l);
    return t;
}

TEST_F(Research, RandomStartResearchDrawsSchools)
{
    gameinfo.gameflags = 0x800;
    dominion[nat].scale[5] = 0;  // 150 points: 50, 50, 50
    setgamernd(1234);
    // The expected schools are drawn ahead from the same seed, then the seed is set again so that
    // givestartresearch repeats those draws. One more draw, or a different bound than 6, would
    // break the match.
    const int first[3] = {rndn(6), rndn(6), rndn(6)};
    setgamernd(1234);
    givestartresearch(nat);
    int expect[NSCHOOLS] = {};
    // A school can be drawn more than once, so its points add up.
    for (int d : first) expect[d] += 50;
    for (int s = 0; s < NSCHOOLS; s++) EXPECT_EQ(schooltotal(nat, s), expect[s]) << s;

    // The last draw takes only the rest; no blood magic without blood.
    startresearch = 17;  // 3 x 17 = 51: 50 then 1
    int seen[NSCHOOLS] = {};
    for (int seed = 1; seed < 60; seed++) {
        // Without a fresh world the points of the seed before would be counted in this total.
        clearworld(1);
        gameinfo.gameflags = 0x800;
        gameinfo.research = 2;
        setgamernd(seed);
        givestartresearch(nat);
        int total = 0;
        for (int s = 0; s < NSCHOOLS; s++) {
            total += schooltotal(nat, s);
            if (schooltotal(nat, s) > 0) seen[s]++;
        }
        ASSERT_EQ(total, 51);
    }
    EXPECT_EQ(seen[6], 0) << "blood magic";
    EXPECT_EQ(seen[7], 0) << "divine";
    // With this attribute school 6 can be drawn as well. A single seed may miss it, so the test
    // only asks that one of the 59 seeds hits it.
    setnationattrs(nat, {{208, 1}});
    int blood = 0;
    for (int seed = 1; seed < 60; seed++) {
        clearworld(1);
        gameinfo.gameflags = 0x800;
        setgamernd(seed);
        givestartresearch(nat);
        if (schooltotal(nat, 6) > 0) blood++;
    }
    EXPECT_GT(blood, 0) << "a blood nation draws blood magic too";
}

TEST_F(Research, LevelNineSpellsOneAtATime)
{
    mkspell(1, {"Basic", 0, 1, 0, 1, 1});
    mkspell(2, {"Epic One", 5, 9, 4, 5, 10050});
    mkspell(3, {"Epic Two", 5, 9, 4, 5, 10050});
    mkspell(4, {"Other School", 4, 9, 4, 5, 10050});
    mkspell(5, {"Rival Only", 5, 9, 4, 5, 10050, {{278, rival}}});
    // Starts at -1, so that the 0 below shows the count was written. Spell 1 is left out for its
    // level, spell 4 for its school, and spell 5 counts only for the rival its attribute names.
    int done = -1;
    EXPECT_EQ(countlevel9spells(nat, 5, &done), 2);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(countlevel9spells(rival, 5, nullptr), 3);

    // The answer is the slot in the nation's list. A spell already there keeps its slot, and -1
    // means nothing was added.
    EXPECT_EQ(addepicspell(nat, 3), 0);
    EXPECT_EQ(addepicspell(nat, 3), 0) << "already there";
    EXPECT_EQ(addepicspell(nat, 2), 1);
    EXPECT_EQ(addepicspell(nat, 0), -1);
    EXPECT_EQ(addepicspell(-1, 2), -1);
    EXPECT_EQ(epicspellindex(nat, 2), 1);
    EXPECT_EQ(epicspellindex(nat, 4), -1);
    EXPECT_EQ(countlevel9spells(nat, 5, &done), 2);
    EXPECT_EQ(done, 2);
    // The last argument 1 leaves out spells the nation has, and 0 lets them be drawn again.
    EXPECT_EQ(randomlevel9spell(nat, 5, 1), 0) << "nothing new left";
    setgamernd(5);
    const int pick = randomlevel9spell(nat, 5, 0);
    EXPECT_TRUE(pick == 2 || pick == 3);
    EXPECT_EQ(randomlevel9spell(nat, -1, 0), 0);
    setgamernd(5);
    EXPECT_EQ(randomlevel9spell(nat, 5, 0), pick) << "same seed, same spell";

    // A full list takes no more.
    for (int i = 0; i < SPELLVALS; i++) spellstuff[rival].spellval[i] = int16_t(100 + i);
    EXPECT_EQ(addepicspell(rival, 2), -1);
    EXPECT_EQ(epicspellindex(rival, 100 + SPELLVALS - 1), SPELLVALS - 1);
}

TEST_F(Research, PathNames)
{
    const char *names[] = {"Fire", "Air", "Water", "Earth", "Astral", "Death", "Nature", "Glamour", "Blood", "Holy"};
    for (int p = 0; p < 10; p++) EXPECT_STREQ(pathname(p), names[p]);
    EXPECT_STREQ(pathname(10), "Unknown path");
    EXPECT_STREQ(pathname(-1), "Unknown path");
    // These names go with codes, not just paths: 9 reads Priest here but Holy in pathname, codes
    // from 51 up stand for groups, and -1 gives the same word as 54.
    struct row {
        int code;
        const char *name;
    } rows[] = {{0, "Fire"}, {8, "Blood"}, {9, "Priest"}, {51, "element"}, {52, "sorcery"},
                {53, "all"}, {55, "all10"}, {56, "all8"}, {54, "nomag"}, {-1, "nomag"}};
    for (const row &r : rows) EXPECT_STREQ(pathcodename(r.code), r.name) << r.code;
}

}  // namespace
