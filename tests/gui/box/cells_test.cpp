// The cell table, emitted row by row into the box, and the switches of the
// text column mode.
#include <string>

#include "boxfixture.h"
#include "gui/box/cells.h"
#include "gui/box/columns.h"
#include "gui/boxes/boxstyle.h"

namespace {

// The table is global and outlives a test, so it is emptied on both sides of each one; columns
// left over would shift the cells of the next test.
struct Cells : BoxTest {
    void SetUp() override
    {
        BoxTest::SetUp();
        tableclear();
    }
    void TearDown() override
    {
        tableclear();
        BoxTest::TearDown();
    }
    // The box's items as one line of words: "tab:X" for a tab at X, "opt"
    // and "text" with their text, and "|" where an item ends its line.
    static std::string items()
    {
        // An empty box has itemhigh at -1 and gives an empty string. A type without a word of its
        // own prints as its number, so an unexpected item shows up in the failure message.
        std::string s;
        for (int i = 0; i <= itemhigh; i++) {
            const boxitem &b = boxitems[i];
            // The cast drops the fraction, so a tab at 66.6 would read "tab:66"; the widths in
            // these tests divide evenly.
            if (b.type == item_tab)
                s += "tab:" + std::to_string(int(b.w));
            else if (b.type == item_option)
                s += "opt:" + itemtext(i);
            else if (b.type == item_text)
                s += "text:" + itemtext(i);
            else
                s += "type" + std::to_string(b.type);
            s += b.nl ? " | " : " ";
        }
        return s;
    }
};

TEST_F(Cells, EvenlySpacedColumnsShareTheWidth)
{
    // A column at -1 stands at its index times the width over the column count: column 1 of 2 over
    // 400 is at 200, also when column 0 is fixed at 30. After the last row of cells comes one more
    // row of bare tabs.
    struct Row {
        const char *what;
        float cols[3];
        int n;
        float width;
        std::string want;
    } rows[] = {
        {"two at -1 over 400", {-1, -1}, 2, 400, "tab:0 text:a0 tab:200 text:a1 | tab:0 tab:200 | "},
        {"three at -1 over 300", {-1, -1, -1}, 3, 300,
         "tab:0 text:a0 tab:100 text:a1 tab:200 text:a2 | tab:0 tab:100 tab:200 | "},
        {"fixed and even mixed", {30, -1}, 2, 400, "tab:30 text:a0 tab:200 text:a1 | tab:30 tab:200 | "},
    };
    for (const Row &r : rows) {
        clearbox();
        for (int c = 0; c < r.n; c++) {
            tablecolumn(r.cols[c]);
            tabletext(c + 1, "a%d", c);
        }
        // The call needs the full width to place the -1 columns. It also empties the table, which
        // lets the next row start at column 0 again.
        tableend(r.width);
        EXPECT_EQ(items(), r.want) << r.what;
        EXPECT_EQ(celltable.lastcol, -1) << r.what << ": the table is emptied";
        EXPECT_EQ(celltable.lastcell, -1) << r.what;
    }
}

TEST_F(Cells, ThreeOptionsAgainstOneGiveThreeRowsAndARowOfTabs)
{
    // Cells go under the newest column, but come out row by row: Hold is followed by Cast, which
    // was added last.
    tablecolumn(-1);
    tableoption(1, 1, 0, "Hold");
    tableoption(2, 0, 0, "Fire");
    tableoption(3, 0, 1, "Flee");
    tablecolumn(-1);
    tableoption(4, 0, 0, "Cast");
    tableend(400);
    EXPECT_EQ(items(), "tab:0 opt:Hold tab:200 opt:Cast | tab:0 opt:Fire tab:200 | tab:0 opt:Flee tab:200 | "
                       "tab:0 tab:200 | ");
    // The options keep their ids, chosen and disabled flags.
    EXPECT_EQ(boxitems[1].id, 1);
    EXPECT_EQ(boxitems[1].param1, 1);
    EXPECT_EQ(boxitems[3].id, 4);
    // Slot 8 is Flee: four items in the first row and three in the second put its tab at 7.
    EXPECT_EQ(boxitems[8].id, 0) << "a disabled option answers nothing";
    EXPECT_FLOAT_EQ(boxitems[8].rgba[3], boxstyle.text[3] * 0.5f);
    EXPECT_EQ(boxstate.newlinemode, 1);
}

TEST_F(Cells, HelpTextsRideOnTheCellBeforeThem)
{
    // A help text with no cell before it is dropped, not kept for the next cell. Otherwise Hold
    // would carry one of the two early texts.
    tabletip("before any cell: never attached");
    EXPECT_EQ(celltable.lastcell, -1) << "no column yet";
    tablecolumn(-1);
    tabletip("first cell of the table: nothing before it");
    tableoption(1, 0, 0, "Hold");
    tabletip("%s", "Stay where you stand");
    // The first help text on a cell wins; this one neither replaces it nor moves on to Fire, which
    // ends up with none.
    tabletip("a second help text after a help text");
    tableoption(2, 0, 0, "Fire");
    tablecolumn(-1);
    tabletext(3, "Volleys");
    tabletip("%s", "the last cell's help");
    tableend(400);
    // tab, Hold, tab, Volleys | tab, Fire, tab | tab, tab |
    ASSERT_EQ(items(), "tab:0 opt:Hold tab:200 text:Volleys | tab:0 opt:Fire tab:200 | tab:0 tab:200 | ");
    // An item without help has tip -1, which must be tested before it is used as an index.
    auto tip = [](int slot) {
        const int t = boxitems[slot].tip;
        return t >= 0 && tooltiptable[t] ? std::string(tooltiptable[t]) : std::string("none");
    };
    EXPECT_EQ(tip(1), "Stay where you stand");
    EXPECT_EQ(tip(3), "the last cell's help");
    EXPECT_EQ(tip(5), "none");
}

TEST_F(Cells, ATextCellKeepsTheColourItWasAddedIn)
{
    setboxtextcolor(1, 0.5f, 0, 1);
    tablecolumn(10);
    tabletext(1, "gold");
    // The colour changes while "gold" still waits in the table, so this fails if colours are read
    // when the table is emitted.
    setboxtextcolor(0, 0, 1, 1);
    tabletext(2, "blue");
    tableend(400);
    ASSERT_EQ(items(), "tab:10 text:gold | tab:10 text:blue | tab:10 | ");
    EXPECT_FLOAT_EQ(boxitems[1].rgba[1], 0.5f);
    EXPECT_FLOAT_EQ(boxitems[1].rgba[2], 0);
    EXPECT_FLOAT_EQ(boxitems[3].rgba[2], 1);
}

TEST_F(Cells, NoCellsOrNoColumnsAddNothing)
{
    // Without cells not even the closing row of tabs is made, yet the columns are still emptied.
    tablecolumn(-1);
    tablecolumn(-1);
    tableend(400);
    EXPECT_EQ(itemhigh, -1);
    EXPECT_EQ(celltable.lastcol, -1);
    tabletext(1, "no column");
    EXPECT_EQ(celltable.lastcell, -1);
    tableend(400);
    EXPECT_EQ(itemhigh, -1);
}

TEST_F(Cells, TheLimitsAndANewBox)
{
    for (int c = 0; c < MAXTABLECOLS + 1; c++) tablecolumn(float(c * 10));
    EXPECT_EQ(celltable.lastcol, MAXTABLECOLS - 1) << "a ninth column is ignored";
    for (int i = 0; i < MAXTABLECELLS + 1; i++) tabletext(i, "cell %d", i);
    EXPECT_EQ(celltable.lastcell, MAXTABLECELLS - 1) << "a 129th cell is ignored";
    const std::string longtext(2000, 'w');
    // The table is full at this point, so a further cell would be ignored and the length check
    // would read an old one.
    tableclear();
    tablecolumn(0);
    tabletext(1, "%s", longtext.c_str());
    EXPECT_EQ(std::string(celltable.cells[0].text).size(), 499u);
    clearbox();
    EXPECT_EQ(celltable.lastcol, -1) << "a new box empties the table";
    EXPECT_EQ(celltable.lastcell, -1);
}

TEST_F(Cells, TheTextColumnModeFillsColumnsAndEnds)
{
    // The first column needs no tab, the second and third stand at 100 and 200, and the third ends
    // its line. "four" then opens a new line and leaves the counter at 1.
    setcolumns(3, 100);
    for (const char *t : {"one", "two", "three", "four"}) boxtext(0, "%s", t);
    EXPECT_EQ(items(), "text:one tab:100 text:two tab:200 text:three | text:four ");
    EXPECT_EQ(textcolumns.counter, 1);
    clearbox();
    EXPECT_EQ(textcolumns.count, 3) << "a new box does not end the mode";
    boxtext(0, "%s", "five");  // in the second column still
    // Ending the mode closes the half-filled line, so "five" gets its line end although a third
    // column was still free.
    endcolumns();
    EXPECT_EQ(items(), "tab:100 text:five | ");
    EXPECT_EQ(textcolumns.count, 1);
    EXPECT_EQ(textcolumns.counter, 0);
    EXPECT_EQ(textcolumns.width, 0);
    EXPECT_EQ(boxstate.newlinemode, 1);

    clearbox();
    setcolumnsalt(2, 200);
    EXPECT_EQ(textcolumns.rightalign, 1);
    boxtext(0, "%s", "left");
    boxtext(0, "%s", "right");  // 25 wide, ends 12 before 400
    // 400 - 12 - 25 = 363.
    EXPECT_EQ(items(), "text:left tab:363 text:right | ");
    endcolumns();
    EXPECT_EQ(textcolumns.rightalign, 0);
}

}  // namespace
