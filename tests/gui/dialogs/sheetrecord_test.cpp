// The spreadsheet shown as a box under the recording mode: its columns'
// places, sorting by clicks on the headers, and its scroll slot kept for the
// same sheet; each record compared with its golden text.
#include "tests/gui/dialogs/recfixture.h"

#include <regex>
#include <string>
#include <vector>

#include "gui/dialogs/sheet.h"
#include "gui/layout/slots.h"

namespace {

using SheetRecord = DialogRecord;

std::vector<int> answers;
std::vector<int> scrolls;

// The x of the first area showing the text in the record's first frame.
int headerx(const std::string &rec, const std::string &text)
{
    std::smatch m;
    const std::regex re("guiarea \\d+ Text x(-?\\d+) [^\\n]*text'" + text + "'");
    return std::regex_search(rec, m, re) ? std::stoi(m[1]) : -9999;
}

// Per frame, the texts of the areas among the words, in slot order
// (top to bottom): how the rows stood in that frame.
std::vector<std::string> roworders(const std::string &rec, const std::vector<std::string> &words)
{
    std::vector<std::string> frames;
    const std::regex text("^guiarea \\d+ Text [^\\n]*text'([^']*)'");
    size_t at = 0;
    while ((at = rec.find("frame ", at)) != std::string::npos) {
        size_t end = rec.find("\nframe ", at + 1);
        if (end == std::string::npos) end = rec.size();
        std::string order;
        size_t line = at;
        while (line < end) {
            size_t eol = rec.find('\n', line);
            if (eol == std::string::npos || eol > end) eol = end;
            const std::string l = rec.substr(line, eol - line);
            std::smatch m;
            if (std::regex_search(l, m, text))
                for (const std::string &w : words)
                    if (m[1] == w) order += (order.empty() ? "" : " ") + w;
            line = eol + 1;
        }
        frames.push_back(order);
        at = end;
    }
    return frames;
}

// Columns of text lengths 5, 30 and 100 and a number column.
void widths()
{
    sheetinit("Muster roll", 0, 4);
    sheetaddcoltext("Tag", 5);
    sheetaddcoltext("Name", 30);
    sheetaddcoltext("Deeds", 100);
    sheetaddcolnum("Hp");
    const std::string cut = "a deed told at more length than its column of a hundred letters holds, so that "
                            "the sheet cuts it here";
    const char *rows[][3] = {{"ab", "Ulvmark the Grey", "held the ford"}, {"cd", "Serre", cut.c_str()}};
    for (int i = 0; i < 2; i++) {
        sheetsetrowid(100 + i);
        for (const char *t : rows[i]) sheettxt(t);
        sheetnbr(10 * (i + 1));
        sheetnextrow();
    }
    answers.push_back(gbsheet(1, 600));
}

TEST_F(SheetRecord, TextColumnsAreFourUnitsALetterWithin50And250)
{
    answers.clear();
    const std::string got = recordscreen(widths, "-\nkey esc\n");
    expectrecord("sheet_widths.txt", got);
    EXPECT_EQ(answers, std::vector<int>{1});
    const int x0 = headerx(got, "Tag");
    EXPECT_EQ(headerx(got, "Name") - x0, 50);
    EXPECT_EQ(headerx(got, "Deeds") - x0, 50 + 120);
    EXPECT_EQ(headerx(got, "Hp") - x0, 50 + 120 + 250);
    // The cut cell keeps the column's 99 characters.
    EXPECT_NE(got.find("text'a deed told at more length than its column of a hundred letters holds, so that the "
                       "sheet cuts it he'"),
              std::string::npos);
}

// A sprite column and a tinted sprite column, 50 wide each: the tinted
// sprite's colour bytes become its colour, drawn in the tinted variant.
void sprites()
{
    sheetinit("Banners", 0, 3);
    sheetaddcolspr("Arms", 0, 30);
    sheetaddcolcolspr("Flag", 0, 20);
    sheetaddcolnum("Men");
    sheetsetrowid(300);
    sheetspr(1);
    sheetcolspr(2, 255, 128, 0, 255, 5);
    sheetnbr(40);
    sheetnextrow();
    answers.push_back(gbsheet(1, 400));
}

TEST_F(SheetRecord, SpriteColumnsAreFiftyWideAndTintedByTheirBytes)
{
    answers.clear();
    const std::string got = recordscreen(sprites, "-\nkey return\n");
    expectrecord("sheet_sprites.txt", got);
    EXPECT_EQ(answers, std::vector<int>{1}) << "Enter is Ok";
    EXPECT_EQ(headerx(got, "Flag") - headerx(got, "Arms"), 50);
    EXPECT_EQ(headerx(got, "Men") - headerx(got, "Arms"), 100);
    EXPECT_NE(got.find("boxitem 11 Spritesize w15 h15 nl0 | id 300 rgba 1.00 1.00 1.00 1.00 sprite 0 1 variant 4 p "
                       "30.00"),
              std::string::npos);
    EXPECT_NE(got.find("Spritesize w15 h15 nl0 | id 300 rgba 1.00 0.50 0.00 1.00 sprite 0 2 variant 14 p 20.00"),
              std::string::npos);
}

// A number column and a text column with an empty text; the headers are
// clicked by the script.
void sorting()
{
    sheetinit("Garrison", 1, 10);
    sheetaddcolnum("Hp");
    sheetaddcoltext("Name", 30);
    const int hp[] = {5, 9, 1, 7};
    const char *name[] = {"Bram", "", "Ash", "Cole"};
    for (int i = 0; i < 4; i++) {
        sheetsetrowid(200 + i);
        sheetnbr(hp[i]);
        sheettxt(name[i]);
        sheetnextrow();
    }
    answers.push_back(gbsheet(1, 400));
}

TEST_F(SheetRecord, HeaderClicksSortLargerFirstSmallerFirstAndBack)
{
    answers.clear();
    const std::string hp = "click 203 380\n-\n", name = "click 255 380\n-\n";
    const std::string got =
        recordscreen(sorting, ("-\n" + hp + hp + hp + name + name + "click 203 362\n").c_str());
    expectrecord("sheet_sorts.txt", got);
    EXPECT_EQ(answers, std::vector<int>{201}) << "the first row shown, the one with the empty name, was chosen";
    // The rows as each frame showed them: after each click the next frame.
    const std::vector<std::string> f = roworders(got, {"5", "9", "1", "7"});
    const std::vector<std::string> n = roworders(got, {"Bram", "Ash", "Cole"});
    ASSERT_EQ(f.size(), 12u);
    EXPECT_EQ(f[0], "5 9 1 7") << "as filled";
    EXPECT_EQ(f[2], "9 7 5 1") << "first click: larger first";
    EXPECT_EQ(f[4], "1 5 7 9") << "second click: smaller first";
    EXPECT_EQ(f[6], "9 7 5 1") << "third click: larger first again";
    EXPECT_EQ(n[8], "Ash Bram Cole") << "texts ascending";
    EXPECT_EQ(f[8], "1 5 7 9") << "the empty text last";
    EXPECT_EQ(n[10], "Cole Bram Ash") << "texts descending";
    EXPECT_EQ(f[10], "9 7 5 1") << "the empty text first";
}

// The same sheet shown again keeps its scroll; another sheet starts at the
// top.
void scrolled()
{
    const char *names[] = {"Chronicle", "Chronicle", "Annals"};
    for (const char *sheetname : names) {
        sheetinit(sheetname, 0, 60);
        sheetaddcolnum("Year");
        for (int i = 0; i < 60; i++) {
            sheetnbr(1000 + i);
            sheetnextrow();
        }
        answers.push_back(gbsheet(1, 300));
        scrolls.push_back(sliderslots[7].scroll);
    }
}

TEST_F(SheetRecord, TheSameSheetKeepsItsScrollAnotherStartsAtTheTop)
{
    answers.clear();
    scrolls.clear();
    clearslider(7);
    const std::string got = recordscreen(scrolled, "-\nmove 400 300\nwheel -5\n-\nkey esc\n-\nkey esc\n-\nkey esc\n");
    expectrecord("sheet_scroll.txt", got);
    EXPECT_EQ(answers, (std::vector<int>{1, 1, 1}));
    ASSERT_EQ(scrolls.size(), 3u);
    EXPECT_GT(scrolls[0], 0) << "the wheel scrolled the first sheet";
    EXPECT_EQ(scrolls[1], scrolls[0]) << "the same name kept the slot";
    EXPECT_EQ(scrolls[2], 0) << "another name emptied it";
    // The first years shown in each sheet's first frame (frames 1, 6, 8).
    const std::vector<std::string> f = roworders(got, {"1000", "1001", "1002"});
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[0], "1000 1001 1002");
    EXPECT_EQ(f[5], "") << "the same sheet shown scrolled from its first frame";
    EXPECT_EQ(f[7], "1000 1001 1002") << "another sheet at the top";
}

}  // namespace
