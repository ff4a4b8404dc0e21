// The overlay over a plane's picture: the viewer's dominion and the owners
// of the history replay, painted by the work threads or on this one alike.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../view/viewfx.h"
#include "map/border/borderimg.h"
#include "map/gen/workq.h"
#include "map/picture/overlay.h"
#include "media/image/pixops.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int P = 8;

int fixtureowner(int t, int lnr)
{
    // Turn 3: province 1 independent, 2 nation 6; other turns nation 7 everywhere.
    if (t == 3) return lnr == 1 ? 3 : 6;
    return 7;
}

class Overlay : public viewfx::viewworld {
protected:
    int keepmode = 0, keepthread = 0;
    historyownerfn keepowner = nullptr;
    workrowfn keepjob = nullptr;
    uint8_t keepcol[4] = {};
    void SetUp() override
    {
        viewworld::SetUp();
        keepmode = overlaymode, keepthread = settings.nothread, keepowner = historyowner;
        keepjob = workrows[11];
        std::memcpy(keepcol, gameinfo.planedomcol[0], 4);
        const uint8_t col[4] = {255, 242, 160, 25};
        std::memcpy(gameinfo.planedomcol[0], col, 4);
        settings.nothread = 1;
        // Province 1 left of x 32, province 2 right of it.
        viewfx::makeplane(0, 64, 16, 0, 1, 2, [](int x, int) { return x < 32 ? 1 : 2; });
        kingdom[P].nationnr = -1;
        dominion(1, P, 3);
        dominion(2, 5, 3);
    }
    void TearDown() override
    {
        overlaymode = keepmode, settings.nothread = keepthread, historyowner = keepowner;
        workrows[11] = keepjob;
        std::memcpy(gameinfo.planedomcol[0], keepcol, 4);
        viewworld::TearDown();
    }
    static void dominion(int lnr, int nat, int str)
    {
        land[lnr].domnation = static_cast<int16_t>(nat);
        land[lnr].domstr = static_cast<int8_t>(str);
    }
    static int alpha(int x, int y) { return bigmap[0].overlay[y * bigmap[0].overlayw + x] & 15; }
};

TEST_F(Overlay, ModeNoneLeavesTheBufferAlone)
{
    overlaymode = overlay_none;
    updatemapoverlay(P, 1, 0);
    EXPECT_EQ(bigmap[0].overlay, nullptr);
}

TEST_F(Overlay, DominionBaseInsideStrongAtForeignBorders)
{
    overlaymode = overlay_dominion;
    updatemapoverlay(P, 1, 0);
    ASSERT_NE(bigmap[0].overlay, nullptr);
    EXPECT_EQ(bigmap[0].overlay[5], pack4444(255, 242, 160, 25));
    EXPECT_EQ(alpha(31, 9), 220 >> 4);
    EXPECT_EQ(alpha(29, 8), (220 - 8 * bigmap[0].borddist[8 * 64 + 29]) >> 4);
    EXPECT_GT(alpha(29, 8), alpha(5, 8));
    // Foreign land stays clear.
    EXPECT_EQ(bigmap[0].overlay[8 * 64 + 40], 0);
    // Both provinces the viewer's: no border band anywhere.
    dominion(2, P, 3);
    updatemapoverlay(P, 2, 0);
    for (int x = 0; x < 64; x++) EXPECT_EQ(alpha(x, 8), 25 >> 4) << x;
}

TEST_F(Overlay, PaintedOncePerNationAndTurn)
{
    overlaymode = overlay_dominion;
    updatemapoverlay(P, 1, 0);
    bigmap[0].overlay[0] = 0x1234;
    updatemapoverlay(P, 1, 0);
    EXPECT_EQ(bigmap[0].overlay[0], 0x1234);
    updatemapoverlay(P, 2, 0);
    EXPECT_NE(bigmap[0].overlay[0], 0x1234);
    bigmap[0].overlay[0] = 0x1234;
    updatemapoverlay(P + 1, 2, 0);
    EXPECT_NE(bigmap[0].overlay[0], 0x1234);
}

TEST_F(Overlay, HistoryLeavesIndependentsUncoloured)
{
    overlaymode = overlay_history;
    historyowner = fixtureowner;
    nation[6].colours[0] = 1, nation[6].colours[1] = 0, nation[6].colours[2] = 0;
    updatemapoverlay(P, 3, 0);
    EXPECT_EQ(bigmap[0].overlay[8 * 64 + 5], 0);
    // The owner's colour at alpha 64 inside, stronger at a border with others.
    EXPECT_EQ(bigmap[0].overlay[8 * 64 + 60], pack4444(255, 0, 0, 64));
    EXPECT_GT(alpha(32, 8), 4);
    // Another turn, another painting.
    updatemapoverlay(P, 4, 0);
    EXPECT_NE(bigmap[0].overlay[8 * 64 + 5], 0);
}

TEST_F(Overlay, ThreadsPaintWhatOneThreadPaints)
{
    // A vertically wrapping plane of many bands and provinces.
    viewfx::makeplane(0, 150, 700, 2, 1, 40, [](int x, int y) { return (y / 70) * 4 + x / 40 + 1; });
    for (int i = 1; i <= 40; i++) dominion(i, i % 3 ? P : 5, 2);
    overlaymode = overlay_dominion;
    settings.nothread = 1;
    updatemapoverlay(P, 1, 0);
    const std::vector<uint16_t> one(bigmap[0].overlay, bigmap[0].overlay + 150 * 700);
    settings.nothread = 0;
    updatemapoverlay(P, 2, 0);
    const std::vector<uint16_t> many(bigmap[0].overlay, bigmap[0].overlay + 150 * 700);
    EXPECT_TRUE(one == many);
    EXPECT_NE(std::count(one.begin(), one.end(), 0), static_cast<long>(one.size()));
}

}  // namespace
