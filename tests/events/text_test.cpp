/*
 * Checks how event texts are filled in and how rows are listed for a reader. Each test builds the
 * world afresh, writes rows, and either passes a buffer to replaceplaceholders, which edits it in
 * place, or compares the string a listing function returns. The placeholder tests also count
 * random draws, since a changed count would shift the random numbers that follow.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "events/engine/keys.h"
#include "events/text/listings.h"
#include "events/text/placeholders.h"
#include "tests/events/evfix.h"
#include "world/nations/nation.h"

using namespace evfix;

namespace {

struct Text : ::testing::Test {
    void SetUp() override { build(); }
};

TEST_F(Text, ATextWithoutHashesIsUntouchedAndDrawsNothing)
{
    row(1, 0);
    char t[200] = "a plain text.";
    EXPECT_EQ(DRAWS(replaceplaceholders(1, 1, -1, t, sizeof t)), 0);
    EXPECT_STREQ(t, "a plain text.");
}

TEST_F(Text, PlaceholdersDrawOneNumberPerPassEvenWithoutGoddisname)
{
    row(1, 0);
    char t[200] = "Storms over ##landname##.";
    // Two draws mean two passes over the text.
    EXPECT_EQ(DRAWS(replaceplaceholders(1, 1, -1, t, sizeof t)), 2);
    EXPECT_STREQ(t, "Storms over Vale 1.");
}

TEST_F(Text, IndependentsNameNationZero)
{
    row(1, 0);
    char t[200] = "##natname## rules here.";
    replaceplaceholders(1, 2, -1, t, sizeof t);
    EXPECT_EQ(std::string(t), std::string(nation[0].name) + " rules here.");
}

TEST_F(Text, TargetAndSecondNationPlaceholders)
{
    row(1, 0);
    addevteff(1, ef::secondnation, B);
    unitat(0, MON, 1, A);
    comat(0, 0, "Ilsa");
    char t[300] = "##targname## meets envoys of ##natname2##.";
    // The third argument picks commander 0 as target; the other tests pass -1 for none.
    replaceplaceholders(1, 1, 0, t, sizeof t);
    EXPECT_EQ(std::string(t), std::string("Ilsa meets envoys of ") + nation[B].name + ".");
}

TEST_F(Text, TheEffectListStopsAtTwelve)
{
    row(1, 0);
    for (int i = 0; i < 15; i++) addevteff(1, ef::landgold, i + 1);
    const std::string l = evtefflist(1);
    EXPECT_NE(l.find("landgold 12"), std::string::npos) << l;
    EXPECT_EQ(l.find("landgold 13"), std::string::npos) << l;
}

TEST_F(Text, RequirementAndEffectListsOfOneRow)
{
    row(1, 0, "Fixture.");
    addevtreq(1, rk::rare, 5);
    addevtreq(1, rk::temple, 1);
    addevtreq(1, rk::pathfire + 1, 2);
    addevtreq(1, rk::chaos, 1);
    addevtreq(1, 217, 3);
    addevteff(1, ef::gold, 100);
    addevteff(1, ef::incscale, 2);
    addevteff(1, ef::delay, 2);
    addevteff(1, 180, 1);
    row(2, 0, "The sequel of the fixture.");
    // The path key one above pathfire prints as pathair, and a key without a name prints as r and
    // its number.
    EXPECT_EQ(evtreqlist(1), "rare 5, temple 1, pathair 2, chaos 1, r217 3");
    // A delay shows the first 15 characters of the following row's text, here "The sequel of t".
    // An effect without a name prints as e and its number.
    EXPECT_EQ(evtefflist(1), "gold 100, incscale Cold, delay 2 (The sequel of t), e180 1");
    const std::string cells = evtrowcells(1);
    // rfind from position 0 tests the beginning of the string only.
    EXPECT_EQ(cells.rfind("<td>0</td><td>Fixture.</td><td>rare 5", 0), 0u) << cells;
}

TEST_F(Text, StoryListingFollowsTheCodesRowsSet)
{
    row(1, 0, "Start.");
    addevtreq(1, rk::code, 10);
    addevteff(1, ef::code, 11);
    row(2, 0, "Next.");
    addevtreq(2, rk::code, 11);
    row(3, 0, "Unrelated.");
    addevtreq(3, rk::code, 12);
    // Code 10 leads to row 1, which sets 11, and that leads to row 2. No listed row sets 12, so
    // row 3 stays out.
    const std::string s = evtstorylisting(10);
    EXPECT_NE(s.find("Start."), std::string::npos);
    EXPECT_NE(s.find("Next."), std::string::npos);
    EXPECT_EQ(s.find("Unrelated."), std::string::npos);
}

}  // namespace
