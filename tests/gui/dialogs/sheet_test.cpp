// The spreadsheet's columns, rows, sorts and refusals.
#include <gtest/gtest.h>

#include <string>

#include "gui/dialogs/sheet.h"
#include "gui/layout/slots.h"
#include "runtime/log.h"

namespace {

// Fills the one global sheet through its building calls and reads back columns, display order and
// stored numbers without showing a box. A sheet is built in a fixed order: sheetinit, then the
// columns, then for each row its cells from left to right and sheetnextrow. Sorting changes the
// display order, which this helper turns into text such as "1 0 2 ".
std::string order()
{
    std::string s;
    for (int i = 0; i < sheetrows(); i++) s += std::to_string(sheet.order[size_t(i)]) + " ";
    return s;
}

struct SheetTest : testing::Test {
    int level = debuglevel;
    void SetUp() override { debuglevel = 0; }
    void TearDown() override { debuglevel = level; }
    // Rows: numbers 5, 9, 1 and texts "b", "", "a".
    void fill()
    {
        sheetinit("units", 1, 10);
        sheetaddcolnum("Hp");
        sheetaddcoltext("Name", 30);
        const int n[] = {5, 9, 1};
        const char *t[] = {"b", "", "a"};
        for (int i = 0; i < 3; i++) {
            sheetsetrowid(100 + i);
            sheetnbr(n[i]);
            sheettxt(t[i]);
            sheetnextrow();
        }
    }
};

TEST_F(SheetTest, TextColumnsAreFourUnitsALetterWithin50And250)
{
    sheetinit("w", 0, 4);
    sheetaddcoltext("a", 5);
    sheetaddcoltext("b", 30);
    sheetaddcoltext("c", 100);
    sheetaddcolnum("d");
    // Length 5 gives 20, raised to 50; length 30 gives 120, so the next column starts at 170;
    // length 100 gives 400, cut to 250, ending at 420.
    EXPECT_EQ(sheetcolx(1), 50);
    EXPECT_EQ(sheetcolx(2), 170);
    EXPECT_EQ(sheetcolx(3), 420);
    for (int i = 0; i < 20; i++) sheetaddcolnum("more");
    EXPECT_EQ(sheet.columns, 20) << "a 21st column is ignored";
}

TEST_F(SheetTest, NumbersLargerFirstThenSmallerFirstAndEmptyTextsLastThenFirst)
{
    fill();
    EXPECT_EQ(sheetrows(), 3);
    sheetsort(0, 0);
    // The values are 5, 9, 1, so larger first is row 1, row 0, row 2.
    EXPECT_EQ(order(), "1 0 2 ");
    sheetsort(0, 1);
    EXPECT_EQ(order(), "2 0 1 ");
    sheetsort(1, 0);
    EXPECT_EQ(order(), "2 0 1 ") << "a, b, then the empty text";
    sheetsort(1, 1);
    EXPECT_EQ(order(), "1 0 2 ") << "the empty text first, then b, a";
}

TEST_F(SheetTest, AFullSheetKeepsItsLastRowAndIgnoresMore)
{
    sheetinit("full", 0, 2);
    sheetaddcolnum("n");
    // The sheet has room for two rows, so rows 3 and 4 must leave both stored values alone.
    for (int i = 0; i < 4; i++) {
        sheetnbr(i + 1);
        sheetnextrow();
    }
    EXPECT_EQ(sheetrows(), 2);
    EXPECT_EQ(sheet.num[0][0], 1);
    EXPECT_EQ(sheet.num[0][1], 2);
    for (int k = 0; k < 25; k++) sheetshortcut(k + 1, 'a' + k);
    EXPECT_EQ(sheet.keys[23], 'a' + 23);
}

TEST_F(SheetTest, ColoursAreClampedAndPacked)
{
    sheetinit("c", 0, 1);
    sheetaddcolcolspr("c", 0, 30);
    sheetcolspr(3, -5, 300, 128, 255, 7);
    // -5 becomes 0 and 300 becomes 255. Red sits in the lowest byte and alpha in the highest: ff,
    // 80, ff, 00.
    EXPECT_EQ(uint32_t(sheet.num[0][1]), 0xff80ff00u);
    EXPECT_EQ(sheet.num[0][2], 7);
}

TEST_F(SheetTest, ANewNameEmptiesTheScrollSlotTheSameNameKeepsIt)
{
    sheetinit("a", 0, 1);
    sliderslots[7] = {12.5f, 40};
    sheetinit("a", 0, 1);
    EXPECT_EQ(sliderslots[7].scroll, 40);
    sheetinit("b", 0, 1);
    EXPECT_EQ(sliderslots[7].knob, -999);
}

TEST_F(SheetTest, WrongStoresAndNoSheetAreRefused)
{
    sheetreset();
    EXPECT_EQ(gbsheet(0, 400), 1) << "before sheetinit";
    fill();
    // Filling leaves the cursor past the last cell; column 0 is the number column, so the three
    // other kinds of store must be refused. Each exit happens in a child process, so the cursor
    // stays here.
    sheet.currow = 0;
    sheet.curcol = 0;
    EXPECT_EXIT(sheettxt("x"), testing::ExitedWithCode(1), "not a GBS_TXT");
    EXPECT_EXIT(sheetspr(1), testing::ExitedWithCode(1), "not a GBS_SPR");
    EXPECT_EXIT(sheetcolspr(1, 0, 0, 0, 0, 0), testing::ExitedWithCode(1), "not a GBS_COLSPR");
    sheet.curcol = 1;
    EXPECT_EXIT(sheetnbr(1), testing::ExitedWithCode(1), "not a GBS_NBR");
}

TEST_F(SheetTest, ADisplayOrderOutOfRangeEndsTheProgram)
{
    // The sheet was made for ten rows, so 10 is the first index past its end.
    for (int bad : {10, -1}) {
        fill();
        sheet.order[1] = bad;
        EXPECT_EXIT(gbsheet(0, 400), testing::ExitedWithCode(1), "gbsheet: bad i") << bad;
    }
}

}  // namespace
