// The research screen: schools queued by a click (never past level 9 nor
// past nine entries), the queue read back with each school's coming
// levels, entries taken out, single spells chosen under slow research, and
// the queue carried in the order file to the host, who researches it in
// order.
#include "tests/screens/magic/magicfix.h"

#include <cstdio>

#include "gamefiles/orderfile.h"
#include "host/nations/research.h"
#include "screens/magic/researchscreen.h"
#include "world/nations/rescost.h"
#include "world/nations/resqueue.h"
#include "world/tables/worldrecs.h"

using namespace magicfx;

namespace researchtest {

// Binds the screen to nat_a in a function without arguments, the form in which rec runs it.
void screen() { viewresearch(nat_a); }

class Research : public MagicWorld {
protected:
    // A copy of the whole record, because a test may switch flags in gameinfo; SetUp takes it
    // again once the base class has done its part.
    gameinforec keptinfo = gameinfo;
    void SetUp() override
    {
        MagicWorld::SetUp();
        keptinfo = gameinfo;
        // With each school at level 1 and no points, the first entry for a school aims at level 2
        // unless a test sets the level itself.
        for (int s = 0; s < NSCHOOLS; s++) {
            spellstuff[nat_a].reslevel[s] = 1;
            spellstuff[nat_a].respoints[s] = 0;
        }
        // A negative entry marks the end of the queue, so filling it with -1 empties it.
        for (int16_t &q : spellstuff[nat_a].resqueue) q = -1;
    }
    void TearDown() override
    {
        gameinfo = keptinfo;
        MagicWorld::TearDown();
    }
    static std::vector<int> queued()
    {
        std::vector<int> v;
        // The index test comes first, since a full queue has no -1 to stop at.
        for (int i = 0; i < RESQUEUE && spellstuff[nat_a].resqueue[i] >= 0; i++) v.push_back(spellstuff[nat_a].resqueue[i]);
        return v;
    }
    // Clicks on the school's button, n times.
    static std::string clicks(int school, int n)
    {
        // Two clicks on school 2 give "-", "clickid 12", "-", "clickid 12", "-", one to a line.
        std::string s = "-\n";
        for (int i = 0; i < n; i++) s += "clickid " + std::to_string(10 + school) + "\n-\n";
        return s;
    }
};

TEST_F(Research, TheScreenWithAnEmptyQueue)
{
    const std::string r = rec(screen, "-\n");
    expectrecord("magic_research_empty.txt", r);
    EXPECT_TRUE(shows(r, "Research Queue is empty"));
    EXPECT_TRUE(shows(r, "Research speed: 0 rp per month"));
}

TEST_F(Research, ClickingSchoolsFillsTheQueue)
{
    spellstuff[nat_a].reslevel[0] = 9;
    spellstuff[nat_a].reslevel[2] = 3;
    struct row {
        const char *name;
        int school, clicks;
        std::vector<int> queue;
    };
    const row rows[] = {
        {"a school at level 9 adds nothing", 0, 1, {}},
        {"a school twice", 2, 2, {2, 2}},
        {"nine entries take no more", 1, 12, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // SetUp runs once for the whole table, so the entries of the row before have to go here.
        for (int16_t &q : spellstuff[nat_a].resqueue) q = -1;
        rec(screen, clicks(r.school, r.clicks));
        EXPECT_EQ(queued(), r.queue);
    }
}

TEST_F(Research, ASchoolQueuedTwiceShowsTwoLevels)
{
    // From level 3 the first entry stands for level 4 and the second for 5: the screen counts the
    // school's earlier entries too.
    spellstuff[nat_a].reslevel[2] = 3;
    const std::string r = rec(screen, clicks(2, 2));
    expectrecord("magic_research_queue.txt", r);
    const std::string last = lastframe(r);
    const std::string name = schoolname(2);
    EXPECT_TRUE(shows(last, name + " level 4"));
    EXPECT_TRUE(shows(last, name + " level 5"));
}

TEST_F(Research, ClickingAnEntryTakesItOut)
{
    for (int s : {1, 2, 3}) addresearch(nat_a, s);
    // Id 1001 hits the entry at index 1, which holds school 2; the entry behind it moves up.
    rec(screen, "-\nclickid 1001\n-\n");
    EXPECT_EQ(queued(), (std::vector<int>{1, 3}));
}

TEST_F(Research, SlowResearchQueuesSingleLevelNineSpells)
{
    gameinfo.gameflags |= 0x1000;
    spellstuff[nat_a].reslevel[0] = 8;
    spell[sp_spark].reslevel = 9;
    spellbook[nat_a][0] = -1;  // Spark is not known yet
    // This run only finds where Spark is drawn. It queues nothing, as the school's click merely
    // opens the choice, so the next run can repeat it.
    const std::string first = rec(screen, clicks(0, 1));
    EXPECT_TRUE(shows(lastframe(first), "Level 9")) << "the school's level-9 spells to choose from";
    rec(screen, clicks(0, 1) + clickon(lastframe(first), "Spark") + "\n-\n");
    // Here the entry holds a spell's number where it otherwise holds a school's.
    EXPECT_EQ(queued(), (std::vector<int>{sp_spark}));
    EXPECT_EQ(researchqueuepos(nat_a, sp_spark), 0);
    spellstuff[nat_a].reslevel[3] = 8;
    for (int16_t &q : spellstuff[nat_a].resqueue) q = -1;
    rec(screen, clicks(3, 1));
    EXPECT_EQ(queued(), (std::vector<int>{3})) << "Construction goes on by levels";
}

TEST_F(Research, TheQueueTravelsInTheOrderFileAndTheHostResearchesItInOrder)
{
    // substr(2) cuts the leading "-" line off the later scripts, which would otherwise double the
    // one before.
    rec(screen, clicks(2, 1) + clicks(4, 1).substr(2) + clicks(2, 1).substr(2));
    ASSERT_EQ(queued(), (std::vector<int>{2, 4, 2}));
    std::FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    p2hd(nat_a, f);
    // Emptied between writing and reading, so that what is queued afterwards can only come from
    // the file.
    for (int16_t &q : spellstuff[nat_a].resqueue) q = -1;
    std::rewind(f);
    ASSERT_EQ(get2hdata(nat_a, f, 1), 1);
    std::fclose(f);
    EXPECT_EQ(queued(), (std::vector<int>{2, 4, 2}));
    // Points for the first two aims only: school 2 rises, then school 4.
    researchmonth(nat_a, researchcost(2) + researchcost(2));
    EXPECT_EQ(spellstuff[nat_a].reslevel[2], 2);
    EXPECT_EQ(spellstuff[nat_a].reslevel[4], 2);
    EXPECT_EQ(queued(), (std::vector<int>{2}));
    // School 2 now stands at level 2, so its remaining entry costs the price of level 3.
    researchmonth(nat_a, researchcost(3));
    EXPECT_EQ(spellstuff[nat_a].reslevel[2], 3);
    EXPECT_TRUE(queued().empty());
}

}  // namespace researchtest
