// The world's month hosted from the game files: the cataclysm's horrors on a
// throne, thrones sensed by a living god, a dying land, and the countdown
// at "Expire"; the same files hosted twice with the seam fixed give the
// same bytes.
#include <gtest/gtest.h>

#include "tests/host/hosttwice.h"
#include "tests/host/scenario.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"

using namespace scen;

namespace {

class WorldMonth : public ::testing::Test {
protected:
    sandbox box;
    int throne = -1;
    void SetUp() override
    {
        buildworld();
        for (int s = 1; s < MAXSITES && site[s].path != sitepath_end; s++)
            if (site[s].rarity > 10) {
                throne = s;
                break;
            }
        ASSERT_GT(throne, 0);
        // A throne in an independent province nobody has found.
        land[2].sites[0] = int16_t(throne);
        land[2].owner = land[2].fortowner = 0;
        // The cataclysm came this month.
        gameinfo.cataclysm = TURN;
        // A dying land: death and a counter already past its bottom, so it
        // withers this month whatever the draw of the death scale.
        landmrec();
        for (int l : {4, 6}) {
            land[l].scale[3] = 5;
            land[l].lval7 = -100;
            landmap[l].terrain = tmask(tb_farm);
        }
        // A commander's countdown.
        unit[0].effkey[0] = 1086;
        unit[0].effval[0] = 3;
        // The computer follows the open nation's lead: its god senses
        // nothing of its own.
        kingdom[COMP].nationnr = OPEN;
        writeworld();
    }
    static void landmrec()
    {
        for (int l = 1; l <= 6; l++) land[l].lval7 = 0;
    }
};

TEST_F(WorldMonth, HostedTwiceTheSameAndTheWorldMoved)
{
    const result r = hosttwicesame(box);
    ASSERT_EQ(r.code, 0) << r.err << r.log;
    ASSERT_TRUE(loadhosted());
    // The leading gods sensed the throne, the disciple's did not.
    EXPECT_EQ(land[2].siteknown[HUMAN][0], 1);
    EXPECT_EQ(land[2].siteknown[OPEN][0], 1);
    EXPECT_EQ(land[2].siteknown[COMP][0], 0);
    // Past the bottom the farms are gone and the counter starts again.
    for (int l : {4, 6}) {
        EXPECT_EQ(landmap[l].terrain & tmask(tb_farm), 0u) << l;
        EXPECT_EQ(land[l].lval7, 0) << l;
    }
    // The countdown ran down once.
    EXPECT_EQ(unit[0].effval[0], 2);
    // The cataclysm's horror came to the only throne.
    int horrors = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].mnr == 1271) horrors++;
    EXPECT_GT(horrors, 0);
}

}  // namespace
