// The structural builders and the box settings.
#include <cmath>
#include <limits>

#include "boxfixture.h"

namespace {

using Builders = BoxTest;

TEST_F(Builders, HelpTextsLandOnTheItemBeforeTabsAndOverlays)
{
    // A help text needs an item to hang on. Without one it is refused and uses no table entry: the
    // count is the highest index, so it stays -1.
    EXPECT_EQ(boxtooltip("%s", "nothing to carry it"), -1);
    EXPECT_EQ(tooltipcount, -1);
    const int t = boxtext(5, "Gold");
    boxtab(100);
    const int tip = boxtooltip("%s", "the treasury");
    // The tab is the newest item but is passed over, so the text before it gets the help; the
    // overlay further down is skipped in the same way.
    EXPECT_EQ(boxitems[t].tip, tip);
    EXPECT_STREQ(tooltiptable[tip], "the treasury");
    const int r = boxrect(0, 20, 1, 1, 1, 1);
    boxoverlay();
    const int tip2 = boxtooltipstr("over");
    EXPECT_EQ(boxitems[r].tip, tip2);
    // A later help text replaces the item's earlier one. The size goes to the item too, and -1
    // leaves that side as it was, here 15.
    const int tip3 = boxtooltipsize(33, -1, "%s", "sized");
    EXPECT_EQ(boxitems[r].tip, tip3);
    EXPECT_FLOAT_EQ(boxitems[r].w, 33);
    EXPECT_FLOAT_EQ(boxitems[r].h, 15);
}

TEST_F(Builders, TheFiveThousandthHelpTextIsTheLast)
{
    // Without this item every help text below would be refused.
    boxtext(0, "x");
    // Fills entries 0 to 4998 and leaves exactly one free, so the next call takes the last entry
    // and the one after it fails.
    for (int i = 0; i < MAXTOOLTIPS - 1; i++) ASSERT_EQ(boxtooltip("%d", i), i);
    EXPECT_EQ(boxtooltip("%s", "last"), 4999);
    EXPECT_EQ(boxtooltip("%s", "one too many"), -1);
    EXPECT_STREQ(tooltiptable[4999], "last");
    clearbox();
    EXPECT_EQ(tooltipcount, -1);
    // clearbox also resets the pointers, not just the count, right up to the last entry.
    EXPECT_EQ(tooltiptable[4999], nullptr);
}

TEST_F(Builders, HeadBars)
{
    struct Row {
        int style;
        bool two;
        int result;  // -1 or the rectangle's index
        float alpha;
    } rows[] = {{1, false, -1, 0}, {7, false, -1, 0}, {-1, false, -1, 0}, {0, false, 1, 0.4f},
                {2, false, 1, 0.1f}, {4, true, 1, 0.4f},  {5, true, 1, 0.15f}};
    for (const Row &r : rows) {
        clearbox();
        // Styles 1, 7 and -1 give no bar but still leave the zero-width tab, so the result is -1
        // while the item count grows by one.
        const int s = r.two ? boxheadbar2(r.style, 200) : boxheadbar(r.style, 200);
        EXPECT_EQ(s, r.result) << r.style;
        EXPECT_EQ(boxitems[0].type, item_tab) << r.style;
        EXPECT_FLOAT_EQ(boxitems[0].w, 0);
        if (s < 0) {
            EXPECT_EQ(itemhigh, 0) << r.style;
            continue;
        }
        EXPECT_EQ(boxitems[s].type, item_rect);
        EXPECT_FLOAT_EQ(boxitems[s].rgba[3], r.alpha) << r.style;
        // The bar does not end its line and an overlay follows it, so what comes next is laid over
        // the bar and not below it.
        EXPECT_EQ(boxitems[s].nl, 0);
        EXPECT_EQ(boxitems[s + 1].type, item_overlay);
    }
}

TEST_F(Builders, WidthSettings)
{
    // Widths are capped at the virtual screen's 800, and the wrap width follows the capped value.
    setboxwidth(1000);
    EXPECT_FLOAT_EQ(boxstate.boxwidth, 800);
    EXPECT_FLOAT_EQ(boxstate.wrapwidth, 800);
    EXPECT_FLOAT_EQ(boxstate.contentwidth, 800);
    clearbox();
    setboxwidth(300);
    // A narrower box leaves the wrap width at 700; only setboxwidthwrap brings it down with the
    // box.
    EXPECT_FLOAT_EQ(boxstate.wrapwidth, 700);
    setwrapwidth(-20);
    // A negative wrap width is stored as given.
    EXPECT_FLOAT_EQ(boxstate.wrapwidth, -20);
    setboxwidthwrap(900);
    EXPECT_FLOAT_EQ(boxstate.boxwidth, 800);
    EXPECT_FLOAT_EQ(boxstate.wrapwidth, 800);
    setboxwidthwrap(250);
    EXPECT_FLOAT_EQ(boxstate.wrapwidth, 250);
}

TEST_F(Builders, TextSizeFactors)
{
    // The factor multiplies the base size of 15: 2 gives 30 and 99.9 gives 1498.5. Zero is
    // allowed, while settextsize sets the size directly and takes even -4.
    SBS(0);
    EXPECT_EQ(boxtextsize(), 0);
    SBS(2);
    EXPECT_EQ(boxtextsize(), 30);
    SBS(99.9f);
    EXPECT_FLOAT_EQ(boxtextsize(), 1498.5f);
    settextsize(-4);
    EXPECT_EQ(boxtextsize(), -4);
}

TEST_F(Builders, OverlaysAndDrops)
{
    boxtext(0, "a");
    // An overlay of 0 adds no item and reports -1.
    EXPECT_EQ(boxoverlay2(0), -1);
    EXPECT_EQ(itemhigh, 0);
    const int o = boxoverlay2(0.5f);
    EXPECT_EQ(boxitems[o].param1, 0.5f);
    // The item before the overlay loses its line break, so the overlay begins on the same line.
    EXPECT_EQ(boxitems[0].nl, 0);
    boxoverlayend();
    EXPECT_EQ(boxitems[itemhigh].type, item_overlayend);
    // The argument is how many items to drop, and the first item always survives: with three
    // items, asking for 100 leaves index 0.
    boxdropitems(100);
    EXPECT_EQ(itemhigh, 0);
    boxdropitems(0);
    EXPECT_EQ(itemhigh, 0);
    clearbox();
    boxdropitems(3);  // nothing to drop in an empty box
    EXPECT_EQ(itemhigh, -1);
    boxtext(0, "a");
    boxtext(0, "b");
    boxdropitems(-5);  // never raises the count
    EXPECT_EQ(itemhigh, 1);
}

TEST_F(Builders, NewlineModeEndsTheLineBeforeSteeringItems)
{
    // In this mode texts do not end their lines, so the line break tested below can only come from
    // boxclip.
    setnewlinemode(0);
    boxtext(0, "one");
    boxtext(0, "two");
    boxclip();
    setnewlinemode(1);
    // Only the item just before the clip gets the break; the earlier text and the clip itself stay
    // without one.
    EXPECT_EQ(boxitems[1].nl, 1);
    EXPECT_EQ(boxitems[0].nl, 0);
    EXPECT_EQ(boxitems[2].nl, 0);
    EXPECT_EQ(boxitems[2].type, item_clip);
    EXPECT_FLOAT_EQ(boxitems[2].w, CLIP_BOX);
}

TEST_F(Builders, TheItemsEachBuilderMakes)
{
    struct Row {
        const char *name;
        int slot;
        int type;
        float h, w;
        int nl;
    };
    drawfn draw = [](float, float, float, float, int) {};
    // The builders run while the table is filled, in the order of its rows, so all their items lie
    // in one box and each row keeps its slot. boxband and boxwidthpart return the item type
    // instead of a slot, so their lambdas check it and hand on itemhigh.
    const Row rows[] = {
        {"line", boxline(), item_line, 7.5f, 15, 1},
        {"tab", boxtab(40), item_tab, 15, 40, 0},
        {"vspace", boxvspace(9), item_vspace, 9, 1, 1},
        {"gap", boxgap(12), item_gap, 15, 12, 1},
        {"rect2", boxrect2(3, 1, 0, 0, 1), item_rect, 15, 15, 1},
        {"progress", boxprogress(0, 80, 2, 1, 1, 1, 1), item_progress, 15, 80, 1},
        {"progress2", boxprogress2(0, 80, -1, 1, 1, 1, 1), item_progress2, 15, 80, 1},
        {"bar30", boxbar30(0, 60, 0.3f, 1, 1, 1, 1), item_marker, 15, 60, 1},
        {"callback", boxcallback(4, 9, draw), item_custom, 15, 15, 1},
        {"callback2", boxcallback2(4, 50, 9, draw), item_custom, 15, 50, 1},
        {"callback3", boxcallback3(50, 9, draw), item_laycall, 15, 50, 1},
        {"band", [] { return boxband(2, 1, 0, 0, 0.5f) == item_band ? itemhigh : -1; }(), item_band, 0.00001f, 0.00001f, 0},
        {"unclip", boxunclip(), item_clip, 15, CLIP_SCREEN, 1},
        {"fontstyle", boxfontstyle(1), item_fontstyle, 15, 15, 1},
        {"spacing", boxspacing(0), item_spacing, 0, 0, 1},
        {"widthpart", [] { return boxwidthpart(0.5f, 1) == item_widthpart ? itemhigh : -1; }(), item_widthpart, 0, 0, 1},
        {"totop", boxtotop(), item_totop, 15, 15, 1},
    };
    for (const Row &r : rows) {
        ASSERT_GE(r.slot, 0) << r.name;
        const boxitem &b = boxitems[r.slot];
        EXPECT_EQ(b.type, r.type) << r.name;
        EXPECT_FLOAT_EQ(b.h, r.h) << r.name;
        EXPECT_FLOAT_EQ(b.w, r.w) << r.name;
        EXPECT_EQ(b.nl, r.nl) << r.name;
    }
    // The progress values 2 and -1 lie outside 0 to 1 and are clamped to the nearer end. These
    // indices follow the row order, so a row inserted above them shifts them.
    EXPECT_FLOAT_EQ(boxitems[rows[5].slot].param1, 1);  // clamped
    EXPECT_FLOAT_EQ(boxitems[rows[6].slot].param1, 0);
    EXPECT_EQ(boxitems[rows[10].slot].id, 0);
    // boxfontstyle changes the current text style at once, besides adding its item.
    EXPECT_EQ(guitextstyle, 1);
    EXPECT_EQ(boxcontrol(item_alignright), itemhigh);
    EXPECT_EQ(boxitems[itemhigh].w, 0);
    EXPECT_EQ(boxitems[itemhigh].nl, 0);
    boxmark();
    EXPECT_EQ(boxstate.boxmarkitem, itemhigh);
    // Mark and flags both apply to the newest item, so they have to follow the builder they are
    // meant for.
    boxitemflags(AREA_HIGHHIT);
    EXPECT_EQ(boxitems[itemhigh].flags, AREA_HIGHHIT);
}

TEST_F(Builders, PostLayoutCallbacksTenAtMost)
{
    postfn f = [](float, float, int) {};
    // Each call returns its slot, counted from 0; once the table is full, the next is refused with
    // -1.
    for (int i = 0; i < MAXPOSTCALLBACKS; i++) EXPECT_EQ(boxpostcallback(1, 2, i, f), i);
    EXPECT_EQ(boxpostcallback(1, 2, 10, f), -1);
}

TEST_F(Builders, SmallSettings)
{
    boxstarttimer();
    EXPECT_EQ(boxstate.animon, 1);
    boxstoptimer();
    EXPECT_EQ(boxstate.animstart, 0);
    setboxanim(0);
    EXPECT_EQ(boxstate.animon, 0);
    setboxmodalid(77);
    setboxcloseid(78);
    setboxmaxh(300);
    EXPECT_EQ(boxstate.modalid, 77);
    EXPECT_EQ(boxstate.closeid, 78);
    EXPECT_EQ(boxstate.maxboxheight, 300);
    clearbox();
    EXPECT_EQ(boxstate.modalid, 0);
    // clearbox sets its own default of 525, not the 450 that the fixture chose.
    EXPECT_EQ(boxstate.maxboxheight, 525);
}

// The fatal ends, each in a child process.
TEST(BuildersDeath, BadTextSizeFactors)
{
    // The two edges and NaN: 100 itself is already too large, though 99.9 passes. NaN makes every
    // ordered comparison false, so a check written only as "below 0 or at least 100" would let it
    // through.
    const float bad[] = {-0.5f, 100, std::numeric_limits<float>::quiet_NaN()};
    for (float f : bad) EXPECT_EXIT(SBS(f), testing::ExitedWithCode(1), "SBS: bad size") << f;
}

}  // namespace
