// The battle log: what a line keeps, the cap that keeps the newest lines, and
// the mark and flush that put an action's summary before its details.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/battle/batlog.h"

namespace {

// Checks the battle log, a global array of lines whose last used index is batlog_last, -1 when
// empty. Lines are appended by batlog or batlogf; batlog_mark remembers a position and a level,
// and batlog_flush reorders what was written since then. The array, mark and scroll outlive a
// test, so the fixture resets them before and after each one.
class BatLog : public ::testing::Test {
protected:
    void SetUp() override { batlog_reset(); }
    void TearDown() override { batlog_reset(); }
};

std::vector<int> levels()
{
    std::vector<int> v;
    // batlog_last is an index and not a count, hence the inclusive bound; an empty log gives an
    // empty vector.
    for (int i = 0; i <= batlog_last; i++) v.push_back(batloglines[i].level);
    return v;
}

TEST_F(BatLog, LineKeepsItsUnitsLevelAndText)
{
    batlog(12, 34, 3, "%s hits %s for %d", "Archer", "Knight", 7);
    ASSERT_EQ(batlog_last, 0);
    const batlogline &l = batloglines[0];
    EXPECT_EQ(l.actor, 12);
    EXPECT_EQ(l.other, 34);
    EXPECT_EQ(l.level, 3);
    EXPECT_EQ(l.detail, 0);
    EXPECT_STREQ(l.text, "Archer hits Knight for 7");
    // batlogf takes no units or level: its lines get -1 for both units and level 1.
    batlogf("Battle inconsistency, round %d (calc %d, loaded %d)", 0, 5, 6);
    EXPECT_EQ(batloglines[1].actor, -1);
    EXPECT_EQ(batloglines[1].other, -1);
    EXPECT_EQ(batloglines[1].level, 1);
    EXPECT_STREQ(batloglines[1].text, "Battle inconsistency, round 0 (calc 5, loaded 6)");
}

TEST_F(BatLog, LongTextKeepsItsFirst199Characters)
{
    const std::string msg(300, 'x');
    batlog(-1, -1, 1, "%s", msg.c_str());
    EXPECT_EQ(std::string(batloglines[0].text), std::string(199, 'x'));
    // A "%" in the text written through batlogf is not read as a format.
    batlogf("%s", "100% sure");
    EXPECT_STREQ(batloglines[1].text, "100% sure");
}

TEST_F(BatLog, FullLogDropsTheOldestTen)
{
    // The last write finds the log full at 50000 lines: ten are dropped and one added, leaving
    // 49991. The first line left was written with i = 10, so its text says 11.
    for (int i = 0; i < BATLOGLINES + 1; i++) batlog(i, -1, 1, "line %d", i + 1);
    EXPECT_EQ(batlog_last, 49990) << "49991 lines kept";
    EXPECT_STREQ(batloglines[0].text, "line 11");
    EXPECT_EQ(batloglines[0].actor, 10);
    EXPECT_STREQ(batloglines[49990].text, "line 50001");
}

TEST_F(BatLog, FlushPutsTheSummaryFirst)
{
    batlog(-1, -1, 1, "before");
    // Set after "before", which therefore keeps its place at the front whatever its level.
    batlog_mark(3);
    const int lv[] = {4, 3, 4, 3};
    for (int i = 0; i < 4; i++) batlog(-1, -1, lv[i], "line %d", i);
    batlog_flush();
    // Lines up to the marked level 3 move ahead of the level 4 ones, and each group keeps its
    // written order: 1 and 3, then 0 and 2.
    EXPECT_EQ(levels(), (std::vector<int>{1, 3, 3, 4, 4}));
    EXPECT_STREQ(batloglines[1].text, "line 1");
    EXPECT_STREQ(batloglines[2].text, "line 3");
    EXPECT_STREQ(batloglines[3].text, "line 0");
    EXPECT_STREQ(batloglines[4].text, "line 2");
    const int detail[] = {0, 0, 0, 1, 1};
    for (int i = 0; i < 5; i++) EXPECT_EQ(batloglines[i].detail, detail[i]) << i;
    EXPECT_EQ(batlog_markpos, -1);
    // The mark is gone: lines written now are no details.
    batlog(-1, -1, 4, "after");
    EXPECT_EQ(batloglines[5].detail, 0);
}

TEST_F(BatLog, FlushWithoutMarkChangesNothing)
{
    for (int lv : {4, 3, 4, 3}) batlog(-1, -1, lv, "x");
    batlog_flush();
    EXPECT_EQ(levels(), (std::vector<int>{4, 3, 4, 3}));
}

TEST_F(BatLog, MarkOlderThanTheDroppedLinesIsForgotten)
{
    batlog_mark(1);
    // Only the last line has level 1, so a flush that still honoured the mark would move it
    // forward and change the order of levels.
    for (int i = 0; i < BATLOGLINES + 1; i++) batlog(-1, -1, i == BATLOGLINES ? 1 : 2, "x");
    EXPECT_LT(batlog_markpos, 0);
    const std::vector<int> before = levels();
    batlog_flush();
    EXPECT_EQ(levels(), before) << "no reordering once the mark fell off the log";
}

TEST_F(BatLog, SwapNeedsBothLinesInTheLog)
{
    batlog(1, -1, 1, "a");
    batlog(2, -1, 2, "b");
    // With two lines the valid indexes are 0 and 1, so 2 is just past the end; both bad swaps must
    // leave the log as it was.
    batlog_swap(0, 2);
    batlog_swap(-1, 0);
    EXPECT_STREQ(batloglines[0].text, "a");
    batlog_swap(0, 1);
    EXPECT_STREQ(batloglines[0].text, "b");
    // The whole record changes places, units and level along with the text.
    EXPECT_EQ(batloglines[0].actor, 2);
    EXPECT_EQ(batloglines[1].level, 1);
}

TEST_F(BatLog, ResetEmptiesAndForgetsScrollAndMark)
{
    batlog(-1, -1, 1, "x");
    batlog_mark(2);
    batlogscroll = 7;
    batlog_reset();
    EXPECT_EQ(batlog_last, -1);
    EXPECT_EQ(batlogscroll, 0);
    EXPECT_EQ(batlog_markpos, -1);
}

}  // namespace
