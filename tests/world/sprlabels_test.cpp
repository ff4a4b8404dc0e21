#include <gtest/gtest.h>

#include "startup/exit.h"
#include "world/sprlabels.h"

namespace {

// A unit sprite file whose labels 0..3 were found; the rest read 0.
void fourlabels()
{
    sprlabels.first.fill(0);
    sprlabels.first[0] = 10;
    sprlabels.first[1] = 200;
    sprlabels.first[2] = 4000;
    sprlabels.first[3] = maxsprnbr - 5;
}

}  // namespace

TEST(MonSprNbr, PlainAndLabelledValues)
{
    fourlabels();
    struct row {
        int value, sprite;
    };
    const row rows[] = {
        {0, 0},
        {999, 999},
        {-1, -1},            // the end row's mark passes through
        {1000, 200},         // first sprite of label 1
        {1001, 201},
        {1999, 1199},
        {2017, 4017},
        {17, 17},
        {3005, maxsprnbr},   // the last number of the space is allowed
        {5012, 12},          // a label the file did not have reads 0
        {149000, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(monsprnbr(r.value), r.sprite);
    }
}

TEST(MonSprNbrDeath, LabelPastTheTableStops)
{
    nocrashbox = 1;
    fourlabels();
    EXPECT_EXIT(monsprnbr(150000), testing::ExitedWithCode(1), "bad mon label 150");
}

TEST(MonSprNbrDeath, SpritePastTheNumberSpaceStops)
{
    nocrashbox = 1;
    fourlabels();
    EXPECT_EXIT(monsprnbr(3006), testing::ExitedWithCode(1), "bad mon spr, 24576");
}
