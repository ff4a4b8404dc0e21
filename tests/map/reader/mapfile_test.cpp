// A map of two planes read through every pass of the map reader.
#include "../mapfx.h"

#include "map/border/borderimg.h"
#include "world/nations/kingdom.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

namespace {

using mapfx::mapfolders;

constexpr uint64_t bigmask = (uint64_t{1} << 40) | (uint64_t{1} << 36) | 4;  // above 2^32, read whole

const char *mainmap =
    "-- a fixture of two planes\n"
    "#vrn2title Fixture Isles\n"
    "#vrnversion 605\n"
    "#imagefile fx.tga\n"
    "#mapsize 40 30\n"
    "#maptextcol 0.5 0.25 1 0.75\n"
    "#mapdomcol 10 20 30 40\n"
    "#neighbour 1 2\n"
    "#neighbour 1 3\n"
    "#neighbourspec 1 3 2\n"
    "#neighbour 2 4\n"
    "#neighbor 3 4\n"
    "#neighbour 2 1\n"
    "#terrain 1 1099511627780\n"  // bigmask without bit 36 ...
    "#terrain 2 0\n"
    "#terrainx 3 256\n"
    "#terrain 4 68719476736\n"
    "#gate 2 7\n"
    "#teamstart 3 2\n"
    "#landname 4 \"Hold#nostart 4\"\n"
    "#pb 0 0 20 1\n"
    "#pb 30 0 20 2\n"
    "#pb 0 2 3 3\n"
    "#allowedplayer 4\n"
    "#allowedplayer 6\n"
    "#computerplayer 7 10\n"
    "#computerplayer 8 3\n"
    "#specstart 6 3\n"
    "#start 2\n"
    "#independents 14\n"
    "#features 150\n"
    "#hwraparound\n"
    "#mapnohidely\n"
    "#description \"Two isles -- cut here\n"
    "and a deep\"\n";

const char *planemap =
    "#vrn2title Fixture Deeps\n"
    "#planename The Deeps\n"
    "#imagefile fx_plane2.tga\n"
    "#mapsize 20 10\n"
    "#neighbour 1 2\n"
    "#terrain 1 4096\n"
    "#terrain 2 4096\n"
    "#nodeepcaves\n"
    "#pb 0 0 10 1\n"
    "#pb 10 0 10 2\n"
    "#mapsize 20 10\n"
    "#pb 0 1 5 2";  // no last line end: its last character counts

class TwoPlanes : public mapfolders {
protected:
    void SetUp() override
    {
        mapfolders::SetUp();
        put("fx", "fx.map", mainmap);
        put("fx", "fx_plane2.map", planemap);
        mapfx::writepicture(mapdir("fx") + "/fx.tga", 40, 30, {{30, 3}, {5, 3}, {10, 20}, {35, 25}});
        mapfx::writepicture(mapdir("fx") + "/fx_plane2.tga", 20, 10, {{3, 2}, {15, 7}});
        findmaps("", 0, 0);
        ASSERT_NE(mapfx::loadmap("__choosemap", "fx"), MAPREFUSED) << maperror;
    }
};

TEST_F(TwoPlanes, ProvincesInReadingOrderWithPlaneOffsets)
{
    EXPECT_EQ(highestplane, 1);
    EXPECT_EQ(highestland, 6);
    EXPECT_EQ(plane[0].first, 1);
    EXPECT_EQ(plane[0].last, 4);
    EXPECT_EQ(plane[1].first, 5);
    EXPECT_EQ(plane[1].last, 6);
    EXPECT_STREQ(plane[1].name, "The Deeps");
    struct row {
        int lnr, x, y;
    };
    // The top row first, each row from the left.
    const row rows[] = {{1, 5, 3}, {2, 30, 3}, {3, 10, 20}, {4, 35, 25}, {5, 3, 2}, {6, 15, 7}};
    for (const row &r : rows) {
        EXPECT_EQ(landmap[r.lnr].x, r.x) << r.lnr;
        EXPECT_EQ(landmap[r.lnr].y, r.y) << r.lnr;
    }
    // "#neighbour 1 2" of the plane file links the plane's first two.
    EXPECT_EQ(landmap[5].nbr[0], 6);
    EXPECT_EQ(landmap[6].nbr[0], 5);
    EXPECT_EQ(landmap[5].nbr[1], 0);
    mapfx::expectsymmetric();
}

TEST_F(TwoPlanes, GeographyOfTheMainFile)
{
    const int16_t want1[] = {2, 3, 0};
    for (int i = 0; i < 3; i++) EXPECT_EQ(landmap[1].nbr[i], want1[i]) << i;
    EXPECT_EQ(nbrflags(1, 3), 2);
    EXPECT_EQ(nbrflags(3, 1), 2);
    EXPECT_EQ(nbrflags(1, 2), 0);
    EXPECT_EQ(landmap[3].nbr[1], 4);  // "#neighbor" links too
    EXPECT_EQ(landmap[1].terrain, (uint64_t{1} << 40) | 4);
    EXPECT_EQ(landmap[1].mapterrain, landmap[1].terrain);
    // "#terrainx" is read as "#terrain", whose numbers are then missing.
    EXPECT_EQ(landmap[3].terrain, 0u);
    EXPECT_TRUE(plane[0].pflags & pf_nohide);  // "#mapnohidely" as "#mapnohide"
    // The '#' in the province name ran "#nostart 4".
    EXPECT_EQ(landmap[4].terrain, (uint64_t{1} << 36) | tmask(tb_nostart));
    EXPECT_EQ(landmap[2].gate, 7);
    EXPECT_TRUE(landmap[2].terrain & tmask(tb_gateway));
    EXPECT_EQ(landmap[3].teamstart, 2);
    EXPECT_EQ(landmap[1].teamstart, -1);
    const uint8_t dom0[4] = {10, 20, 30, 40}, dom1[4] = {255, 242, 160, 25};
    EXPECT_EQ(std::memcmp(gameinfo.planedomcol[0], dom0, 4), 0);
    EXPECT_EQ(std::memcmp(gameinfo.planedomcol[1], dom1, 4), 0);
    EXPECT_TRUE(plane[1].pflags & pf_nodeepcaves);
    EXPECT_FALSE(plane[0].pflags & pf_nodeepcaves);
}

TEST_F(TwoPlanes, CommandsWithMissingNumbersAreIgnoredWithALogLine)
{
    const int saved = debuglevel;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    ASSERT_EQ(ParseMapFile("__choosemap", "fx.map", mp_terrain, 0), 1);
    const std::string log = testing::internal::GetCapturedStdout();
    debuglevel = saved;
    EXPECT_NE(log.find("*** map: #terrain needs 2 numbers, ignored"), std::string::npos) << log;
    EXPECT_EQ(landmap[3].terrain, 0u);
}

TEST_F(TwoPlanes, TextColourOfTheLastTerrainPass)
{
    // Every terrain pass resets the colour; the plane file gives none.
    for (float c : maptextcol) EXPECT_EQ(c, -1.0f);
    ASSERT_EQ(ParseMapFile("__choosemap", "fx.map", mp_terrain, 0), 1);
    EXPECT_EQ(maptextcol[0], 0.5f);
    EXPECT_EQ(maptextcol[1], 0.25f);
    EXPECT_EQ(maptextcol[2], 1.0f);
    EXPECT_EQ(maptextcol[3], 0.75f);
}

TEST_F(TwoPlanes, BorderImagesFromTheRuns)
{
    ASSERT_NE(bigmap[0].border, nullptr);
    EXPECT_EQ(bigmap[0].borderw, 40);
    EXPECT_EQ(bigmap[0].borderh, 30);
    struct row {
        int p, x, y, want;
    };
    const row rows[] = {
        {0, 0, 0, 1},  {0, 19, 0, 1}, {0, 20, 0, 0}, {0, 30, 0, 2}, {0, 39, 0, 2},
        {0, 0, 1, 0},  // the run cut at the right edge did not go on in the next row
        {0, 2, 2, 3},  {0, 3, 2, 0},
        // The second "#mapsize" dropped the first runs; the last run, on an
        // unterminated last line, keeps its last digit.
        {1, 0, 0, 0},  {1, 15, 0, 0}, {1, 0, 1, 6}, {1, 4, 1, 6}, {1, 5, 1, 0},
    };
    for (const row &r : rows) EXPECT_EQ(getborderpix(r.p, r.x, r.y), r.want) << r.p << " " << r.x << "," << r.y;
    EXPECT_EQ(minborderland(0), 1);
    EXPECT_EQ(maxborderland(0), 3);
    EXPECT_EQ(minborderland(1), 6);
}

TEST_F(TwoPlanes, BordersPassGivesTheSameImage)
{
    std::vector<int16_t> before(bigmap[0].border, bigmap[0].border + 40 * 30);
    FlushBigMap(0);
    ASSERT_EQ(ParseMapFile("__choosemap", "fx.map", mp_borders, 0), 0);
    ASSERT_NE(bigmap[0].border, nullptr);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), bigmap[0].border));
}

TEST_F(TwoPlanes, ImagePassTitlePictureAndDescription)
{
    ASSERT_EQ(ParseMapFile("__choosemap", "fx.map", mp_image, 0), 1);
    EXPECT_STREQ(maptitle, "Fixture Isles");
    EXPECT_STREQ(mapimagefile, "fx.tga");
    // "--" inside the quotes cut the rest of that line.
    EXPECT_STREQ(mapdescription, "Two isles \nand a deep");
    EXPECT_EQ(std::string(bigmap[0].imagepath), mapdir("fx") + "/fx.tga");
}

TEST_F(TwoPlanes, PlayersPass)
{
    kingdom[7].controller = 1;
    kingdom[8].controller = 1;
    landmap[2].terrain = 0;
    ParseMapFile("__choosemap", "fx.map", mp_players, 0);
    EXPECT_EQ(hasallowedplayers, 1);
    EXPECT_EQ(allowedplayer[6], 1);
    EXPECT_EQ(allowedplayer[4], 0);  // not a playable nation
    EXPECT_EQ(kingdom[7].controller, 1);  // level 10 is no level
    EXPECT_EQ(kingdom[8].controller, 2);
    EXPECT_EQ(kingdom[8].aiset[0], 3);
    EXPECT_EQ(specstart[6], 3);
    EXPECT_TRUE(landmap[2].terrain & tmask(tb_goodstart));
    EXPECT_EQ(mapindependents, 10);
    EXPECT_EQ(mapfeatures, 100);
    EXPECT_EQ(mapwrap, 1);
    EXPECT_STREQ(mapdescription, "Two isles \nand a deep");
}

// Version 605 is read; 606 refuses the map in the terrain and borders
// passes but not in the image or players pass or the map list.
TEST_F(mapfolders, MapVersionGates)
{
    const std::string head = "#vrn2title Newer\n#imagefile n.tga\n#mapsize 4 4\n#neighbour 1 2\n";
    struct row {
        int version, mode, refused;
    };
    const row rows[] = {
        {605, mp_terrain, 0}, {605, mp_borders, 0}, {606, mp_terrain, 1}, {606, mp_borders, 1},
        {606, mp_image, 0},   {606, mp_players, 0}, {999, mp_nations, 1},
    };
    for (const row &r : rows) {
        const std::string path = put("v", "v.map", head + "#vrnversion " + std::to_string(r.version) + "\n");
        const int got = ParseMapFile("__", path.c_str(), r.mode, 0);
        EXPECT_EQ(got == MAPREFUSED, r.refused != 0) << r.version << " mode " << r.mode;
        if (r.refused) {
            EXPECT_STREQ(maperror, "Varnholde version is too old");
        }
    }
    findmaps("", 0, 0);
    ASSERT_EQ(highestmapfile, 0);
    EXPECT_STREQ(maplist[0].title, "Newer");
}

}  // namespace

namespace {

// A plane file that names provinces past its own links into the next plane;
// reading the next plane's geography anew takes those links off both sides.
TEST_F(mapfolders, RereadingAPlaneKeepsEveryLinkTwoSided)
{
    const std::string a = put("x", "a.map", "#vrn2title A\n#neighbour 1 2\n#neighbour 2 4\n");
    const std::string b = put("x", "b.map", "#vrn2title B\n#neighbour 1 2\n");
    highestland = 5;
    plane[0].first = 1;
    plane[0].last = 3;
    highestplane = 1;
    plane[1].first = 4;
    plane[1].last = 5;
    ASSERT_EQ(ParseMapFile("__", a.c_str(), mp_terrain, 0), 1);
    EXPECT_EQ(landmap[2].nbr[1], 4);
    ASSERT_EQ(ParseMapFile("__", b.c_str(), mp_terrain, 1), 1);
    EXPECT_EQ(landmap[2].nbr[0], 1);
    EXPECT_EQ(landmap[2].nbr[1], 0);
    EXPECT_EQ(landmap[4].nbr[0], 5);
    mapfx::expectsymmetric();
}

}  // namespace
