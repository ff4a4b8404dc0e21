// Whole pictures: a generated map painted with the program's own ground
// pictures and decorations, on the calling thread and on the work threads,
// and painted again from its recipe.
#include "paintfx.h"

#include "media/sprite/sprstore.h"

namespace {

uint32_t imagesum()
{
    return paintfx::picturesum();
}

class wholemap : public genfx::genfolders {
protected:
    uint32_t painted(const std::string &name, int threads, int hwrap = 1, int vwrap = 0)
    {
        genfx::freshrun(4321);
        settings.nothread = threads ? 0 : 1;
        makemap(name, 640, 512, 30, 0, hwrap, vwrap);
        return imagesum();
    }
    // Redraws plane 0 from the recipe of the map made last.
    uint32_t redrawn(const std::string &name, int threads, int wrap)
    {
        genfx::freshrun(99);
        settings.nothread = threads ? 0 : 1;
        plane[0].wrap = static_cast<uint8_t>(wrap);
        const std::string path = mapdir(name) + "/" + name + ".zmp";
        rm.loadedrecipe[0] = 0;
        EXPECT_EQ(RMR(path.c_str(), 0, 0), 1) << maperror;
        return imagesum();
    }
};

TEST_F(wholemap, GeneratedPictureIsTheSameOnEveryRunAndThread)
{
    const uint32_t alone = painted("a", 0);
    EXPECT_EQ(painted("a", 0), alone) << "two runs on the calling thread";
    EXPECT_EQ(painted("a", 1), alone) << "the work threads paint the same picture";
    EXPECT_EQ(alone, 844894341u) << std::hex << alone;
}

TEST_F(wholemap, MapWrappingBothWaysIsTheSameOnTheWorkThreads)
{
    const uint32_t alone = painted("v", 0, 1, 1);
    EXPECT_EQ(painted("v", 1, 1, 1), alone);
    EXPECT_EQ(redrawn("v", 1, 3), redrawn("v", 0, 3));
}

TEST_F(wholemap, RecipeRedrawRepeats)
{
    painted("r", 0, 0, 0);
    const uint32_t first = redrawn("r", 0, 0);
    EXPECT_EQ(redrawn("r", 0, 0), first);
    EXPECT_EQ(redrawn("r", 1, 0), first);
    redrawn("r", 0, 1);
    EXPECT_EQ(rm.hwrap, 1);
    EXPECT_EQ(rm.vwrap, 0);
}

TEST_F(wholemap, NonWrappingPlaneAfterAWrappingMapHasLitEdges)
{
    // A map wrapping both ways has land up to its edges.
    painted("round", 0, 1, 1);
    ASSERT_EQ(rm.hwrap, 1);
    ASSERT_EQ(rm.vwrap, 1);
    const uint32_t wrapped = redrawn("round", 0, 3);
    EXPECT_EQ(paintfx::pixel(0, rm.h / 2)[3], 255);
    // The same recipe on a plane that does not wrap: both flags go off.
    EXPECT_NE(redrawn("round", 0, 0), wrapped);
    EXPECT_EQ(rm.hwrap, 0);
    EXPECT_EQ(rm.vwrap, 0);
    EXPECT_EQ(paintfx::pixel(0, rm.h / 2)[3], 0) << "the lit edge fades the west edge out";
    EXPECT_EQ(paintfx::pixel(rm.w / 2, 0)[3], 0);
    EXPECT_EQ(paintfx::pixel(rm.w / 2, rm.h / 2)[3], 255);
}

}  // namespace

namespace {

TEST_F(wholemap, LoadBigMapPaintsAGeneratedMapFromItsRecipe)
{
    painted("g", 0, 0, 0);
    findmaps("", 0, 0);
    ASSERT_NE(mapfx::loadmap("", "g"), MAPREFUSED) << maperror;
    activeplane = 0;
    genfx::freshrun(99);
    ASSERT_EQ(LoadBigMap(), 1) << maperror;
    const bigmaprec &b = bigmap[0];
    ASSERT_NE(b.rgba, nullptr);
    EXPECT_EQ(b.width, rm.w);
    EXPECT_EQ(b.height, rm.h);
    EXPECT_EQ(rmimage, nullptr) << "the plane owns the picture";
    const uint32_t sum = checksum(b.rgba, static_cast<int64_t>(b.width) * b.height * 4);
    EXPECT_EQ(redrawn("g", 0, plane[0].wrap), sum) << "the same picture as the redraw itself";
}

}  // namespace
