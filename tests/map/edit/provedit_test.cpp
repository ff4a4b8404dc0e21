// What the map editor does to provinces: the terrain switches and the mask
// kept consistent, the border kinds, start teams, provinces inserted and
// removed with their links renumbered, neighbours copied from the plane
// above, the statistics and the automatic zoom.
#include "editfx.h"

#include "map/edit/areas.h"
#include "map/edit/provedit.h"
#include "map/graph/graph.h"
#include "map/view/mapview.h"
#include "world/provinces/terrain.h"
#include "world/provinces/border.h"

namespace {

using editfx::editworld;
using editfx::nbrsof;

class ProvEdit : public editworld {};

// Whole masks are compared, so a bit wrongly set or lost fails as well as the switched one. The
// last row switches farm on and expects a stray deep sea bit without sea to go: the mask is put
// right whichever bit is switched.
TEST_F(ProvEdit, TerrainSwitchesKeepTheMaskConsistent)
{
    const uint64_t land = 0;
    struct row {
        const char *name;
        uint64_t before;
        int bit;
        uint64_t after;
    };
    const row rows[] = {
        {"sea off clears deep sea", tmask(tb_sea) | tmask(tb_deepsea), tb_sea, land},
        {"deep sea on makes sea and drops land terrain",
         tmask(tb_freshwater) | tmask(tb_swamp) | tmask(tb_waste) | tmask(tb_farm) | tmask(tb_forest), tb_deepsea,
         tmask(tb_sea) | tmask(tb_deepsea) | tmask(tb_forest)},
        {"sea on drops fresh water", tmask(tb_freshwater), tb_sea, tmask(tb_sea)},
        {"small clears large", tmask(tb_large), tb_small, tmask(tb_small)},
        {"large clears small", tmask(tb_small), tb_large, tmask(tb_large)},
        {"throne clears no throne", tmask(tb_nothrone), tb_throne, tmask(tb_throne)},
        {"no throne clears throne", tmask(tb_throne), tb_nothrone, tmask(tb_nothrone)},
        {"warmer clears colder", tmask(tb_colder), tb_warmer, tmask(tb_warmer)},
        {"colder clears warmer", tmask(tb_warmer), tb_colder, tmask(tb_colder)},
        {"cave wall on and off", 0, tb_cavewall, tmask(tb_cavewall)},
        {"mountain off", tmask(tb_mountains) | tmask(tb_goodstart), tb_mountains, tmask(tb_goodstart)},
        {"deep sea on a land province's bits only", tmask(tb_deepsea), tb_farm, tmask(tb_farm)},
    };
    editfx::plane0(4, 4, 3);
    for (const row &r : rows) {
        landmap[2].terrain = r.before;
        edittoggle(2, r.bit);
        EXPECT_EQ(landmap[2].terrain, r.after) << r.name;
    }
}

// Six clicks lead from a plain link through every kind and back to 0. The kinds 2 and 18 share
// blue, so the flags are checked besides the colour.
TEST_F(ProvEdit, ShiftClicksCycleTheBorderKind)
{
    editfx::plane0(4, 4, 3);
    addnborpair(1, 2);
    const int want[] = {36, 33, 2, 18, 4, 0};
    const char *colour[] = {"red", "orange", "blue", "blue", "grey", "yellow"};
    // Turns the colour back into a word. Red and orange both have full red and are told apart by
    // their green part; what matches no test counts as yellow.
    auto name = [](int f) {
        float c[3];
        borderkindcolour(f, c);
        if (c[0] == 1 && c[1] == 0.1f) return "red";
        if (c[0] == 1 && c[1] == 0.5f) return "orange";
        if (c[2] == 1) return "blue";
        if (c[0] == 0.5f) return "grey";
        if (c[1] == 1 && c[0] == 0) return "green";
        return "yellow";
    };
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(cycleborder(1, 2), want[i]) << "click " << i + 1;
        EXPECT_EQ(nbrflags(2, 1), want[i]) << "the other side too";
        EXPECT_STREQ(name(nbrflags(1, 2)), colour[i]) << "click " << i + 1;
    }
    // A road stays through the cycle; unlinked provinces are not touched.
    setborderflag(1, 2, 8);
    EXPECT_EQ(cycleborder(1, 2), 36 | 8);
    EXPECT_EQ(cycleborder(1, 3), -1);
    EXPECT_EQ(nbrflags(1, 3), 0);
}

// The digit is one more than the stored team: 3 stores 2 and 8 stores 7. Digit 0 therefore stores
// -1, which means no start team.
TEST_F(ProvEdit, CtrlDigitsSetStartTeams)
{
    editfx::plane0(4, 4, 3);
    const int rows[][2] = {{3, 2}, {1, 0}, {8, 7}, {0, -1}};
    for (auto r : rows) {
        setstartteam(2, r[0]);
        EXPECT_EQ(landmap[2].teamstart, r[1]) << "digit " << r[0];
    }
    // A 5 is planted just outside the valid provinces 1 to 3; a write by digit 3 would turn it
    // into 2.
    landmap[0].teamstart = 5;
    landmap[4].teamstart = 5;
    setstartteam(4, 3);  // beyond the highest province
    setstartteam(0, 3);
    EXPECT_EQ(landmap[0].teamstart, 5) << "slot 0 untouched";
    EXPECT_EQ(landmap[4].teamstart, 5);
}

// Twenty provinces in a row, each linked to its two neighbours, named and
// given a terrain by its number, with a column of pixels each.
class Renumber : public editworld {
protected:
    void SetUp() override
    {
        editworld::SetUp();
        editfx::plane0(20, 2, 20);
        for (int l = 1; l <= 20; l++) {
            snprintf(land[l].name, sizeof land[l].name, "P%d", l);
            // The number shifted by 40 gives each province a mask of its own in the high bits, so
            // data moved to the wrong slot, or cut to 32 bits, shows.
            landmap[l].terrain = static_cast<uint64_t>(l) << 40;
            // Both pixels of column l - 1 belong to province l, so column 4 is the area of 5.
            setborderpix(0, l - 1, 0, l);
            setborderpix(0, l - 1, 1, l);
            if (l > 1) addnborpair(l - 1, l);
        }
        // One link gets a kind of its own, to show that flags move along with the link.
        setborderflag(5, 6, 4);
    }
};

TEST_F(Renumber, InsertedAtFiveMovesEveryoneUp)
{
    provinserted(5);
    // Land 6 holds what 5 held: its name, terrain, links (now pointing one
    // higher) and pixels; 5 keeps its own old data but no area.
    EXPECT_STREQ(land[6].name, "P5");
    EXPECT_EQ(landmap[6].terrain, uint64_t{5} << 40);
    // Old 5 was linked to 4 and 6; 4 lies below the insertion and stays, 6 becomes 7.
    EXPECT_EQ(nbrsof(6), (std::vector<int>{4, 7}));
    EXPECT_EQ(nbrflags(6, 7), 4);
    EXPECT_EQ(getborderpix(0, 4, 0), 6);
    // This column was 20's own and keeps its number: pixels are not raised past the last province,
    // although the links below do reach 21.
    EXPECT_EQ(getborderpix(0, 19, 0), 20);
    EXPECT_EQ(editfx::pixelsof(5), 0);
    EXPECT_STREQ(land[20].name, "P19");
    EXPECT_EQ(nbrsof(20), (std::vector<int>{19, 21}));
    // Below 5 only the links into 5 and above moved.
    EXPECT_EQ(nbrsof(4), (std::vector<int>{3, 6}));
    EXPECT_EQ(nbrsof(3), (std::vector<int>{2, 4}));
}

// The reverse of an insertion: data, links and pixels above 5 move one lower, and the pixels of 5
// itself become 0, owned by nobody.
TEST_F(Renumber, RemovedAtFiveGivesFiveTheAreaOfSix)
{
    provremoved(5);
    EXPECT_EQ(getborderpix(0, 5, 0), 5) << "the old area of 6";
    EXPECT_EQ(getborderpix(0, 4, 0), 0) << "5's own area cleared";
    EXPECT_STREQ(land[5].name, "P6");
    EXPECT_EQ(nbrsof(5), (std::vector<int>{4, 6}));  // 6's links 5 and 7, one lower
    EXPECT_EQ(nbrsof(4), (std::vector<int>{3, 4}));  // 4 -> 5 became 4 -> 4 until the marker goes
    EXPECT_STREQ(land[19].name, "P20");
    EXPECT_STREQ(land[20].name, "P20") << "the last keeps its data until the map is loaded again";
    // Numbers just outside 1 to 20. Nothing is checked afterwards; the calls only have to return.
    provremoved(0);
    provremoved(21);
}

TEST_F(ProvEdit, NeighboursCopiedFromThePlaneAbove)
{
    editfx::plane0(40, 20, 6);
    highestplane = 1;
    // Provinces 1 to 3 lie on the first plane and 4 to 6 on the second, split by hand because
    // plane0 makes a single plane.
    plane[0].last = 3;
    plane[1].first = 4;
    plane[1].last = 6;
    bigmap[1].width = 40;
    bigmap[1].height = 20;
    // Each marker of the second plane is one pixel off, both ways, from one above: 4 under 1, 5
    // under 2, 6 under 3. The links 1-2 and 2-3 must so become 4-5 and 5-6.
    const int xy[][2] = {{5, 5}, {20, 5}, {35, 5}, {6, 6}, {21, 4}, {34, 6}};
    for (int l = 1; l <= 6; l++) landmap[l].x = static_cast<int16_t>(xy[l - 1][0]), landmap[l].y = static_cast<int16_t>(xy[l - 1][1]);
    addnborpair(1, 2);
    addnborpair(2, 3);
    addnborpair(4, 6);  // dropped
    replicatenbors(1);
    EXPECT_EQ(nbrsof(4), (std::vector<int>{5}));
    EXPECT_EQ(nbrsof(5), (std::vector<int>{4, 6}));
    EXPECT_EQ(nbrsof(6), (std::vector<int>{5}));
    // The plane copied from keeps its own links.
    EXPECT_EQ(nbrsof(1), (std::vector<int>{2}));
    mapfx::expectsymmetric();
}

TEST_F(ProvEdit, StatisticsCountEachKind)
{
    editfx::plane0(4, 4, 6);
    landmap[1].terrain = 0;
    landmap[2].terrain = tmask(tb_sea) | tmask(tb_swamp);
    landmap[3].terrain = tmask(tb_forest) | tmask(tb_large) | tmask(tb_goodstart);
    landmap[4].terrain = tmask(tb_mountains) | tmask(tb_small);
    landmap[5].terrain = tmask(tb_cave) | tmask(tb_farm);
    landmap[6].terrain = tmask(tb_infernal);
    // Cleared to -1 first, since 0 already stands for the first team and would be counted.
    for (int l = 1; l <= 6; l++) landmap[l].teamstart = -1;
    landmap[1].teamstart = 0;
    landmap[3].teamstart = 6;
    landmap[4].teamstart = 0;
    const mapstatsrec s = countmapstats();
    // All but the sea province 2 are land, the cave 5 and the infernal 6 included, though neither
    // of those two counts as plains.
    EXPECT_EQ(s.land, 5);
    EXPECT_EQ(s.sea, 1);
    EXPECT_EQ(s.plains, 2);  // 1 and the mountain 4
    EXPECT_EQ(s.swamps, 0);  // the swamp is under water
    EXPECT_EQ(s.forests, 1);
    EXPECT_EQ(s.mountains, 1);
    EXPECT_EQ(s.caves, 1);
    // Province 5 is counted both as a cave and as a farm; the kinds do not exclude each other.
    EXPECT_EQ(s.farms, 1);
    EXPECT_EQ(s.team[0], 2);
    EXPECT_EQ(s.team[6], 1);
    EXPECT_EQ(s.starts, 1);
    EXPECT_EQ(s.large, 1);
    EXPECT_EQ(s.small, 1);
}

TEST_F(ProvEdit, AutomaticZoomFromTheMarkerSpacing)
{
    // A grid of markers 20 pixels apart: every smallest distance is 20.
    editfx::plane0(200, 200, 25);
    for (int l = 1; l <= 25; l++) {
        // Five markers a row: 1 lies at (10, 10), 6 starts the second row at (10, 30) and 25 ends
        // at (90, 90).
        landmap[l].x = static_cast<int16_t>(10 + (l - 1) % 5 * 20);
        landmap[l].y = static_cast<int16_t>(10 + (l - 1) / 5 * 20);
    }
    EXPECT_FLOAT_EQ(CalcAutozoom(0), 376.0f / 80);
    // The zoom is not only returned but also stored for the plane and set in the current view.
    EXPECT_FLOAT_EQ(bigmap[0].autozoom, 376.0f / 80);
    EXPECT_FLOAT_EQ(mapv.planezoom, 376.0f / 80);
    // With the stored zoom at 0, getautozoom has to work it out again and reach the same value.
    bigmap[0].autozoom = 0;
    EXPECT_FLOAT_EQ(getautozoom(0), 376.0f / 80);
    EXPECT_FLOAT_EQ(getautozoom(11), 1.0f);
    // A single marker has no distance to another, so a fixed zoom is the answer.
    plane[0].last = 1;
    EXPECT_FLOAT_EQ(CalcAutozoom(0), 0.5f) << "one province alone";
}

class AddPlanes : public mapfx::mapfolders {
protected:
    void TearDown() override
    {
        freekeptpictures();
        mapfx::mapfolders::TearDown();
    }
};

TEST_F(AddPlanes, PictureCopiedBesideTheFirstUpToSixPlanes)
{
    mkdirs(mapdir("islands").c_str());
    mapfx::writepicture(mapdir("islands") + "/islands.tga", 40, 20, {{5, 5}, {30, 10}});
    mapfx::writepicture(maps + "/deep.tga", 40, 20, {{10, 10}, {30, 4}, {20, 15}});
    // No map is loaded here, so the path of the first picture and its province range are set by
    // hand. The copies go into that picture's folder under its name, and new provinces are
    // numbered from 3.
    mystrcpy(bigmap[0].imagepath, (mapdir("islands") + "/islands.tga").c_str(), BIGMAPPATHLEN);
    highestland = 2;
    plane[0].first = 1;
    plane[0].last = 2;
    char out[3000];
    struct row {
        const char *file;
        const char *want;
    };
    // Neither file exists, so these refusals rest on the name alone. The editor adds the _plane
    // ending itself when it copies.
    const row refused[] = {
        {"deep_plane3.tga", "bad filename (_plane)"},
        {"deep.png", "bad filetype"},
    };
    for (const row &r : refused) {
        EXPECT_EQ(addedplanefile(r.file, out, sizeof out), 0);
        EXPECT_STREQ(out, r.want);
    }
    // Returns the index of the new plane; the number in the file name is one higher, so index 1 is
    // _plane2.
    const int p = addeditorplane((maps + "/deep.tga").c_str(), out, sizeof out);
    ASSERT_EQ(p, 1) << out;
    EXPECT_TRUE(fileexists((mapdir("islands") + "/islands_plane2.tga").c_str()));
    EXPECT_EQ(activeplane, 1);
    EXPECT_EQ(planelands(1), 3);
    EXPECT_FALSE(nbrsof(3).empty()) << "neighbours found from the guessed areas";
    // Up to six planes in all; the seventh is refused.
    for (int k = 2; k <= 5; k++) ASSERT_EQ(addeditorplane((maps + "/deep.tga").c_str(), out, sizeof out), k) << out;
    EXPECT_TRUE(fileexists((mapdir("islands") + "/islands_plane6.tga").c_str()));
    EXPECT_EQ(addeditorplane((maps + "/deep.tga").c_str(), out, sizeof out), 6);
    EXPECT_EQ(addeditorplane((maps + "/deep.tga").c_str(), out, sizeof out), -1);
    EXPECT_STREQ(out, "Too many planes");
    // The refused call leaves the count where the last accepted one put it.
    EXPECT_EQ(highestplane, 6);
    EXPECT_EQ(removelastplane(), 1);
    EXPECT_EQ(highestplane, 5);
    // The active plane was the one removed, so it falls back to the highest one left.
    EXPECT_EQ(activeplane, 5);
}

}  // namespace
