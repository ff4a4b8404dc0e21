// The item table and the box state: slots, line accounting, heights.
#include <array>
#include <vector>

#include "boxfixture.h"

namespace {

using Items = BoxTest;

// An item of the height that ends its line or not.
int item(float h, int nl, int type = item_text)
{
    // The fields are written over the box settings that the new slot took. The slot is used
    // unchecked, so the table must have room: a full one answers -1.
    const int s = newboxitem();
    boxitems[s].h = h;
    boxitems[s].w = 10;
    boxitems[s].nl = static_cast<uint8_t>(nl);
    boxitems[s].type = static_cast<int16_t>(type);
    return s;
}

TEST_F(Items, TheLastSlotIsHandedOutOnceThenNone)
{
    // The loop stops one short of MAXITEMS, which is 50000 here, so that the last slot can be
    // checked by itself.
    for (int i = 0; i < MAXITEMS - 1; i++) ASSERT_EQ(newboxitem(), i);
    EXPECT_EQ(itemhigh, 49998);
    EXPECT_EQ(newboxitem(), 49999);
    EXPECT_EQ(newboxitem(), -1);
    EXPECT_EQ(itemhigh, 49999);
    // Every builder then adds nothing.
    EXPECT_EQ(boxtext(1, "full"), -1);
    EXPECT_EQ(boxline(), -1);
    EXPECT_EQ(boxrect(1, 10, 1, 1, 1, 1), -1);
    EXPECT_EQ(boxtooltip("tip"), 0);  // lands on the newest item, which exists
    EXPECT_EQ(itemhigh, 49999);
}

TEST_F(Items, ANewItemTakesTheBoxSettingsAndDropsAnOldText)
{
    // This text leaves its mark on slot 0, which the next item takes again after clearbox. Without
    // the reset in newboxitem the new item would show "old".
    boxtext(5, "old");
    clearbox();
    settextsize(20);
    setitemgrey(0.5f);
    setnewlinemode(0);
    const int s = newboxitem();
    ASSERT_EQ(s, 0);
    EXPECT_EQ(boxitems[s].text, nullptr);
    EXPECT_EQ(boxitems[s].id, 0);
    EXPECT_EQ(boxitems[s].h, 20);
    EXPECT_EQ(boxitems[s].w, 20);
    // The grey goes into the colour channels and leaves alpha at 1.
    EXPECT_EQ(boxitems[s].rgba[0], 0.5f);
    EXPECT_EQ(boxitems[s].rgba[3], 1);
    EXPECT_EQ(boxitems[s].nl, 0);
    EXPECT_EQ(boxitems[s].tip, -1);
    EXPECT_EQ(boxitems[s].variant, 4);
    EXPECT_EQ(boxitems[s].file, -1);
}

struct HeightRow {
    const char *name;
    // A steering or alignment item is given its type number here, so that the height code meets it
    // just as it would in a real box.
    std::vector<std::array<float, 3>> items;  // h, nl, type
    float height;
};

TEST_F(Items, BoxHeights)
{
    // A line is as high as its tallest item plus a gap, 1.5 at 15 and 1.8 at 20 or 30. Three lines
    // of 15 give 3 * 16.5 = 49.5. Items 10, 12 and 20 in one line give 20 + 1.8 = 21.8, wherever
    // the tallest stands.
    const HeightRow rows[] = {
        {"one text of 15", {{15, 1, 1}}, 16.5f},
        {"one text of 20", {{20, 1, 1}}, 21.8f},
        {"the third of a line counts", {{10, 0, 1}, {12, 0, 1}, {20, 1, 1}}, 21.8f},
        {"the first of a line reserves its own height", {{30, 0, 1}, {12, 0, 1}, {10, 1, 1}}, 31.8f},
        {"steering items take no height", {{15, 1, 1}, {40, 1, 100}, {15, 1, 104}}, 16.5f},
        {"alignment does not start a line", {{15, 0, 8}, {20, 1, 1}}, 21.8f},
        {"back to the top: the tallest column", {{15, 1, 1}, {15, 1, 1}, {15, 1, 1}, {0, 0, 105}, {15, 1, 1}}, 49.5f},
        {"a second column taller than the first",
         {{15, 1, 1}, {0, 0, 105}, {15, 1, 1}, {15, 1, 1}, {15, 1, 1}},
         49.5f},
    };
    for (const HeightRow &r : rows) {
        clearbox();
        for (const auto &i : r.items) item(i[0], static_cast<int>(i[1]), static_cast<int>(i[2]));
        // Filled by boxheight with the height since the last return to the top, whereas its answer
        // is that of the tallest column.
        float running = 0;
        EXPECT_NEAR(boxheight(0, itemhigh, 0, &running), r.height, 1e-4) << r.name;
        // Walking the items one by one adds up to the running height.
        boxstate.linestartheight = 0;
        // The steps share boxstate.linestartheight from call to call, so it must be 0 before a
        // walk and the items must be taken in order.
        float sum = 0;
        for (int i = 0; i <= itemhigh; i++) {
            sum += itemheightstep(i);
            // A step gives an item's own share and does not restart the sum; the walker has to do
            // that at each return to the top.
            if (boxitems[i].type == item_totop) sum = 0;
        }
        EXPECT_NEAR(sum, running, 1e-4) << r.name;
    }
}

TEST_F(Items, TheRunningHeightRestartsAtTheTop)
{
    // Two lines make 33 and the column after the return makes 21.8, so the answer and the running
    // height differ.
    item(15, 1);
    item(15, 1);
    item(0, 0, item_totop);
    item(20, 1);
    float running = 0;
    EXPECT_NEAR(boxheight(0, itemhigh, 0, &running), 33, 1e-4);
    EXPECT_NEAR(running, 21.8f, 1e-4);
    // A range whose end lies before its start holds no items.
    EXPECT_EQ(boxheight(3, 1), 0);
}

TEST_F(Items, AdvancesAndGaps)
{
    const int a = item(15, 1), b = item(30, 1);
    // The advance is the width of 10 plus the gap of 1.5.
    EXPECT_FLOAT_EQ(itemadvance(a), 11.5f);
    EXPECT_FLOAT_EQ(itemlinegap(a), 1.5f);
    EXPECT_FLOAT_EQ(itemlinegap(b), 1.8f);
    EXPECT_FLOAT_EQ(itemlineheight(b), 31.8f);
    // A slot of -1, the answer of a builder that found no room, measures as 0 instead of reading
    // before the table.
    EXPECT_EQ(itemadvance(-1), 0);
    EXPECT_EQ(itemlineheight(-1), 0);
}

TEST_F(Items, LineAccountingMeasuresLinesAndTheWidest)
{
    setnewlinemode(0);
    boxrect(0, 100, 1, 1, 1, 1);  // 100 + 1.5
    boxrect(0, 50, 1, 1, 1, 1);   // 50 + 1.5
    // 101.5 + 51.5 = 153. The content width stays 0 while the line is open, since a line is
    // compared with the widest when it ends.
    EXPECT_FLOAT_EQ(boxstate.linewidth, 153);
    EXPECT_FLOAT_EQ(boxstate.contentwidth, 0);
    // Switching the mode back closes the open line and marks the newest item as its end, although
    // that item was made in mode 0.
    setnewlinemode(1);
    EXPECT_FLOAT_EQ(boxstate.contentwidth, 153);
    EXPECT_FLOAT_EQ(boxstate.linewidth, 0);
    // An item that ends its line is measured alone.
    boxrect(0, 200, 1, 1, 1, 1);
    EXPECT_FLOAT_EQ(boxstate.contentwidth, 201.5f);
    EXPECT_EQ(boxitems[1].nl, 1);
}

TEST_F(Items, LastAlignment)
{
    // 9 is the answer when no alignment item is found, as in this empty box.
    EXPECT_EQ(lastalignment(0, 10), 9);
    boxtext(0, "a");
    boxcontrol(item_alignleft);
    boxtext(0, "b");
    boxcontrol(item_alignright);
    // The newest alignment in the range decides, here the right one in slot 3.
    EXPECT_EQ(lastalignment(0, itemhigh), 49);
    // A start below 0 is tolerated, and an end at slot 2 leaves the right alignment out, so the
    // left one in slot 1 answers.
    EXPECT_EQ(lastalignment(-5, 2), 8);
    EXPECT_EQ(lastalignment(2, 1), 9);
    EXPECT_EQ(lastalignment(0, 0), 9);
}

TEST_F(Items, TheDumpNamesItsTypes)
{
    // A rectangle has no name in the dump and prints as "Type" with its number.
    boxrect(3, 40, 1, 0, 0, 1);
    boxtext(0, "Hello");
    // The longer line "bb" is 10 wide, and half of it is the 5 in the dump.
    boxrows(1, 2, "a\nbb");
    char line[200];
    itemline(0, line, sizeof line);
    EXPECT_STREQ(line, "boxitem 0 Type15 w40 h15 nl1\n");
    itemline(1, line, sizeof line);
    EXPECT_STREQ(line, "boxitem 1 Text w25 h15 nl1 text'Hello'\n");
    itemline(2, line, sizeof line);
    EXPECT_STREQ(line, "boxitem 2 Rows w5 h15 nl1 text'a\nbb'\n");
    EXPECT_STREQ(itemtypename(item_spritesizecent), "Spritesizecent");
    EXPECT_STREQ(itemtypename(item_scaledtext), "Scaled Text");
}

TEST_F(Items, OwnedTextsAreCopiesAndOutsideIndicesAreIgnored)
{
    char text[] = "mine";
    const int s = newboxitem();
    setitemtext(s, text);
    // Changing the caller's buffer shows that the item holds its own copy.
    text[0] = 'X';
    EXPECT_EQ(itemtext(s), "mine");
    // An empty text is stored as null, so readers of the field must expect null.
    setitemtext(s, "");
    EXPECT_EQ(boxitems[s].text, nullptr);
    // Indices just below 0 and just past the end are ignored by the setters, which therefore can
    // be given a failed slot.
    setitemtext(-1, "x");
    setitemtext(MAXITEMS, "x");
    setareatext(MAXAREAS, "x");
    settooltiptext(MAXTOOLTIPS, "x");
    settooltiptext(3, "tip");
    EXPECT_STREQ(tooltiptable[3], "tip");
    settooltiptext(3, nullptr);
    EXPECT_EQ(tooltiptable[3], nullptr);
}

TEST_F(Items, AnOptionItem)
{
    const int a = boxcheckitem(4, 1, 0, "Sound");  // 25 + 20
    const int b = boxcheckitem(5, 0, 1, "Music!!");
    EXPECT_EQ(boxitems[a].type, item_option);
    EXPECT_FLOAT_EQ(boxitems[a].w, 45);
    EXPECT_EQ(boxitems[a].param1, 1);
    // A disabled item gives up its id and is drawn at half alpha.
    EXPECT_EQ(boxitems[b].id, 0);
    EXPECT_FLOAT_EQ(boxitems[b].rgba[3], 0.5f);
    // The widest option counts: seven characters of 5 plus 20 is 55, more than the 45 of "Sound".
    EXPECT_FLOAT_EQ(boxstate.optionwidth, 55);
}

TEST_F(Items, SmallHelpers)
{
    EXPECT_EQ(charindex("abc", 'c'), 2);
    EXPECT_EQ(charindex("abc", 'x'), -1);
    EXPECT_EQ(charindex(nullptr, 'x'), -1);
    // Two temporary strings must live side by side, so that a call can take both as arguments.
    const char *a = tempstr("one");
    const char *b = tempstr("two");
    EXPECT_STREQ(a, "one");
    EXPECT_STREQ(b, "two");
    EXPECT_EQ(pushboxrec("T"), 0);
    EXPECT_EQ(boxes[0].knob, KNOB_NONE);
    // Slot 0 is already taken, so the loop fills the rest and the next request answers -1.
    for (int i = 1; i < MAXBOXES; i++) EXPECT_EQ(pushboxrec("T"), i);
    EXPECT_EQ(pushboxrec("T"), -1);
    setsubtextcolor1(0.2f, 0.3f, 0.4f, 1);
    usesubboxcolor(1);
    EXPECT_FLOAT_EQ(boxstyle.text[0], 0.2f);
    usesubboxcolor(2);
    // Colour 2 was not set here; reading 1 shows that colour 1 did not leak into it.
    EXPECT_FLOAT_EQ(boxstyle.text[0], 1);
}

}  // namespace
