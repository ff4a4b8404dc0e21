// The box layout: placement, frame and title, the line model, marks, bands,
// the scroll bar, the box stack and the per-frame re-layout.
#include <cstring>
#include <string>

#include "../box/boxfixture.h"

namespace {

using Layout = BoxTest;

// Returns the lowest index whose area has this id. Areas of height 0 are passed over, since a slot
// can stay in the table without covering anything. areahigh is the last used index and -1 when the
// table is empty, so the loop then does not run and the answer is -1.
int findid(int id)
{
    for (int i = 0; i <= areahigh; i++)
        if (guiareas[i].h != 0 && guiareas[i].id == id) return i;
    return -1;
}

// n vertical spaces, each 60 high with its gap.
void spaces(int n)
{
    for (int i = 0; i < n; i++) boxvspace(58.2f);
}

// Rows are numbered from 0 and carry id 0. In the fixed metric a row takes 16.5 units, so lines(2)
// makes a box 33 high and lines(40) one of 660; the positions expected below rest on this.
void lines(int n, const char *word = "row")
{
    for (int i = 0; i < n; i++) boxtext(0, "%s%d", word, i);
}

// Drops the areas and lays every box out again, as a frame of a wait does.
void frame()
{
    // The items and the box records stay; the areas alone are dropped and made anew. An area index
    // taken before a frame should be looked up again, unless its staying the same is what the test
    // checks.
    clearareas();
    relayoutboxes();
}

TEST_F(Layout, ACentredBoxTallerThanTheMaximum)
{
    setboxmaxh(525);
    // Ten spaces of 60 make 600 units of content against a maximum of 525, so the box needs a
    // scroll bar.
    spaces(10);
    showbox(-1, -1);
    ASSERT_EQ(boxhigh, 0);
    const boxrec &r = boxes[0];
    EXPECT_NEAR(r.totalh, 600, 1e-3);
    EXPECT_FLOAT_EQ(r.vish, 525);
    EXPECT_FLOAT_EQ(r.w, 100);
    EXPECT_FLOAT_EQ(r.left, 350);
    // Bottom and top lie 515 apart while vish is 525: with a scroll bar the top is lowered on its
    // own, so one edge can't be worked out from the other and vish.
    EXPECT_FLOAT_EQ(r.bottom, 43);
    EXPECT_FLOAT_EQ(r.top, 558);  // lowered to the top of the knob track
    EXPECT_FLOAT_EQ(r.track, 505);
    EXPECT_FLOAT_EQ(r.knob, 558);
    ASSERT_GE(scrollarea, 0);
    const guiarea &k = guiareas[scrollarea];
    EXPECT_EQ(k.type, area_knob);
    EXPECT_EQ(k.id, -1);
    EXPECT_FLOAT_EQ(k.x, 455);
    EXPECT_FLOAT_EQ(k.w, 7);
    EXPECT_FLOAT_EQ(k.y, 558 - 7.5f);
    EXPECT_EQ(k.lo, 0);
    // The scroll range is the hidden part of the content: 600 - 525 = 75.
    EXPECT_EQ(k.hi, 75);
    // The knob works on the scroll field of the box record itself, not on a copy, so a new value
    // is there for the next layout.
    EXPECT_EQ(k.ptr, &boxes[0].scroll);
    EXPECT_EQ(areatext(scrollarea), "-");
}

struct PlaceRow {
    const char *name;
    float x, y;
    float left, top;
};

// On the 800 by 600 screen, -1 centres across, (800 - 200) / 2 = 300, and puts the middle 40 above
// the screen's: 300 + 40 + 16.5 = 356.5. With -10 the distance counts from the far edge: left 800
// - 200 - 10 = 590, top 10 + 33 = 43. The value -1.5 stays a plain coordinate.
TEST_F(Layout, PlacementCodes)
{
    // A box 200 wide and 33 high.
    const PlaceRow rows[] = {
        {"centred", -1, -1, 300, 356.5f},
        {"from the right and the bottom", -10, -10, 590, 43},
        {"a position", 20, 500, 20, 500},
        {"only -1 and -2 are codes", -1.5f, 300, -1.5f, 300},
        {"far right", -3, -3, 597, 36},
    };
    for (const PlaceRow &r : rows) {
        clearbox();
        setboxwidth(200);
        lines(2);
        showbox(r.x, r.y);
        EXPECT_FLOAT_EQ(boxes[0].left, r.left) << r.name;
        EXPECT_FLOAT_EQ(boxes[0].top, r.top) << r.name;
        EXPECT_FLOAT_EQ(boxes[0].bottom, r.top - 33) << r.name;
    }
    clearbox();
    setboxwidth(200);
    lines(2);
    showbox(-10, -10);
    EXPECT_FLOAT_EQ(boxes[0].left + boxes[0].w, 790);
    EXPECT_FLOAT_EQ(boxes[0].bottom, 10);
}

// The box is centred on the mouse, then kept 25 units inside the screen. For the mouse at 790, 10
// from the top, the left edge would be 690 and becomes 800 - 200 - 25 = 575; the top would be 590
// + 16.5 = 606.5 and becomes 575.
TEST_F(Layout, BoxesAtTheMouseStayOnTheScreen)
{
    // With the drawable as large as the layout screen, one mouse pixel is one layout unit, and
    // only y has to be turned over.
    scrw = 800, scrh = 600;
    struct Row {
        int mx, my;  // drawable pixels, y from the top
        float left, top;
    } rows[] = {
        {400, 300, 300, 316.5f},   // in the middle
        {790, 10, 575, 575},       // top right corner
        {5, 595, 25, 58},          // bottom left corner
        {0, 300, 25, 316.5f},
    };
    for (const Row &r : rows) {
        clearbox();
        setboxwidth(200);
        lines(2);
        input.mousex = r.mx, input.mousey = r.my, input.pressy = -1;
        // The code -2 takes the position stored here, so the mouse must be grabbed after the input
        // is set and before the box is shown.
        grabmousepos();
        showbox(-2, -2);
        EXPECT_FLOAT_EQ(boxes[0].left, r.left) << r.mx;
        EXPECT_FLOAT_EQ(boxes[0].top, r.top) << r.my;
        EXPECT_GE(boxes[0].left, 25);
        EXPECT_LE(boxes[0].left, 800 - 200 - 25);
        EXPECT_GE(boxes[0].top, boxes[0].vish + 25);
        EXPECT_LE(boxes[0].top, 600 - 25);
    }
}

// The first item is centred as if it stood alone: 400 - 2.5 = 397.5. The others follow at its
// right, each 5 wide with a gap of 1.5, giving 404 and 410.5; the line as a whole is not centred
// again.
TEST_F(Layout, ThreeItemsOnALineShareItsTop)
{
    setnewlinemode(0);
    boxtext(1, "a");
    boxtext(2, "b");
    // Written straight into the state before "c" is added: "c" still joins the open line and then
    // ends it, so "next" starts the line below.
    boxstate.newlinemode = 1;
    boxtext(3, "c");
    boxtext(4, "next");
    showbox(-1, -1);
    const int a = findtext("a"), b = findtext("b"), c = findtext("c"), n = findtext("next");
    ASSERT_GE(a, 0);
    ASSERT_GE(n, 0);
    EXPECT_FLOAT_EQ(boxes[0].top, 356.5f);
    EXPECT_FLOAT_EQ(guiareas[a].y, 340);
    EXPECT_FLOAT_EQ(guiareas[b].y, 340);
    EXPECT_FLOAT_EQ(guiareas[c].y, 340);
    EXPECT_FLOAT_EQ(guiareas[n].y, 323.5f);
    EXPECT_FLOAT_EQ(guiareas[a].x, 397.5f);
    EXPECT_FLOAT_EQ(guiareas[b].x, 404);
    EXPECT_FLOAT_EQ(guiareas[c].x, 410.5f);
    EXPECT_FLOAT_EQ(guiareas[n].x, 390);
    EXPECT_EQ(guiareas[a].id, 1);
}

// A text laid over an item (a count on an icon) sits at that item's top
// right, also when the item ends its line: it does not start the next line.
TEST_F(Layout, ALaidTextStaysWithTheItemItFollows)
{
    struct row {
        const char *what;
        bool lineend;
    };
    for (const row r : {row{"inside the line", false}, row{"at the line's end", true}}) {
        clearbox();
        boxcontrol(item_alignleft);
        setnewlinemode(0);
        boxtext(1, "a");
        boxtext(2, "icon");
        boxtextat(0, 1, -1, 0, 15, 1, 1, 1, 1, "%s", "7");
        // Here the line ends after the laid text, with no further item on it. The count must still
        // belong to "icon" and not open the line that "next" takes.
        if (r.lineend) setnewlinemode(1);
        else boxtext(3, "b");
        setnewlinemode(1);
        boxtext(4, "next");
        showbox(-1, -1);
        const int icon = findtext("icon"), count = findtext("7"), next = findtext("next");
        ASSERT_GE(icon, 0) << r.what;
        ASSERT_GE(count, 0) << r.what;
        EXPECT_FLOAT_EQ(guiareas[count].y, guiareas[icon].y) << r.what;
        EXPECT_NEAR(guiareas[count].x + guiareas[count].w, guiareas[icon].x + guiareas[icon].w, 2) << r.what;
        // y grows upwards, so a smaller y means a lower line.
        EXPECT_LT(guiareas[next].y, guiareas[icon].y) << r.what;
    }
}

TEST_F(Layout, AlignmentAndTabs)
{
    setboxwidth(300);
    boxcontrol(item_alignleft);
    boxtext(0, "left");
    boxcontrol(item_alignright);
    boxtext(0, "right");
    boxcontrol(item_aligncentre);
    setnewlinemode(0);
    // The tab counts from the box's left edge and overrides the centring: the text starts at 100 +
    // 100 = 200, where centred it would start at 235.
    boxtab(100);
    boxtext(0, "tabbed");
    setnewlinemode(1);
    boxline();
    showbox(100, 500);
    EXPECT_FLOAT_EQ(guiareas[findtext("left")].x, 100);
    EXPECT_FLOAT_EQ(guiareas[findtext("right")].x, 100 + 300 - 25);
    EXPECT_FLOAT_EQ(guiareas[findtext("tabbed")].x, 200);
    // A tab leaves no area; a separator spans the content width.
    EXPECT_EQ(findtype(item_tab), -1);
    const int l = findtype(area_line);
    ASSERT_GE(l, 0);
    EXPECT_FLOAT_EQ(guiareas[l].x, 100);
    EXPECT_FLOAT_EQ(guiareas[l].w, 300);
}

TEST_F(Layout, AnEmptyTitleMakesNoBandPlateOrText)
{
    lines(1);
    showbox(100, 400);
    // An area's y is its lower edge and the box top is at 400, so anything of a title would show
    // up here as a y above 400.
    for (int i = 0; i <= areahigh; i++) EXPECT_LE(guiareas[i].y, 400) << i;
    clearbox();
    boxtitle("%s", "Treasury");
    lines(1);
    showbox(100, 400);
    const int t = findtext("Treasury");
    ASSERT_GE(t, 0);
    EXPECT_FLOAT_EQ(guiareas[t].x, 99);
    EXPECT_FLOAT_EQ(guiareas[t].y, 402);
    EXPECT_STREQ(boxes[0].title, "Treasury");
    // The title is the box's: the next box starts without one.
    EXPECT_STREQ(boxstate.title, "");
}

// The two head lines take 33 of the 100 units, which leaves a band 67 high from y 400 for the
// rows. Scrolling by 33, two rows, puts row2 where row0 was and moves row0 up to 483.5, behind
// head1. It still has an area there, so the clip must come after the head and before the rows.
TEST_F(Layout, AMarkKeepsTheHeadWhileTheRestScrolls)
{
    setboxmaxh(100);
    boxtext(0, "head1");
    boxtext(0, "head2");
    boxmark();
    lines(30);
    showbox(100, 500);
    const float head = guiareas[findtext("head1")].y, row = guiareas[findtext("row0")].y;
    boxes[0].scroll = 33;
    frame();
    EXPECT_FLOAT_EQ(guiareas[findtext("head1")].y, head);
    EXPECT_FLOAT_EQ(guiareas[findtext("head2")].y, head - 16.5f);
    EXPECT_FLOAT_EQ(guiareas[findtext("row2")].y, row);
    // The rows scrolled above the head are clipped to the band below it.
    int clip = -1;
    for (int i = 0; i <= areahigh; i++)
        if (guiareas[i].type == area_clip && guiareas[i].y == 400 && guiareas[i].h == 67) clip = i;
    ASSERT_GE(clip, 0);
    EXPECT_LT(clip, findtext("row0"));
    EXPECT_GT(clip, findtext("head2"));
}

// Five boxes fill the stack. The refused showbox leaves the new item in the list at index 5 and
// keeps text size 22, so a caller can't count on its usual reset when the stack is full.
TEST_F(Layout, ASixthBoxChangesNothing)
{
    for (int i = 0; i < MAXBOXES; i++) {
        boxtext(0, "box%d", i);
        showbox(-1, -1);
    }
    EXPECT_EQ(boxhigh, 4);
    EXPECT_EQ(boxes[4].first, 4);
    const int areas = areahigh;
    boxtext(0, "sixth");
    settextsize(22);
    showbox(-1, -1);
    EXPECT_EQ(boxhigh, 4);
    EXPECT_EQ(areahigh, areas);
    EXPECT_EQ(boxtextsize(), 22) << "no reset";
    EXPECT_EQ(itemhigh, 5);
}

TEST_F(Layout, ColourBands)
{
    setboxwidth(300);
    // Closed with a position and width.
    boxband(9, 1, 0, 0, 0.5f);
    lines(2);
    // Id 0 closes the band. The offset 10 counts from the box's left edge, so x is 110; the two
    // rows above it give the height 33 and the lower edge 500 - 33 = 467.
    boxband2(0, 0, 0, 0, 0, 10, 50);
    lines(1, "after");
    showbox(100, 500);
    int r = findid(9);
    ASSERT_GE(r, 0);
    EXPECT_EQ(guiareas[r].id, 9);
    EXPECT_FLOAT_EQ(guiareas[r].x, 110);
    EXPECT_FLOAT_EQ(guiareas[r].w, 50);
    EXPECT_FLOAT_EQ(guiareas[r].y, 467);
    EXPECT_FLOAT_EQ(guiareas[r].h, 33);
    EXPECT_FLOAT_EQ(guiareas[r].rgba[0], 1);
    EXPECT_LT(r, findtext("row0")) << "the band lies behind its rows";

    // Closed across the whole width; a second opener takes the band over.
    clearbox();
    setboxwidth(300);
    boxband(9, 1, 0, 0, 0.5f);
    lines(1);
    // The band keeps id 9 from its first opener but takes colour and start from this one. It
    // therefore covers the second row alone, 16.5 high from y 467, and findid(9) still finds it.
    boxband(8, 0, 1, 0, 0.5f);
    lines(1, "green");
    boxband(0, 0, 0, 0, 0);
    showbox(100, 500);
    r = findid(9);
    ASSERT_GE(r, 0);
    EXPECT_EQ(guiareas[r].id, 9);
    EXPECT_FLOAT_EQ(guiareas[r].x, 100);
    EXPECT_FLOAT_EQ(guiareas[r].w, 300);
    EXPECT_FLOAT_EQ(guiareas[r].rgba[1], 1);
    EXPECT_FLOAT_EQ(guiareas[r].y, 467);
    EXPECT_FLOAT_EQ(guiareas[r].h, 16.5f);

    // Left open: no click region of its id stays.
    clearbox();
    boxband(9, 1, 0, 0, 0.5f);
    lines(3);
    showbox(100, 500);
    for (int i = 0; i <= areahigh; i++) {
        // The slot of an unclosed band may remain with height 0; such a slot covers nothing and
        // doesn't count.
        if (guiareas[i].h == 0) continue;
        EXPECT_NE(guiareas[i].type, item_band) << i;
        EXPECT_NE(guiareas[i].id, 9) << i;
    }
}

TEST_F(Layout, BoxOneOverBoxZeroWithBoxZerosOwnScrollRange)
{
    lines(40);  // 660 high
    showbox(-1, -1);
    lines(100, "dialog");
    showbox(-1, -1);
    ASSERT_EQ(boxhigh, 1);
    EXPECT_EQ(boxes[1].first, 40);
    EXPECT_EQ(boxes[1].last, 139);
    frame();
    ASSERT_GE(scrollarea, 0);
    // The range comes from box 0's own items, 660 high with 450 shown. Had the 100 lines of box 1
    // been counted, 1650 units, it would be far larger.
    EXPECT_EQ(guiareas[scrollarea].hi, 660 - 450 + 0 * 1);
}

TEST_F(Layout, AScrollFarBeyondTheContentIsClampedForTheNextLayout)
{
    lines(40);
    showbox(-1, -1);
    boxes[0].scroll = 100000;
    frame();
    EXPECT_EQ(boxes[0].scroll, 210);
    EXPECT_EQ(findtext("row0"), -1);
    // The first frame brings scroll back to 210, the end of the range; the second lays the box out
    // from that value, and the last row is in view.
    frame();
    EXPECT_GE(findtext("row39"), 0);
}

TEST_F(Layout, TheWholeRecordSurvivesTheFrame)
{
    setboxwidth(300);
    boxtitle("%s", "Kept");
    lines(40);
    showbox(50, 550);
    const int areas = areahigh;
    // A copy, since each layout writes to the record. Running several frames shows that a top once
    // lowered for the scroll bar does not creep further down.
    const boxrec before = boxes[0];
    for (int f = 0; f < 3; f++) frame();
    EXPECT_EQ(areahigh, areas);
    EXPECT_FLOAT_EQ(boxes[0].w, before.w);
    EXPECT_FLOAT_EQ(boxes[0].left, before.left);
    EXPECT_FLOAT_EQ(boxes[0].top, before.top);
    EXPECT_GE(findtext("Kept"), 0);
}

TEST_F(Layout, AResizedWindowLaysEveryBoxOutForTheNewScreen)
{
    setboxwidth(300);
    boxtext(0, "%s", "field");
    lines(3);
    showbox(-1, -1);
    const int slot = findtext("field");
    virtw = 1000, virth = 750;
    frame();
    // The request -1 is kept and worked out again for the new width, (1000 - 300) / 2 = 350; the
    // left edge of the first layout, 250, is not reused.
    EXPECT_FLOAT_EQ(boxes[0].left, 350);
    EXPECT_EQ(findtext("field"), slot) << "the same area addresses the same item";
    // Without a scroll bar the width clamp runs again: a box wider than the
    // new screen's limit is narrowed.
    virtw = 1000, virth = 750;
    clearbox();
    setboxwidth(1000);
    lines(2);
    showbox(-1, -1);
    EXPECT_FLOAT_EQ(boxes[0].w, 1000);
    virtw = 800, virth = 600;
    frame();
    EXPECT_FLOAT_EQ(boxes[0].w, 700);
}

TEST_F(Layout, TheModalIdCoversTheScreenBehindTheBox)
{
    // The id has to be set before showbox, which makes the covering area. Its low-hit flag lets
    // the box's own items be hit before it.
    setboxmodalid(44);
    lines(2);
    showbox(-1, -1);
    const int m = findtype(area_click);
    ASSERT_GE(m, 0);
    EXPECT_EQ(guiareas[m].id, 44);
    EXPECT_EQ(guiareas[m].flags, AREA_LOWHIT);
    EXPECT_FLOAT_EQ(guiareas[m].w, 800);
}

TEST_F(Layout, ClearboxStartsAgain)
{
    lines(3);
    boxtooltip("%s", "tip");
    addshortcut(5, 'a');
    setboxmodalid(3);
    showbox(-1, -1);
    // These are set by hand after showbox, each to something other than its cleared value, so that
    // clearbox alone can account for the values checked below.
    pagetooltip = 0;
    guistep.hoverarea = 2;
    guistep.knob = 1;
    inputarea = 3;
    clearbox();
    EXPECT_EQ(itemhigh, -1);
    EXPECT_EQ(areahigh, -1);
    EXPECT_EQ(tooltipcount, -1);
    EXPECT_EQ(shortcuthigh, -1);
    EXPECT_EQ(boxhigh, -1);
    EXPECT_EQ(pagetooltip, -1);
    EXPECT_EQ(tooltiprefresh, 1);
    EXPECT_EQ(guistep.hoverarea, -1);
    EXPECT_EQ(guistep.knob, -1);
    EXPECT_EQ(inputarea, -1);
    EXPECT_EQ(scrollarea, -1);
    EXPECT_EQ(boxstate.modalid, 0);
    EXPECT_FLOAT_EQ(boxstate.maxboxheight, 525);
    EXPECT_FLOAT_EQ(boxstate.wrapwidth, 700);
    EXPECT_EQ(overbox(400, 300), 0);
}

// The box spans 100 to 300 across and 367 to 400 upwards. The frame counts as part of it: about 15
// units more at the left and bottom and 30 at the right and top, where 330 is already outside.
TEST_F(Layout, OverTheScreensBox)
{
    setboxwidth(200);
    lines(2);
    showbox(100, 400);
    EXPECT_EQ(overbox(86, 353), 1);
    EXPECT_EQ(overbox(84, 353), 0);
    EXPECT_EQ(overbox(329, 429), 1);
    EXPECT_EQ(overbox(330, 429), 0);
    EXPECT_EQ(overbox(200, 351.9f), 0);
    EXPECT_EQ(contentheight(), 33);
}

TEST_F(Layout, AnOpenInnerSubBoxIsClosedOffWithASpace)
{
    startsubbox(2);
    startsubbox(2);
    lines(1);
    const int before = itemhigh;
    // showbox adds the closing space as a real item at the end of the list and counts it in the
    // box's last index. A later layout finds it there and must not add another.
    showbox(-1, -1);
    EXPECT_EQ(itemhigh, before + 1);
    EXPECT_EQ(boxitems[itemhigh].type, item_vspace);
    EXPECT_FLOAT_EQ(boxitems[itemhigh].h, 4);
    EXPECT_EQ(boxes[0].last, itemhigh);
    frame();
    EXPECT_EQ(itemhigh, before + 1) << "not again in each frame";
}

TEST_F(Layout, PostLayoutCallbacksRunOnceAfterTheItems)
{
    // Static because the callback captures nothing and could not reach a plain local; set to 0
    // again on the next line in case the test runs more than once in a process.
    static int calls = 0;
    calls = 0;
    boxpostcallback(1, 2, 3, [](float x, float y, int v) {
        calls++;
        EXPECT_EQ(x + y + static_cast<float>(v), 6);
    });
    lines(1);
    showbox(-1, -1);
    EXPECT_EQ(calls, 1);
    frame();
    EXPECT_EQ(calls, 1) << "the table is emptied after the layout";
}

}  // namespace

namespace {

TEST_F(Layout, FiftyThousandLinesScrolledToTheMiddleUseFewAreas)
{
    for (int i = 0; i < 50000; i++) boxtext(0, "Line %d", i);
    EXPECT_EQ(itemhigh, 49999);
    // The item list holds 50000 entries; a builder that finds it full adds nothing and answers -1.
    EXPECT_EQ(boxtext(0, "one more"), -1);
    showbox(-1, -1);
    boxes[0].scroll = 412500;  // the middle of 825000
    frame();
    EXPECT_LT(areahigh, 100);
    EXPECT_GE(findtext("Line 25000"), 0);
    EXPECT_EQ(findtext("Line 24000"), -1);
    EXPECT_EQ(findtext("Line 26000"), -1);
}

}  // namespace

namespace {

// The title is cut twice: to 99 characters while the box is being built, then to 63 when showbox
// copies it into the record. Frames are laid out from the record, so the shorter text is what
// appears.
TEST_F(Layout, ALongTitleIsCutForTheBoxRecord)
{
    const std::string title(500, 'T');
    boxtitle("%s", title.c_str());
    EXPECT_EQ(std::strlen(boxstate.title), 99u);
    lines(1);
    showbox(-1, -1);
    EXPECT_EQ(std::strlen(boxes[0].title), 63u);
    const int t = findtext(std::string(63, 'T').c_str());
    EXPECT_GE(t, 0) << "the frame shows the record's title";
}

TEST_F(Layout, TheAreaDumpNamesItsTypes)
{
    boxtext(3, "%s", "Gold");
    showbox(100, 500);
    char line[200];
    arealine(findtext("Gold"), line, sizeof line);
    // The 20 wide text is centred in a box of 100: 100 + 40 = 140. Its y is 500 - 16.5 = 483.5,
    // printed as 484, and the height 15 leaves out the line gap.
    EXPECT_STREQ(line, ("guiarea " + std::to_string(findtext("Gold")) + " Text x140 y484 w20 h15 text'Gold'\n").c_str());
    arealine(0, line, sizeof line);
    // A type without a name is printed by its number. This area comes first and covers the whole
    // screen, which is why the text's index is looked up above.
    EXPECT_STREQ(line, "guiarea 0 Type103 x0 y0 w800 h600\n");
}

}  // namespace
