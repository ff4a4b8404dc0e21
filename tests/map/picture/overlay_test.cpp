// The overlay over a plane's picture: the viewer's dominion and the owners
// of the history replay, painted by the work threads or on this one alike.
#include <gtest/gtest.h>

#include <algorithm>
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

// Twelve provinces of 64 x 64 pixels, four to a row; on turn 2 province 6
// (the second block of the second row) goes to nation 8, otherwise nation 7
// holds everything.
int blockowner(int t, int lnr) { return t == 2 && lnr == 6 ? 8 : 7; }

std::vector<int> changedblocks(int p)
{
    std::vector<int> b;
    for (int by = 0; by < 3; by++)
        for (int bx = 0; bx < 4; bx++)
            if (overlayblockchanged(p, bx, by)) b.push_back(by * 4 + bx);
    return b;
}

// The blocks holding a pixel that differs between two paintings.
std::vector<int> differing(const std::vector<uint16_t> &a, const std::vector<uint16_t> &b)
{
    std::vector<int> out;
    for (int by = 0; by < 3; by++)
        for (int bx = 0; bx < 4; bx++) {
            bool d = false;
            for (int y = by * 64; y < by * 64 + 64 && !d; y++)
                for (int x = bx * 64; x < bx * 64 + 64 && !d; x++) d = a[y * 256 + x] != b[y * 256 + x];
            if (d) out.push_back(by * 4 + bx);
        }
    return out;
}

class OverlayChanges : public Overlay {
protected:
    void SetUp() override
    {
        Overlay::SetUp();
        viewfx::makeplane(0, 256, 192, 0, 1, 12, [](int x, int y) { return (y / 64) * 4 + x / 64 + 1; });
        overlaymode = overlay_history;
        historyowner = blockowner;
        for (int n = 7; n <= 8; n++)
            for (int c = 0; c < 3; c++) nation[n].colours[c] = static_cast<float>(n * 20 + c * 60) / 255.0f;
    }
    static std::vector<uint16_t> picture() { return {bigmap[0].overlay, bigmap[0].overlay + 256 * 192}; }
};

TEST_F(OverlayChanges, AMonthMarksTheBlocksItChangedAndPaintsAsANewPainting)
{
    for (const int threads : {0, 1}) {
        settings.nothread = threads ? 0 : 1;
        freeoverlay(0);
        updatemapoverlay(0, 1, 0);
        ASSERT_NE(bigmap[0].overlay, nullptr);
        EXPECT_EQ(changedblocks(0).size(), 12u) << "a new buffer is all changed";
        const std::vector<uint16_t> first = picture();
        clearoverlaychanges(0);
        EXPECT_TRUE(changedblocks(0).empty());
        updatemapoverlay(0, 2, 0);
        const std::vector<uint16_t> second = picture();
        const std::vector<int> marked = changedblocks(0);
        EXPECT_EQ(marked, differing(first, second)) << threads;
        EXPECT_NE(std::find(marked.begin(), marked.end(), 5), marked.end()) << "the province that changed hands";
        EXPECT_EQ(std::find(marked.begin(), marked.end(), 11), marked.end()) << "a corner far from it";
        // Painted over the month before, the picture is the month's own.
        freeoverlay(0);
        updatemapoverlay(0, 2, 0);
        EXPECT_TRUE(picture() == second) << threads;
        // Marks add up until they are taken: two months, and back.
        clearoverlaychanges(0);
        updatemapoverlay(0, 3, 0);
        updatemapoverlay(0, 2, 0);
        EXPECT_EQ(changedblocks(0), marked) << threads;
        clearoverlaychanges(0);
        updatemapoverlay(0, 4, 0);
        updatemapoverlay(0, 5, 0);
        EXPECT_TRUE(changedblocks(0).size() == marked.size()) << "nothing changed between 4 and 5 but 2 to 4";
    }
}

// Holders that trade provinces month by month, some falling to the
// independents for a while.
int tradedowner(int t, int lnr)
{
    if ((lnr + t) % 5 == 0) return 2;
    return 7 + (lnr * 3 + t * (lnr % 3)) % 2;
}

TEST_F(OverlayChanges, MonthsPaintedInTurnMatchEachMonthPaintedAlone)
{
    historyowner = tradedowner;
    constexpr int MONTHS = 7;
    for (const int threads : {0, 1}) {
        settings.nothread = threads ? 0 : 1;
        std::vector<std::vector<uint16_t>> alone;
        for (int t = 0; t < MONTHS; t++) {
            freeoverlay(0);
            updatemapoverlay(0, t, 0);
            alone.push_back(picture());
        }
        freeoverlay(0);
        // Forwards, a jump back, the same month again and a jump ahead.
        for (const int t : {0, 1, 2, 3, 1, 1, 6, 4, 5}) {
            updatemapoverlay(0, t, 0);
            EXPECT_TRUE(picture() == alone[static_cast<size_t>(t)]) << "month " << t << " threads " << threads;
        }
        // A nation's colours changed between months repaint its land.
        nation[8].colours[0] = 0.9f;
        updatemapoverlay(0, 6, 0);
        const std::vector<uint16_t> recoloured = picture();
        freeoverlay(0);
        updatemapoverlay(0, 6, 0);
        EXPECT_TRUE(recoloured == picture()) << threads;
        EXPECT_FALSE(recoloured == alone[6]);
        nation[8].colours[0] = static_cast<float>(8 * 20) / 255.0f;
        freeoverlay(0);
    }
}

TEST_F(OverlayChanges, ADominionPaintingIsAllChanged)
{
    updatemapoverlay(0, 1, 0);
    clearoverlaychanges(-1);
    overlaymode = overlay_dominion;
    updatemapoverlay(P, 1, 0);
    EXPECT_EQ(changedblocks(0).size(), 12u);
    clearoverlaychanges(0);
    overlaymode = overlay_history;
    updatemapoverlay(0, 1, 0);
    EXPECT_EQ(changedblocks(0).size(), 12u) << "the history after another mode starts clear";
    EXPECT_EQ(overlayblockchanged(0, 4, 0), 0);
    EXPECT_EQ(overlayblockchanged(0, -1, 0), 0);
    EXPECT_EQ(overlayblockchanged(12, 0, 0), 0);
}

}  // namespace
