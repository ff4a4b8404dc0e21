// Scroll slots, drag saving and sub-boxes.
#include "../box/boxfixture.h"

namespace {

// Tests the scroll slots, which carry a box's scroll and knob over a rebuild, and the sub-boxes
// nested in a box. Slots, the chosen slot and the drag are global, so the fixture empties them
// before and after each test. A list is kept in place by saveslider, then clearbox, new rows,
// useslider and showbox. A drag goes through savedrag, clearbox, restoredrag and showbox in the
// same way. The sub-box tests check the items that startsubbox and endsubbox add, then the areas
// showbox makes of them.
struct Slots : BoxTest {
    void SetUp() override
    {
        BoxTest::SetUp();
        for (int i = 0; i < MAXSLIDERS; i++) clearslider(i);
        resetdrag();
    }
    void TearDown() override
    {
        for (int i = 0; i < MAXSLIDERS; i++) clearslider(i);
        resetdrag();
        BoxTest::TearDown();
    }
    // A screen's list of 40 rows rebuilt from scratch.
    static void buildlist(int slot)
    {
        clearbox();
        for (int i = 0; i < 40; i++) boxtext(0, "row%d", i);
        // The slot must be chosen before showbox, which takes the saved place from it and, for a
        // list that scrolls, sets the choice back to -1.
        useslider(slot);
        showbox(-1, -1);
    }
};

TEST_F(Slots, SlotNumbersAreClamped)
{
    sliderslots[99] = {120, 44};
    useslider(3);
    // 150 is clamped to 99, so the values put there above are wiped. Slot 3 was the chosen one,
    // yet clearing another slot drops that choice too.
    clearslider(150);
    EXPECT_EQ(sliderslots[99].knob, KNOB_NONE);
    EXPECT_EQ(sliderslots[99].scroll, 0);
    EXPECT_EQ(chosenslider, -1);
    useslider(-5);
    EXPECT_EQ(chosenslider, -1);
    useslider(150);
    EXPECT_EQ(chosenslider, 99);
    sliderslots[0] = {1, 1};
    clearslider(-7);
    EXPECT_EQ(sliderslots[0].knob, KNOB_NONE);
}

TEST_F(Slots, ABoxThatFitsLeavesTheChosenSlot)
{
    // The short box has nothing to scroll and so does not use up the choice; the 40 rows do.
    useslider(4);
    boxtext(0, "short");
    showbox(-1, -1);
    EXPECT_EQ(chosenslider, 4);
    buildlist(4);
    EXPECT_EQ(chosenslider, -1);
}

TEST_F(Slots, ARebuiltListKeepsItsPlace)
{
    buildlist(3);
    boxes[0].scroll = 120;
    // The scroll was set by hand, so the knob has to be moved to match before both are saved.
    placeknob(scrollarea);
    const float knob = boxes[0].knob;
    saveslider(3);
    buildlist(3);
    EXPECT_EQ(boxes[0].scroll, 120);
    EXPECT_FLOAT_EQ(boxes[0].knob, knob);
    EXPECT_FLOAT_EQ(guiareas[scrollarea].y, knob - 7.5f);
    // An emptied slot starts at the top.
    clearslider(3);
    buildlist(3);
    EXPECT_EQ(boxes[0].scroll, 0);
    EXPECT_FLOAT_EQ(boxes[0].knob, boxes[0].top);
}

TEST_F(Slots, ADragLastsAcrossTheScreensOwnClearbox)
{
    buildlist(-1);
    guistep.knob = scrollarea;  // the gui step took hold of the knob
    for (int f = 0; f < 3; f++) {
        // The order matters: clearbox sets guistep.knob to -1, so the drag is saved before it and
        // restored after it. The knob is held again once showbox has made the new scroll area.
        savedrag();
        clearbox();
        EXPECT_EQ(guistep.knob, -1);
        restoredrag();
        // The list grows from 40 to 42 rows over the rounds, so the drag must follow the new
        // scrollarea and not an old index.
        for (int i = 0; i < 40 + f; i++) boxtext(0, "row%d", i);
        showbox(-1, -1);
        EXPECT_EQ(guistep.knob, scrollarea) << f;
    }
    // A box with nothing to scroll lets go of it.
    savedrag();
    clearbox();
    restoredrag();
    boxtext(0, "short");
    showbox(-1, -1);
    EXPECT_EQ(guistep.knob, -1);
}

TEST_F(Slots, NestedSubBoxes)
{
    setboxwidth(300);
    const int outer = startsubbox(2);
    boxtext(0, "outer");
    const int inner = startsubbox(2);
    boxtext(0, "inner");
    // The refused start adds no item: the space that ends the inner box is still found at inner +
    // 2 below.
    EXPECT_EQ(startsubbox(2), -1) << "two deep at most";
    EXPECT_EQ(endsubbox(), inner);
    EXPECT_EQ(endsubbox(), outer);
    EXPECT_EQ(endsubbox(), -1);
    // outer: align, frame, text; inner: align, space 7, frame, text, space 1; space 6.
    EXPECT_EQ(boxitems[outer - 1].type, item_alignleft);
    EXPECT_EQ(boxitems[outer].type, item_subbox);
    EXPECT_EQ(boxitems[outer].step, 0);
    EXPECT_EQ(boxitems[inner - 2].type, item_alignleft);
    EXPECT_EQ(boxitems[inner - 1].type, item_vspace);
    EXPECT_FLOAT_EQ(boxitems[inner - 1].h, 7);
    EXPECT_EQ(boxitems[inner].step, 1);
    EXPECT_EQ(boxitems[inner + 2].type, item_vspace);
    EXPECT_FLOAT_EQ(boxitems[inner + 2].h, 1);
    EXPECT_EQ(boxitems[itemhigh].type, item_vspace);
    EXPECT_FLOAT_EQ(boxitems[itemhigh].h, 6);
    // Heights: the inner holds its text and the space of 1; the outer all of it.
    EXPECT_NEAR(boxitems[inner].h, 16.5f + 1.1f, 1e-4);
    // Spaces count 1.1 times their h, so 7 gives 7.7 and 1 gives 1.1. The inner box is 17.6 high
    // and the outer 16.5 + 7.7 + 17.6 = 41.8; the closing space of 6 lies outside both.
    EXPECT_NEAR(boxitems[outer].h, 16.5f + 7.7f + 16.5f + 1.1f, 1e-4);
    EXPECT_FLOAT_EQ(boxitems[outer].rgba[3], 0.8f * 0.9f + 0.1f);

    // Textured plates: the inner one 4 units in on each side.
    boxitems[outer].img = 5;
    boxitems[inner].img = 5;
    showbox(100, 500);
    // The first area with image 5 is taken for the outer plate and a later one for the inner,
    // which relies on the outer being built first.
    int po = -1, pi = -1;
    for (int i = 0; i <= areahigh; i++) {
        if (guiareas[i].type != area_texpart || guiareas[i].img != 5) continue;
        (po < 0 ? po : pi) = i;
    }
    // pi is set only after po, so this one check covers both before they are used as indexes.
    ASSERT_GE(pi, 0);
    EXPECT_FLOAT_EQ(guiareas[po].x, 100);
    EXPECT_FLOAT_EQ(guiareas[po].w, 300);
    EXPECT_FLOAT_EQ(guiareas[pi].x, 104);
    EXPECT_FLOAT_EQ(guiareas[pi].w, 292);
    EXPECT_LT(po, findtext("outer")) << "the plate lies behind its items";
    EXPECT_LT(pi, findtext("inner"));
}

TEST_F(Slots, AStyleOneSubBoxWithoutItsTexture)
{
    setsubtextcolor1(0.1f, 0.2f, 0.3f, 1);
    setsubborder1("no such image.tga");
    const int f = startsubbox(1);
    EXPECT_EQ(boxitems[f].img, 0);
    EXPECT_FLOAT_EQ(boxitems[f].rgba[0], 0.8f);
    EXPECT_FLOAT_EQ(boxitems[f].rgba[1], 0.7f);
    EXPECT_FLOAT_EQ(boxitems[f].rgba[2], 0.55f);
    // The sub-box text colour holds between startsubbox and endsubbox; the text added afterwards
    // has a blue of 1 again.
    const int t = boxtext(0, "on the plate");
    EXPECT_FLOAT_EQ(boxitems[t].rgba[2], 0.3f);
    endsubbox();
    const int u = boxtext(0, "after");
    EXPECT_FLOAT_EQ(boxitems[u].rgba[2], 1);
    setboxwidth(200);
    showbox(100, 500);
    int plate = -1;
    for (int i = 0; i <= areahigh; i++)
        if (guiareas[i].type == area_rect && guiareas[i].rgba[1] == 0.7f) plate = i;
    ASSERT_GE(plate, 0);
    EXPECT_FLOAT_EQ(guiareas[plate].x, 100);
    EXPECT_FLOAT_EQ(guiareas[plate].w, 200);
    // Other styles fall back to a dark plate.
    clearbox();
    const int g = startsubbox(2);
    EXPECT_FLOAT_EQ(boxitems[g].rgba[0], 0.1f);
}

}  // namespace
