#include <gtest/gtest.h>

#include "runtime/exit.h"
#include "world/game/settings.h"
#include "world/tables/monster.h"
#include "media/sprite/sprstore.h"
#include "media/sprlabels.h"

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

namespace {

// Three monster rows before the end row: a plain sprite, a labelled one and
// one whose label the sprite file does not have.
void threemonsters()
{
    monrow(0).spr = 0;
    for (int k = 1; k <= 5; k++) clearmon(k);
    setmonname(1, "Ash Hound");
    monrow(1).spr = 120;
    setmonname(2, "Reed Warden");
    monrow(2).spr = 2004;
    setmonname(3, "Gloam Moth");
    monrow(3).spr = 40010;
    setmonname(4, "end");
    monrow(4).spr = -1;
    monrow(5).spr = 1001;  // past the end row: never touched
}

// The monster rows are put back afterwards so that other tests see the
// table as they left it.
class UnitSprLabels : public testing::Test {
protected:
    monrec saved[6];
    int textonly = 0;
    void SetUp() override
    {
        textonly = settings.textonly;
        for (int k = 0; k < 6; k++) saved[k] = monster[k];
        threemonsters();
    }
    void TearDown() override
    {
        for (int k = 0; k < 6; k++) monster[k] = saved[k];
        sprlabels = sprlabelstate{};
        settings.textonly = textonly;
    }
};

}  // namespace

TEST_F(UnitSprLabels, ConvertsLabelledRowsUpToTheEndRow)
{
    fourlabels();
    convertmonsprs();
    EXPECT_EQ(monrow(1).spr, 120);
    EXPECT_EQ(monrow(2).spr, 4004);
    EXPECT_EQ(monrow(3).spr, 10);
    EXPECT_EQ(monrow(4).spr, -1);
    EXPECT_EQ(monrow(5).spr, 1001);
}

TEST_F(UnitSprLabels, RunsOnceAndNeverInTextMode)
{
    sprlabels = sprlabelstate{};
    settings.textonly = 1;
    unitsprlabels();
    EXPECT_EQ(sprlabels.done, 0);
    EXPECT_EQ(monrow(2).spr, 2004);

    settings.textonly = 0;
    // The build's unit file starts label k at sprite k x 1000, so that every
    // row's plain sprite number reads back as itself: label 2 starts at 2000
    // and a label past the last (24) reads 0.
    initsprites(VRN_BUILD_DATA);
    unitsprlabels();
    EXPECT_EQ(sprlabels.done, 1);
    EXPECT_EQ(sprlabels.first[2], 2000);
    EXPECT_EQ(sprlabels.first[24], 24000);
    EXPECT_EQ(sprlabels.first[25], 0);
    EXPECT_EQ(monrow(2).spr, 2004);
    EXPECT_EQ(monrow(3).spr, 10);

    // A second call must not convert anything twice.
    monrow(2).spr = 1003;
    unitsprlabels();
    EXPECT_EQ(monrow(2).spr, 1003);
}

using UnitSprLabelsDeath = UnitSprLabels;

TEST_F(UnitSprLabelsDeath, BadLabelOrSpriteNamesTheRow)
{
    nocrashbox = 1;
    fourlabels();
    monrow(2).spr = 150000;
    EXPECT_EXIT(convertmonsprs(), testing::ExitedWithCode(1), "bad label, mon Reed Warden \\(2\\)");
    monrow(2).spr = 3006;
    EXPECT_EXIT(convertmonsprs(), testing::ExitedWithCode(1),
                "bad sprnbr, mon Reed Warden \\(2\\) 24576,3,6");
}
