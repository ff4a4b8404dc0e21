// Province areas on the border image: areas from a picture of coloured
// regions, growing, shrinking, filling, smoothing, the islands of pixels,
// the smart filler and the neighbours read from the areas.
#include "editfx.h"

#include "map/edit/areas.h"
#include "map/graph/graph.h"
#include "world/provinces/terrain.h"

namespace {

using editfx::drawrows;
using editfx::editworld;
using editfx::rowsof;

std::string lastrefusal;
void keeprefusal(const char *t)
{
    lastrefusal = t;
}

class Areas : public editworld {
protected:
    scratchdir d;
    void SetUp() override
    {
        editworld::SetUp();
        lastrefusal.clear();
        areasrefuse = keeprefusal;
    }
    void TearDown() override
    {
        areasrefuse = nullptr;
        editworld::TearDown();
    }
    // Three regions: red on the left, blue on the right, green in a band
    // at the bottom.
    static uint32_t regions(int x, int y)
    {
        if (y >= 16) return 0x00c000;
        return x < 20 ? 0xc00000 : 0x0000c0;
    }
};

TEST_F(Areas, BorderPictureSizesRefusedWithBothSizes)
{
    editfx::plane0(40, 20, 2);
    setborderpix(0, 3, 3, 2);
    struct row {
        int w, h;
        const char *want;
    };
    const row rows[] = {
        {39, 20, "Border image too small (39*20), should be 40*20"},
        {40, 19, "Border image too small (40*19), should be 40*20"},
    };
    for (const row &r : rows) {
        const std::string path = d / "narrow.tga";
        editfx::writecolours(path, r.w, r.h, regions);
        lastrefusal.clear();
        EXPECT_EQ(loadborderimagefile(path.c_str()), 0) << r.w;
        EXPECT_EQ(lastrefusal, r.want);
        EXPECT_EQ(getborderpix(0, 3, 3), 2) << "the areas are left as they were";
    }
}

// A header promising 40000 x 40000 pixels with a few bytes behind it is
// refused by its size before the pixels are read.
TEST_F(Areas, HugeAndCutPicturesRefused)
{
    editfx::plane0(40, 20, 2);
    setborderpix(0, 5, 5, 1);
    std::string head(18, '\0');
    head[2] = 2;  // uncompressed true colour
    head[12] = static_cast<char>(40000 & 0xff);
    head[13] = static_cast<char>(40000 >> 8);
    head[14] = static_cast<char>(40000 & 0xff);
    head[15] = static_cast<char>(40000 >> 8);
    head[16] = 24;
    const std::string huge = d.put("huge.tga", head + std::string(64, '\x10'));
    EXPECT_EQ(loadborderimagefile(huge.c_str()), 0);
    EXPECT_EQ(lastrefusal, "Border image too large (40000*40000)");
    // A true picture of the right size cut in the middle: silently nothing.
    const std::string whole = d / "whole.tga";
    editfx::writecolours(whole, 40, 20, regions);
    std::string bytes = scratchdir::get(whole);
    const std::string cut = d.put("cut.tga", bytes.substr(0, bytes.size() / 2));
    lastrefusal.clear();
    EXPECT_EQ(loadborderimagefile(cut.c_str()), 0);
    EXPECT_EQ(lastrefusal, "");
    EXPECT_EQ(getborderpix(0, 5, 5), 1);
}

TEST_F(Areas, AreasGrowOverTheColourRightOfEachMarker)
{
    editfx::plane0(40, 20, 4);
    landmap[1].x = 5, landmap[1].y = 5;    // red
    landmap[2].x = 30, landmap[2].y = 8;   // blue
    landmap[3].x = 10, landmap[3].y = 17;  // green band
    landmap[4].x = 0, landmap[4].y = 3;    // column 0: no seed
    const std::string path = d / "regions.tga";
    editfx::writecolours(path, 40, 20, regions);
    areasprogress = [](const char *t) { lastrefusal += std::string(t) + "|"; };
    ASSERT_EQ(loadborderimagefile(path.c_str()), 1);
    areasprogress = nullptr;
    EXPECT_NE(lastrefusal.find("Calculating province areas, please wait (1)|"), std::string::npos);
    EXPECT_NE(lastrefusal.find("Expanding provinces, please wait (1)|"), std::string::npos);
    // Growth fills the inner pixels of each colour; the fill passes reach
    // the outer rows and columns from there.
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 40; x++) {
            const int want = y >= 16 ? 3 : x < 20 ? 1 : 2;
            ASSERT_EQ(getborderpix(0, x, y), want) << x << "," << y;
        }
    EXPECT_EQ(editfx::pixelsof(4), 0) << "a marker in column 0 gets no area of its own";
}

TEST_F(Areas, MarkerOnTheLastRowWaitsForTheFill)
{
    editfx::plane0(12, 8, 2);
    landmap[1].x = 3, landmap[1].y = 3;
    landmap[2].x = 9, landmap[2].y = 7;  // the last row
    const std::string path = d / "two.tga";
    editfx::writecolours(path, 12, 8, [](int x, int) { return x < 6 ? 0xff0000u : 0x00ff00u; });
    ASSERT_EQ(loadborderimagefile(path.c_str()), 1);
    EXPECT_EQ(editfx::pixelsof(2), 0);
    EXPECT_EQ(getborderpix(0, 9, 7), 0);
    EXPECT_EQ(getborderpix(0, 1, 1), 1);
}

TEST_F(Areas, GrowShrinkAndFill)
{
    struct row {
        const char *name;
        std::vector<std::string> before;
        int (*op)();
        int changed;
        std::vector<std::string> after;
    };
    const row rows[] = {
        {"grow a lone pixel", {".....", ".....", "..1..", ".....", "....."}, [] { return growprov(1); }, 8,
         {".....", ".111.", ".111.", ".111.", "....."}},
        {"grow in the corner", {"1....", ".....", "....."}, [] { return growprov(1); }, 3,
         {"11...", "11...", "....."}},
        {"grow without pixels", {"22...", "....."}, [] { return growprov(1); }, 0, {"22...", "....."}},
        {"grow over another", {"21...", "....."}, [] { return growprov(2); }, 3, {"22...", "22...."}},
        {"shrink a block", {".....", ".111.", ".111.", ".111.", "....."}, [] { return shrinkprov(1); }, 8,
         {".....", ".....", "..1..", ".....", "....."}},
        {"shrink gives the first other value", {"2111", "2111", "3333"}, [] { return shrinkprov(1); }, 4,
         {"2211", "2233", "3333"}},
        {"fill the gaps", {"1...2", ".....", "....."}, [] { return fillemptypix(); }, 6,
         {"11.22", "11.22", "....."}},
    };
    for (const row &r : rows) {
        const int w = static_cast<int>(r.before[0].size()), h = static_cast<int>(r.before.size());
        editfx::plane0(w, h, 3);
        drawrows(r.before);
        EXPECT_EQ(r.op(), r.changed) << r.name;
        std::vector<std::string> want = r.after;
        for (auto &s : want) s.resize(w, '.');
        EXPECT_EQ(rowsof(), want) << r.name;
    }
}

TEST_F(Areas, SmoothingTakesTheMajority)
{
    editfx::plane0(7, 5, 2);
    drawrows({"1111222", "1121222", "1111222", "1111222", "1111222"});
    smoothborders(2);
    EXPECT_EQ(rowsof(), (std::vector<std::string>{"1111222", "1111222", "1111222", "1111222", "1111222"}));
}

TEST_F(Areas, RelabelAndClear)
{
    editfx::plane0(4, 2, 3);
    drawrows({"1122", "3322"});
    EXPECT_EQ(relabelprov(2, 3), 4);
    EXPECT_EQ(rowsof(), (std::vector<std::string>{"1133", "3333"}));
    EXPECT_EQ(clearprovarea(3), 6);
    EXPECT_EQ(rowsof(), (std::vector<std::string>{"11..", "...."}));
}

// An island touching the west edge and going on at the east edge is one
// region on a plane that wraps east/west, two halves on one that does not.
TEST_F(Areas, IslandAcrossTheSeamIsOneRegion)
{
    const std::vector<std::string> pic = {
        "1111111111", "2211111122", "2211111122", "1111111111", "1111111111",
        "1111111111", "1111111111", "1111111111", "1111111111", "1111111111",
        "1111111111", "1111111111", "1111111111", "1111111111",
    };
    editfx::plane0(10, 14, 2, 0);
    drawrows(pic);
    const int half = floodregion(0, 1, 1000, 0);
    editfx::plane0(10, 14, 2, 1);
    drawrows(pic);
    const int whole = floodregion(0, 1, 1000, 0);
    EXPECT_GT(half, 0);
    EXPECT_GT(whole, half);
    // The east half measured from its own side gives the same region.
    EXPECT_EQ(floodregion(9, 2, 1000, 0), whole);
    // Removing lonely islands under 40 repaints both halves at once.
    EXPECT_EQ(removelonely(40), 1);
    EXPECT_EQ(editfx::pixelsof(2), 0);
    EXPECT_EQ(floodregion(-1, 0, 10, 0), 0);
    EXPECT_EQ(floodstep(1, 5, 4), 0);
}

TEST_F(Areas, LonelyIslandsRemovedLargeRegionsKept)
{
    editfx::plane0(30, 20, 3);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++) setborderpix(0, x, y, x < 15 ? 1 : 2);
    for (int y = 5; y < 8; y++)
        for (int x = 4; x < 7; x++) setborderpix(0, x, y, 3);  // 9 pixels of 3 inside 1
    EXPECT_EQ(removelonely(40), 1);
    EXPECT_EQ(editfx::pixelsof(3), 0);
    EXPECT_EQ(editfx::pixelsof(1), 15 * 20);
    EXPECT_EQ(editfx::pixelsof(2), 15 * 20);
    EXPECT_EQ(removelonely(40), 0);
}

TEST_F(Areas, SmartFillFollowsTheColours)
{
    editfx::plane0(40, 20, 2);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 40; x++) setborderpix(0, x, y, 2);
    // Without a kept picture nothing is claimed.
    EXPECT_EQ(smartfill(10, 10, 1, 20, 20), 0);
    // A walk that starts on a pixel whose neighbours all differ strongly.
    editfx::keepcolours(40, 20, [](int x, int y) { return (x == 10 && y == 10) ? 0xffffffu : 0x000000u; });
    EXPECT_EQ(smartfill(10, 10, 1, 50, 20), 0);
    EXPECT_EQ(editfx::pixelsof(1), 0);
    // On an even colour every walk claims one pixel of the other province,
    // and the same generator seed claims the same pixels.
    editfx::keepcolours(40, 20, [](int, int) { return 0x406080u; });
    setgamernd(5);
    const int claimed = smartfill(10, 10, 1, 30, 20);
    const auto first = rowsof();
    EXPECT_EQ(claimed, editfx::pixelsof(1));
    EXPECT_GT(claimed, 0);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 40; x++) setborderpix(0, x, y, 2);
    setgamernd(5);
    EXPECT_EQ(smartfill(10, 10, 1, 30, 20), claimed);
    EXPECT_EQ(rowsof(), first);
    // A barrier of the picture's own colour stops every walk.
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 40; x++) setborderpix(0, x, y, 2);
    pickbarrier(3, 3);
    EXPECT_EQ(barriercol[0][0], 0x40);
    EXPECT_EQ(smartfill(10, 10, 1, 30, 20), 0);
    EXPECT_EQ(smartfill(-1, 10, 1, 30, 20), 0);
}

// The neighbour table read from a picture of areas: the table a map file
// of these six provinces would hold.
TEST_F(Areas, NeighboursFromTheAreas)
{
    editfx::plane0(12, 6, 6);
    drawrows({
        "111122223333",
        "111122223333",
        "111122223333",
        "444455556666",
        "444455556666",
        "......556666",
    });
    landmap[1].nbr[0] = 4;  // a link made before stays
    landmap[4].nbr[0] = 1;
    FindNbors();
    const std::vector<std::vector<int>> want = {
        {}, {2, 4}, {1, 3, 5}, {2, 6}, {1, 5}, {2, 4, 6}, {3, 5},
    };
    for (int l = 1; l <= 6; l++) EXPECT_EQ(editfx::nbrsof(l), want[l]) << "province " << l;
    mapfx::expectsymmetric();
    FindNbors();  // again: nothing doubles
    for (int l = 1; l <= 6; l++) EXPECT_EQ(editfx::nbrsof(l), want[l]) << "province " << l;
}

TEST_F(Areas, NeighboursThroughTheRedLines)
{
    editfx::plane0(60, 20, 3);
    landmap[1].x = 10, landmap[1].y = 10;
    landmap[2].x = 30, landmap[2].y = 10;
    landmap[3].x = 50, landmap[3].y = 10;
    // A red wall between 2 and 3 only.
    editfx::keepcolours(60, 20, [](int x, int) { return x == 40 || x == 41 ? 0xe01010u : 0x708070u; });
    EXPECT_EQ(FPN(2, 30 * 30), 1);
    EXPECT_EQ(editfx::nbrsof(2), (std::vector<int>{1}));
    EXPECT_EQ(editfx::nbrsof(3), (std::vector<int>{}));
}

TEST_F(Areas, FancyTerrainsRemoved)
{
    editfx::plane0(4, 4, 2);
    landmap[1].terrain = ~uint64_t{0};
    landmap[2].terrain = tmask(tb_sea) | tmask(tb_forest) | tmask(tb_bloodsite);
    RemoveFancyTerrains();
    uint64_t gone = tmask(tb_infernal);
    for (int b = 4; b <= 8; b++) gone |= tmask(b);
    for (int b = 13; b <= 21; b++) gone |= tmask(b);
    EXPECT_EQ(landmap[1].terrain, ~gone);
    EXPECT_EQ(landmap[2].terrain, tmask(tb_sea));
    landmap[1].x = 0, landmap[1].y = 0, landmap[2].x = 3, landmap[2].y = 4;
    EXPECT_EQ(provdist(1, 2), 25);
}

}  // namespace
