// The history replay's worker beside the main thread: each month asked for
// is painted into the overlay and handed back under the lock, while the
// main thread reads the province history and asks for the next month as
// soon as one is done, as a player jumping along the bar does. Also run
// under the thread checker (test_history_tsan).
#include <gtest/gtest.h>

#include "../../map/view/viewfx.h"
#include "map/picture/overlay.h"
#include "media/image/pixops.h"
#include "screens/history/histwork.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"
#include "world/game/settings.h"
#include "world/nations/nation.h"

namespace {

constexpr int MONTHS = 10;
constexpr int PROVS = 8;

int fromhistory(int t, int lnr) { return lnr >= 1 && lnr < STATLANDS ? landhistory(t, lnr).holder : 0; }

class HistoryWorker : public viewfx::viewworld {
protected:
    int keepthread = 0, keepmode = 0;
    historyownerfn keepowner = nullptr;
    void SetUp() override
    {
        viewworld::SetUp();
        keepthread = settings.nothread, keepmode = overlaymode, keepowner = historyowner;
        settings.nothread = 0;
        // Eight provinces in columns of 32 pixels.
        viewfx::makeplane(0, 256, 64, 0, 1, PROVS, [](int x, int) { return x / 32 + 1; });
        clearendstats();
        for (int n = 5; n < 5 + MONTHS; n++)
            for (int c = 0; c < 3; c++) nation[n].colours[c] = (n * 37 + c * 91) % 256 / 255.0f;
        // Month t: province l is held by nation 5 + (t + l) % MONTHS.
        for (int t = 0; t < MONTHS; t++)
            for (int l = 1; l <= PROVS; l++) endstats.landval[0][t][l] = int16_t(5 + (t + l) % MONTHS);
        endstats.turns = MONTHS - 1;
        historyowner = fromhistory;
        overlaymode = overlay_history;
    }
    void TearDown() override
    {
        waithistorymonth();
        settings.nothread = keepthread, overlaymode = keepmode, historyowner = keepowner;
        clearendstats();
        viewworld::TearDown();
    }
    // The colour a province's middle has in the painted overlay, as the
    // nation colour's top four bits.
    static int painted(int lnr) { return bigmap[0].overlay[32 * 256 + (lnr - 1) * 32 + 16] & 0xfff0; }
    static int expected(int month, int lnr)
    {
        const float *c = nation[5 + (month + lnr) % MONTHS].colours;
        return pack4444(int(c[0] * 255), int(c[1] * 255), int(c[2] * 255), 0) & 0xfff0;
    }
};

TEST_F(HistoryWorker, EveryMonthAskedIsPaintedAndHandedBack)
{
    ASSERT_EQ(starthistoryworker(), 1);
    int reads = 0;
    for (int i = 0; i < 3 * MONTHS; i++) {
        const int month = (i * 7) % MONTHS;
        askhistorymonth(month);
        int done = -1;
        while ((done = takehistorymonth()) < 0) {
            // The main thread goes on reading the history meanwhile.
            for (int l = 1; l <= PROVS; l++) reads += landhistory(month, l).holder > 4;
        }
        ASSERT_EQ(done, month);
        for (int l = 1; l <= PROVS; l++) EXPECT_EQ(painted(l), expected(month, l)) << "month " << month << " lnr " << l;
    }
    EXPECT_GE(reads, 0);
    EXPECT_EQ(waithistorymonth(), -1) << "nothing outstanding";
}

TEST_F(HistoryWorker, LeavingWaitsForTheMonthBeingPainted)
{
    ASSERT_EQ(starthistoryworker(), 1);
    askhistorymonth(4);
    EXPECT_EQ(waithistorymonth(), 4);
    EXPECT_EQ(painted(1), expected(4, 1));
}

}  // namespace
