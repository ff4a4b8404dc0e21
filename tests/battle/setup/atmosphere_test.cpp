// The battle view's atmosphere for special places, scenes and ordinary
// provinces.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/setup/atmosphere.h"
#include "battle/view/encmap.h"
#include "tests/battle/bffix.h"
#include "world/provinces/land.h"
#include "world/tables/worldrecs.h"

using namespace bffix;

namespace {

// Fixture for udb, which works out batatmos from the province's name, terrain and fog colour, the
// scene name and the view roll. It starts with no scene, edit mode off and plain provinces.
class Atmosphere : public ::testing::Test {
protected:
    void SetUp() override
    {
        field(10, 10);
        batmapenc[0] = 0;
        groundhidden = 0;
        editmode = 0;
        highestench = -1;
        // The tests use both provinces, so both get a name that is no special place, and a fog
        // colour of -1, which means none of their own.
        for (int l : {0, BFLAND}) {
            std::strcpy(land[l].name, "Fixture");
            landmap[l].terrain = 0;
            for (int16_t &c : landmap[l].fogcol) c = -1;
            for (int k = 0; k < 6; k++) land[l].scalecache[k] = 0;
        }
    }
};

TEST_F(Atmosphere, SpecialPlaces)
{
    struct row {
        int lnr;
        const char *name;
        int sky;
        float r, g, b;
    } rows[] = {
        {0, "The Void", sky_void, 0, 0, 0},
        {BFLAND, "Nexus", sky_nexus, 0, 0, 0},
        {0, "The Arena", sky_arena, 0.2f, 0, 0.2f},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        // Special places are known by name, so the name is lent to a province for one row and
        // taken back afterwards.
        std::strcpy(land[r.lnr].name, r.name);
        udb(r.lnr);
        EXPECT_EQ(batatmos.fogon, 1);
        EXPECT_EQ(batatmos.skykind, r.sky);
        EXPECT_EQ(batatmos.skyfog, -1);
        EXPECT_FLOAT_EQ(batatmos.fogcol[0], r.r);
        EXPECT_FLOAT_EQ(batatmos.fogcol[2], r.b);
        std::strcpy(land[r.lnr].name, "Fixture");
    }
    std::strcpy(land[0].name, "Inferno");
    udb(0);
    EXPECT_EQ(batatmos.skykind, sky_inferno);
    EXPECT_FLOAT_EQ(batatmos.fogend, 25);
}

TEST_F(Atmosphere, OrdinaryProvinceFogByTheViewRoll)
{
    // Without terrain the fog ends between rolls 19 and 20; with terrain bit 6 a roll of 25 still
    // has fog and 30 has none. The colours follow the terrain alone: roll 20 has no fog but keeps
    // 0.55.
    struct row {
        int roll;
        uint64_t terrain;
        int fog;
        float r, log;
    } rows[] = {
        {10, 0, 1, 0.55f, 0}, {19, 0, 1, 0.55f, 0}, {20, 0, 0, 0.55f, 0},
        {25, uint64_t{1} << 6, 1, 0.74f, 1}, {30, uint64_t{1} << 6, 0, 0.74f, 1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.roll);
        batviewrnd = r.roll;
        landmap[BFLAND].terrain = r.terrain;
        udb(BFLAND);
        EXPECT_EQ(batatmos.fogon, r.fog);
        EXPECT_FLOAT_EQ(batatmos.fogcol[0], r.r);
        EXPECT_FLOAT_EQ(batlogcolor[0], r.log);
        EXPECT_EQ(batatmos.wobbleperiod, 1024);
    }
    // A roll of 50 lies above the rolls that gave no fog in the table, so the fog seen here comes
    // from the province's own colour.
    batviewrnd = 50;
    landmap[BFLAND].terrain = 0;
    landmap[BFLAND].fogcol[0] = 1;
    landmap[BFLAND].fogcol[1] = 2;
    landmap[BFLAND].fogcol[2] = 3;
    udb(BFLAND);
    EXPECT_EQ(batatmos.fogon, 1) << "a province's own fog colour always shows";
    EXPECT_FLOAT_EQ(batatmos.fogcol[2], 3);
    EXPECT_EQ(batatmos.skykind, sky_ownfog);
}

TEST_F(Atmosphere, ScenesHideTheGround)
{
    std::strcpy(batmapenc, "pub.zemp");
    udb(BFLAND);
    EXPECT_EQ(groundhidden, 1);
    EXPECT_EQ(batatmos.skykind, sky_scene);
    EXPECT_EQ(batatmos.skyfog, -1);
    batmapenc[0] = 0;
}

TEST_F(Atmosphere, EditModeLeavesItAlone)
{
    std::strcpy(land[0].name, "The Void");
    udb(0);
    // The first call set the sky of the Void. The name is then changed, so a second call that did
    // its work would replace that sky.
    editmode = 1;
    std::strcpy(land[0].name, "Fixture");
    udb(0);
    EXPECT_EQ(batatmos.skykind, sky_void);
    editmode = 0;
}

using AtmosphereDeath = Atmosphere;

TEST_F(AtmosphereDeath, NegativeProvinceStops)
{
    // The call ends the process, so it runs in a child; exit code 1 and the message on stderr are
    // both checked.
    EXPECT_EXIT(udb(-1), ::testing::ExitedWithCode(1), "udb: bad lnr");
}

}  // namespace
