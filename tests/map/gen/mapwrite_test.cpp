// The map file writers: a plane's file numbered within its plane, the lines
// left out and the commented defaults, border runs, whole 64-bit terrain,
// and files that read back through the world map's passes.
#include "genfx.h"

#include "map/border/borderimg.h"
#include "map/graph/graph.h"
#include "world/provinces/border.h"
#include "world/tables/worldrecs.h"

namespace {

using genfx::genfolders;

// Bits 40, 33, 8 and 2, or 1108101562628 in decimal. Cut to 32 bits it would be 260, so code that
// narrows the terrain on its way to or from the file fails the tests that use this value.
constexpr uint64_t bigmask = (uint64_t{1} << 40) | (uint64_t{1} << 33) | 0x104;

// A newline is needed on both sides, so the match covers a whole line: "#gate 5 70" does not
// satisfy "#gate 5 7". The very first line of a text has no newline before it and cannot match.
bool hasline(const std::string &text, const std::string &line)
{
    return text.find("\n" + line + "\n") != std::string::npos;
}

// Plane 2 (the third) holding provinces 301..450 on a 400 x 30 picture.
class planefile : public genfolders {
protected:
    void SetUp() override
    {
        genfolders::SetUp();
        clearlands(1);
        clearplanes();
        highestplane = 2;
        plane[0] = {};
        plane[1] = {};
        plane[0].first = 1;
        plane[0].last = 200;
        plane[1].first = 201;
        plane[1].last = 300;
        // In the file a province is its number less the plane's first, plus one: 301 becomes 1,
        // 307 becomes 7 and 450 becomes 150.
        plane[2].first = 301;
        plane[2].last = 450;
        mystrcpy(plane[2].text2, "deep.tga", sizeof plane[2].text2);
        highestland = 450;
        for (int l = 301; l <= 450; l++) {
            landmap[l].x = static_cast<int16_t>(l - 301);
            landmap[l].y = 3;
        }
        bigmap[2].width = 400;
        bigmap[2].height = 30;
        ASSERT_EQ(newborderimage(2, 0), 1);
        // Row 4 holds two touching stretches, 300 pixels of province 307 and then 20 of 309, so
        // the writer has to end one run and start the next at x 300. The lone pixel at (5, 0) must
        // give a run of length 1.
        for (int x = 0; x < 300; x++) setborderpix(2, x, 4, 307);
        for (int x = 300; x < 320; x++) setborderpix(2, x, 4, 309);
        setborderpix(2, 5, 0, 450);
        mystrcpy(land[302].name, "Tarnholm", sizeof land[302].name);
        // Teams and gates are not province numbers, so they keep their values in the file:
        // province 303 gives "#teamstart 3 2" and 305 gives "#gate 5 7". A team of -1 gives no
        // line.
        landmap[303].teamstart = 2;
        landmap[304].teamstart = -1;
        landmap[305].gate = 7;
        landmap[306].terrain = bigmask;
        addnborpair(301, 450);
        setborderflag(301, 450, bf_river | bf_impassable);
        addnborpair(302, 303);
        // With -1 in all four components no text colour is chosen, and the command is written
        // behind "--" with default figures.
        for (int i = 0; i < 4; i++) maptextcol[i] = -1;
        static constexpr uint8_t defdom[4] = {255, 242, 160, 25};
        std::memcpy(gameinfo.planedomcol[0], defdom, 4);
        // The folder must exist before anything is saved, as savemapfile returns -1 for a missing
        // one.
        mkdirs(mapdir("deep").c_str());
    }
    // Saves anew on each call, so a test can change the globals and call again to see the new
    // text. The plane index counts from 0 but the file name from 1, hence "_plane3" for plane 2.
    std::string written()
    {
        EXPECT_EQ(savemapfile("deep", 2), 1);
        return scratchdir::get(mapdir("deep") + "/deep_plane3.map");
    }
};

TEST_F(planefile, NumbersEveryCommandWithinThePlane)
{
    const std::string t = written();
    EXPECT_TRUE(hasline(t, "#neighbour 1 150")) << t;
    // 6 is bf_river and bf_impassable together, the flags set on the pair 301 and 450.
    EXPECT_TRUE(hasline(t, "#neighbourspec 1 150 6"));
    EXPECT_TRUE(hasline(t, "#neighbour 2 3"));
    EXPECT_TRUE(hasline(t, "#landname 2 \"Tarnholm\""));
    EXPECT_TRUE(hasline(t, "#teamstart 3 2"));
    EXPECT_TRUE(hasline(t, "#gate 5 7"));
    // Province 450 has no terrain bits, and a zero mask is still written.
    EXPECT_TRUE(hasline(t, "#terrain 150 0"));
    EXPECT_TRUE(hasline(t, "#pb 5 0 1 150"));
    EXPECT_EQ(t.find("#neighbour 301"), std::string::npos);
    EXPECT_EQ(t.find("#vrn2title"), std::string::npos) << "only plane 0 has a title";
    EXPECT_TRUE(hasline(t, "#description \"A newly created map. It is based on deep\""));
    EXPECT_TRUE(hasline(t, "#imagefile deep.tga"));
    EXPECT_TRUE(hasline(t, "#mapsize 400 30"));
}

TEST_F(planefile, LeavesOutEmptyNamesAndTeamsAndCommentsTheDefaults)
{
    const std::string t = written();
    // The space after the number keeps these searches from hitting provinces 10 to 19 or 100 and
    // up.
    EXPECT_EQ(t.find("#landname 1 "), std::string::npos);
    EXPECT_EQ(t.find("#teamstart 4 "), std::string::npos);
    EXPECT_EQ(t.find("#gate 4 "), std::string::npos);
    EXPECT_TRUE(hasline(t, "-- #maptextcol 0.0 0.0 0.0 1.0"));
    EXPECT_TRUE(hasline(t, "-- #mapdomcol 255 242 160 25"));
    // One changed component is enough to make the whole command live, and the three left alone are
    // then written as -1.00. The same goes for the single byte of the dominion colour changed from
    // 25 to 40.
    maptextcol[0] = 0.5f;
    gameinfo.planedomcol[0][3] = 40;
    const std::string u = written();
    EXPECT_TRUE(hasline(u, "#maptextcol 0.50 -1.00 -1.00 -1.00"));
    EXPECT_TRUE(hasline(u, "#mapdomcol 255 242 160 40"));
}

TEST_F(planefile, BorderRowsBecomeRuns)
{
    const std::string t = written();
    // The fields are x, y, run length and province within the plane.
    EXPECT_TRUE(hasline(t, "#pb 0 4 300 7")) << t;
    EXPECT_TRUE(hasline(t, "#pb 300 4 20 9"));
}

TEST_F(planefile, TerrainAboveTwoToTheThirtyTwoIsWrittenWhole)
{
    const std::string t = written();
    EXPECT_TRUE(hasline(t, "#terrain 6 " + std::to_string(static_cast<int64_t>(bigmask))));
}

TEST_F(planefile, MissingFolderGivesMinusOne)
{
    EXPECT_EQ(savemapfile("nosuchmap", 2), -1);
}

// A hand-edited plane 0 written and read back through the map reader: the
// same graph, terrain and border image.
TEST_F(genfolders, EditedMapReadsBackWhole)
{
    const std::string folder = mapdir("isle");
    mkdirs(folder.c_str());
    mapfx::writepicture(folder + "/isle.tga", 30, 20, {{3, 3}, {20, 4}, {5, 15}, {25, 15}});
    clearlands(1);
    clearplanes();
    highestland = 4;
    plane[0].first = 1;
    plane[0].last = 4;
    plane[0].wrap = 1;
    mystrcpy(plane[0].text2, "isle.tga", sizeof plane[0].text2);
    // The same points as in the picture. Each falls in its own province's quarter of the border
    // image filled below: (20, 4) lies right of x 15 and above y 10, which is province 2.
    const int pos[4][2] = {{3, 3}, {20, 4}, {5, 15}, {25, 15}};
    for (int l = 1; l <= 4; l++) {
        landmap[l].x = static_cast<int16_t>(pos[l - 1][0]);
        landmap[l].y = static_cast<int16_t>(pos[l - 1][1]);
        landmap[l].teamstart = -1;
    }
    landmap[2].terrain = bigmask;
    landmap[3].terrain = tmask(tb_sea);
    // The links form a square without diagonals, so provinces 1 and 4 are not neighbours, and
    // their flags are expected to be 0 after reading.
    addnborpair(1, 2);
    addnborpair(1, 3);
    addnborpair(3, 4);
    addnborpair(2, 4);
    setborderflag(1, 3, bf_river);
    setborderflag(2, 4, bf_impassable | 32);
    bigmap[0].width = 30;
    bigmap[0].height = 20;
    ASSERT_EQ(newborderimage(0, 0), 1);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++) setborderpix(0, x, y, (y < 10 ? 1 : 3) + (x < 15 ? 0 : 1));
    for (int i = 0; i < 4; i++) maptextcol[i] = -1;
    // With an empty title the writer makes one up from the map's name.
    maptitle[0] = 0;
    ASSERT_EQ(savemapfile("isle", 0), 1);
    const std::string t = scratchdir::get(folder + "/isle.map");
    EXPECT_TRUE(hasline(t, "#vrn2title A map based on isle."));
    findmaps("", 0, 0);
    ASSERT_NE(mapfx::loadmap("__choosemap", "isle"), MAPREFUSED) << maperror;
    ASSERT_EQ(highestland, 4);
    EXPECT_EQ(landmap[2].terrain, bigmask);
    EXPECT_EQ(landmap[3].terrain, tmask(tb_sea));
    // The flags were set on (1, 3) and (2, 4) and are asked for the other way round, so both ends
    // of a link must hold them.
    EXPECT_EQ(nbrflags(3, 1), bf_river);
    EXPECT_EQ(nbrflags(4, 2), bf_impassable | 32);
    EXPECT_EQ(nbrflags(1, 4), 0);
    mapfx::expectsymmetric();
    // Flushed so that the pixels compared below come from the mp_borders pass over the file and
    // not from the image filled above.
    FlushBigMap(0);
    ASSERT_NE(ParseMapFile("__choosemap", "isle.map", mp_borders, 0), MAPREFUSED) << maperror;
    for (int y = 0; y < 20; y += 3)
        for (int x = 0; x < 30; x += 4) EXPECT_EQ(getborderpix(0, x, y), (y < 10 ? 1 : 3) + (x < 15 ? 0 : 1));
}

TEST_F(genfolders, GeneratedFileMarksProvincesWithFewOpenBorders)
{
    clearlands(1);
    clearplanes();
    highestland = 4;
    rm.w = 100;
    rm.h = 80;
    for (int l = 1; l <= 4; l++) {
        landmap[l].x = static_cast<int16_t>(l * 20);
        landmap[l].y = 10;
    }
    // 1 has one open border; 2 has two; 3 two behind mountains; 4 one open
    // and already the no-start bit.
    addnborpair(1, 2);
    addnborpair(2, 3);
    addnborpair(3, 4);
    setborderflag(2, 3, 32);
    addnborpair(2, 4);
    setborderflag(3, 4, bf_pass);
    landmap[4].terrain = tmask(tb_nostart);
    landmap[2].terrain = bigmask;
    const std::string folder = mapdir("few");
    mkdirs(folder.c_str());
    createmapfile((folder + "/few.map").c_str(), "few", 0);
    const std::string t = scratchdir::get(folder + "/few.map");
    // 512 is the no-start bit. Province 1 has no terrain of its own and gains it. Province 4 has
    // it already and must stay at 512, so the bit is merged in, not added, which would give 1024.
    EXPECT_TRUE(hasline(t, "#terrain 1 512")) << t;
    // The borders to 1 and 4 are open, which is enough, so this mask goes out without 512.
    EXPECT_TRUE(hasline(t, "#terrain 2 " + std::to_string(static_cast<int64_t>(bigmask))));
    EXPECT_TRUE(hasline(t, "#terrain 3 512"));
    EXPECT_TRUE(hasline(t, "#terrain 4 512"));
    EXPECT_TRUE(hasline(t, "#neighbourspec 2 3 32"));
    EXPECT_TRUE(hasline(t, "#imagefile few.zmp"));
    EXPECT_TRUE(hasline(t, "#mapsize 100 80"));
    EXPECT_TRUE(hasline(t, "#description \"This is a randomly created map. It has 4 provinces and is 100 x 80 "
                           "pixels large.\""));
    EXPECT_TRUE(hasline(t, "#defaultmapzoom 3.750000"));
}

TEST_F(genfolders, GeneratedFileThatCannotBeMadeStops)
{
    // Unlike savemapfile, which returns -1, createmapfile ends the program. EXPECT_EXIT runs it in
    // a child process, so the other tests go on.
    EXPECT_EXIT(createmapfile((d / "no/such/folder/x.map").c_str(), "x", 0), testing::ExitedWithCode(1),
                "Failed to create");
}

}  // namespace
