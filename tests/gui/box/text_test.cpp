// The text items: wrapping, measuring, colours, cut, rows and columns.
#include <cstring>
#include <string>

#include "boxfixture.h"

namespace {

using Text = BoxTest;

TEST_F(Text, AnEmptyTextAddsOneEmptyItem)
{
    // Even without characters an item is made, so the id and the line are kept. The text field is
    // null and the width 0.
    const int s = boxtext(7, "%s", "");
    ASSERT_EQ(s, 0);
    EXPECT_EQ(itemhigh, 0);
    EXPECT_EQ(boxitems[0].type, item_text);
    EXPECT_EQ(boxitems[0].w, 0);
    EXPECT_EQ(boxitems[0].text, nullptr);
    EXPECT_EQ(boxitems[0].id, 7);
    EXPECT_EQ(boxstate.boxtextlines, 1);
}

TEST_F(Text, AShortTextIsOneItemMeasuredInThePlainFont)
{
    const int s = boxtext(3, "Gold %d", 250);
    EXPECT_EQ(itemtext(s), "Gold 250");
    // The fixed metric gives 5 a character at size 15, and "Gold 250" has eight.
    EXPECT_FLOAT_EQ(boxitems[s].w, 40);
    EXPECT_FLOAT_EQ(boxitems[s].h, 15);
    EXPECT_EQ(boxitems[s].nr, 0);
    // Line accounting: 40 + 1.5.
    EXPECT_FLOAT_EQ(boxstate.contentwidth, 41.5f);
}

TEST_F(Text, TitlesAndTheirLimits)
{
    // Both title builders turn a null format into "<null>" instead of passing it to the formatter.
    boxtitle(nullptr);
    EXPECT_STREQ(boxstate.title, "<null>");
    boxtitlecol(1, -1, -1, 0.5f, nullptr);
    EXPECT_STREQ(boxstate.title, "<null>");
    EXPECT_FLOAT_EQ(boxstyle.title4[0], 1);
    EXPECT_FLOAT_EQ(boxstyle.title4[1], 0);
    EXPECT_FLOAT_EQ(boxstyle.title4[3], 0.5f);
    const std::string longtitle(500, 'T');
    boxtitle("%s", longtitle.c_str());
    // The title buffer ends after 99 characters and the terminator, for formatted and plain titles
    // alike.
    EXPECT_EQ(std::strlen(boxstate.title), 99u);
    boxtitlestr(longtitle.c_str());
    EXPECT_EQ(std::strlen(boxstate.title), 99u);
    // Without a frame texture the title does not widen the box.
    EXPECT_EQ(boxstate.contentwidth, 0);
    setborderimage("guiborder.tga");
    boxtitle("%s", "A title");  // 7 characters at size 20 x 0.75 = 15: 7 each
    // The title measures 7 * 7 = 49, but a framed box gets at least 100. Thirty characters give 30
    // * 7 = 210, which is above that and is taken as it is.
    EXPECT_FLOAT_EQ(boxstate.contentwidth, 100);
    boxtitle("%s", std::string(30, 'W').c_str());
    EXPECT_FLOAT_EQ(boxstate.contentwidth, 210);
}

TEST_F(Text, LongTextsAreCutAtTheirBuffers)
{
    const std::string big(10000, 'x');
    setwrapwidth(500);  // 100 characters a line
    boxtextstr(0, big.c_str());
    // 4999 characters of one word, cut by the wrapper into lines of 383.
    size_t total = 0;
    // The text is one word without spaces, so wrapping drops no character and the lines add up to
    // what the buffer held.
    for (int i = 0; i <= itemhigh; i++) total += itemtext(i).size();
    EXPECT_EQ(total, 4999u);
    clearbox();
    setwrapwidth(500);  // 100 characters a line
    boxtext(0, "%s", big.c_str());
    total = 0;
    for (int i = 0; i <= itemhigh; i++) total += itemtext(i).size();
    EXPECT_EQ(total, 4999u);
}

TEST_F(Text, AtMostTwoHundredLines)
{
    // Each newline makes a line; 200 of the 300 are kept, in slots 0 to 199, and the rest is
    // dropped.
    std::string lines;
    for (int i = 0; i < 300; i++) lines += "line\n";
    boxtextstr(0, lines.c_str());
    EXPECT_EQ(itemhigh, 199);
    EXPECT_EQ(boxstate.boxtextlines, 200);
}

TEST_F(Text, OneShotColourColoursOnlyTheLastLine)
{
    // Fifty units hold ten characters, so the text needs more than one line and the last can
    // differ from the others.
    setwrapwidth(50);
    setboxcolor(0, 1, 0, 0, 1);
    const int s = boxtext(0, "one two three four");
    // The answer is the slot of the last line; at 0 the loop below would check nothing.
    ASSERT_GT(s, 0);
    EXPECT_FLOAT_EQ(boxitems[s].rgba[0], 1);
    EXPECT_FLOAT_EQ(boxitems[s].rgba[1], 0);
    for (int i = 0; i < s; i++) EXPECT_FLOAT_EQ(boxitems[i].rgba[1], 1) << i;
    // It stays in force until reset.
    const int t = boxtext(0, "again");
    EXPECT_FLOAT_EQ(boxitems[t].rgba[1], 0);
    resetboxcolor();
    const int u = boxtext(0, "plain");
    EXPECT_FLOAT_EQ(boxitems[u].rgba[1], 1);
}

struct DimRow {
    const char *name;
    float text[4];
    // Both builders have this signature, so one loop can call either. Arguments after the format
    // must match it, as for printf.
    int (*build)(int id, const char *fmt, ...);
    int id;
    float alpha, green;
};

TEST_F(Text, DimmedTextsAndTheGreenRule)
{
    // A dimmed text is drawn at half alpha, and a green of 1 becomes 0.99 while a green of 0
    // stays. boxtextdimif dims when the id is 0; with id 5 the text keeps alpha 1 and green 1.
    const DimRow rows[] = {
        {"cent on white", {1, 1, 1, 1}, boxtextcent, 5, 0.5f, 0.99f},
        {"dimif 0 on white", {1, 1, 1, 1}, boxtextdimif, 0, 0.5f, 0.99f},
        {"dimif 5 on white", {1, 1, 1, 1}, boxtextdimif, 5, 1, 1},
        {"cent on black", {0, 0, 0, 1}, boxtextcent, 5, 0.5f, 0},
        {"dimif 0 on black", {0, 0, 0, 1}, boxtextdimif, 0, 0.5f, 0},
    };
    for (const DimRow &r : rows) {
        clearbox();
        // The builders read the box colour when they are called, so it has to be in place before
        // them.
        std::memcpy(boxstyle.text, r.text, sizeof r.text);
        const int s = r.build(r.id, "%s", "dim");
        EXPECT_FLOAT_EQ(boxitems[s].rgba[3], r.alpha) << r.name;
        EXPECT_FLOAT_EQ(boxitems[s].rgba[1], r.green) << r.name;
        // The box colour is back as it was.
        EXPECT_FLOAT_EQ(boxstyle.text[3], 1) << r.name;
    }
}

TEST_F(Text, CutToAWidth)
{
    // A width of 0 or less, or too small for one letter, still gives an item, with empty text. The
    // caller gets a valid slot in each case.
    int s = boxtextcut(0, 0, "%s", "anything");
    EXPECT_EQ(itemtext(s), "");
    EXPECT_EQ(boxitems[s].type, item_text);
    s = boxtextcut(0, -3, "%s", "anything");
    EXPECT_EQ(itemtext(s), "");
    s = boxtextcut(0, 4, "%s", "anything");  // one character is 5 wide
    EXPECT_EQ(itemtext(s), "");
    // Four letters take 20 of the 22 units and a fifth would need 25.
    s = boxtextcut(0, 22, "%s", "anything");
    EXPECT_EQ(itemtext(s), "anyt");
    s = boxtextcutstr(0, 100, "short");
    EXPECT_EQ(itemtext(s), "short");
    // The three letters are 15 wide. Taking off the last one removes both of its bytes and leaves
    // 10, which just fits; cutting by bytes would leave half a letter. Channels given as -1 keep
    // the box colour.
    s = boxtextcutcol(0, -1, 0.5f, -1, -1, 10, "%s", "\xc3\xa9t\xc3\xa9");  // whole letters come off
    EXPECT_EQ(itemtext(s), "\xc3\xa9t");
    EXPECT_FLOAT_EQ(boxitems[s].rgba[1], 0.5f);
    EXPECT_FLOAT_EQ(boxitems[s].rgba[0], 1);
}

TEST_F(Text, FancyTextIsWrappedInItsFontButMeasuredInThePlainOne)
{
    // The fixed metric gives every font the same width, so the fancy wrap and
    // the plain width agree; what matters is the kind kept and the plain measure.
    const int s = boxtextfancy(0, "%s", "Crown");
    // nr holds the font kind: 0 plain, 1 fancy, 2 for boxtext_texty. The drawing width stays that
    // of the plain font.
    EXPECT_EQ(boxitems[s].nr, 1);
    EXPECT_FLOAT_EQ(boxitems[s].w, 25);
    const int t = boxtext_texty(0, "%s", "Crown");
    EXPECT_EQ(boxitems[t].nr, 2);
    const int u = boxtextfancycol(0, 0, 1, 0, 1, "%s", "green");
    EXPECT_FLOAT_EQ(boxitems[u].rgba[1], 1);  // no green rule here
    EXPECT_FLOAT_EQ(boxitems[u].rgba[0], 0);
    // The colour given to the call goes to its item and leaves the box colour white.
    EXPECT_FLOAT_EQ(boxstyle.text[0], 1);
}

TEST_F(Text, SizedTexts)
{
    // The factors on the base size of 15 are 1.125, 1.25 and 0.8.
    const int a = boxtextbig(0, "%s", "ab");
    const int b = boxtexthuge(0, "%s", "ab");
    const int c = boxtextsmall(0, "%s", "ab");
    EXPECT_FLOAT_EQ(boxitems[a].h, 16.875f);
    EXPECT_FLOAT_EQ(boxitems[b].h, 18.75f);
    EXPECT_FLOAT_EQ(boxitems[c].h, 12);
    // The size is changed for a single item; if it were not put back, the later items would grow
    // or shrink with it.
    EXPECT_FLOAT_EQ(boxstate.textsize, 15);
    // 16.875 x 0.75 = 12.66: font 12, 6 a character.
    EXPECT_FLOAT_EQ(boxitems[a].w, 12);
}

TEST_F(Text, RowsWidths)
{
    // One line is not truncated, hence 7.5, while with several lines each share is cut to a whole
    // number before the larger is taken.
    int s = boxrows(1, 2, "%s", "abc");  // 15 wide, half of it
    EXPECT_FLOAT_EQ(boxitems[s].w, 7.5f);
    EXPECT_EQ(boxitems[s].id2, 2);
    EXPECT_EQ(boxitems[s].type, item_rows);
    s = boxrows(1, 2, "%s", "abc\nde");  // max(trunc(7.5), trunc(5))
    EXPECT_FLOAT_EQ(boxitems[s].w, 7);
    s = boxrows3(1, 2, 3, "%s", "abcdefg\nab\nabcdefghijklmn");  // rest measured whole: 17 chars x 5 x 0.333
    // The first line gives trunc(35 * 0.333) = 11. The remainder counts its newline as a
    // character, 85 * 0.333 = 28.3, and wins with 28.
    EXPECT_FLOAT_EQ(boxitems[s].w, 28);
    EXPECT_EQ(boxitems[s].id3, 3);
}

TEST_F(Text, TrailingNewlineAddsAnEmptyLastItem)
{
    const int s = boxtext(0, "%s", "top\n");
    // The answer is the empty line after the newline, not the line with the text.
    EXPECT_EQ(s, 1);
    EXPECT_EQ(itemtext(0), "top");
    EXPECT_EQ(itemtext(1), "");
    EXPECT_EQ(boxitems[1].w, 0);
}

TEST_F(Text, OverlongWordsAndTooWideCharacters)
{
    // A word longer than the line is split where the width runs out.
    setwrapwidth(20);  // four characters a line
    boxtext(0, "%s", "abcdefghij");
    ASSERT_EQ(itemhigh, 2);
    EXPECT_EQ(itemtext(0), "abcd");
    EXPECT_EQ(itemtext(1), "efgh");
    EXPECT_EQ(itemtext(2), "ij");
    clearbox();
    // With no room for any character the wrapper must still move forward, or it would not end.
    setwrapwidth(0);
    boxtext(0, "%s", "ab");
    // Each character is too wide: empty lines, each dropping one.
    ASSERT_GE(itemhigh, 0);
    for (int i = 0; i <= itemhigh; i++) EXPECT_EQ(itemtext(i), "") << i;
    EXPECT_LE(itemhigh, 199);
    clearbox();
    // A negative width behaves the same; the limit of 200 lines bounds the work for a long text.
    setwrapwidth(-50);
    boxtext(0, "%s", std::string(1000, 'z').c_str());
    EXPECT_LE(itemhigh, 199);
}

TEST_F(Text, TwoSpacesStayInAShortLineAndBecomeOneWhenBroken)
{
    boxtext(0, "%s", "one  two");
    EXPECT_EQ(itemtext(0), "one  two");
    clearbox();
    // Once a text has to be broken, its words are joined again with single spaces. A text that
    // fits is left as it was written.
    setwrapwidth(50);  // ten characters
    boxtext(0, "%s", "one  two  three");
    EXPECT_EQ(itemtext(0), "one two");
    EXPECT_EQ(itemtext(1), "three");
}

TEST_F(Text, BytesThatAreNotUtf8AreKeptAsTheyCome)
{
    // The bytes are neither replaced nor dropped, so names in another encoding come through
    // unchanged.
    const int s = boxtext(0, "%s", "\xff\xfe ok");
    EXPECT_EQ(itemtext(s), "\xff\xfe ok");
}

TEST_F(Text, RightAlignedColumnsEndTwelveUnitsBeforeTheNext)
{
    // The fields are the column count, the counter, the width and the right-align flag.
    textcolumns = {3, 0, 200, 1};
    boxtext(1, "%s", "first");
    boxtext(2, "%s", "second");  // 30 wide
    boxtext(3, "%s", "third");
    // first, tab, second, tab, third
    ASSERT_EQ(itemhigh, 4);
    EXPECT_EQ(boxitems[0].nl, 0);
    EXPECT_EQ(boxitems[1].type, item_tab);
    // The second column's text ends 12 before the third column at 400, so its tab is at 358 and
    // moves left as the text gets longer.
    EXPECT_FLOAT_EQ(boxitems[1].w, 2 * 200 - (30 + 12));
    EXPECT_FLOAT_EQ(boxitems[1].w + boxitems[2].w, 400 - 12);
    EXPECT_EQ(boxitems[3].type, item_tab);
    // The third column is not shifted: its tab is the plain 2 * 200.
    EXPECT_FLOAT_EQ(boxitems[3].w, 400);
    EXPECT_EQ(boxitems[4].nl, 1);
    // The last column ends the line, so the counter starts over at 0.
    EXPECT_EQ(textcolumns.counter, 0);
    EXPECT_EQ(boxstate.newlinemode, 1);
}

TEST_F(Text, CentredAndLeadingTexts)
{
    const int m = boxtextmid(4, "%s", "mid");
    EXPECT_EQ(boxitems[m].type, item_textmid);
    // The width kept is half of the 15 that the text measures.
    EXPECT_FLOAT_EQ(boxitems[m].w, 7.5f);
    const int b = boxtextbefore(5, "%s", "before");
    EXPECT_EQ(boxitems[b].type, item_textbefore);
    // The whole width of 30 goes to param1, and half of it to w.
    EXPECT_FLOAT_EQ(boxitems[b].param1, 30);
    EXPECT_FLOAT_EQ(boxitems[b].w, 15);
    const int c = boxtextbeforecol(5, 0.1f, 0.2f, 0.3f, 0.4f, "%s", "x");
    EXPECT_FLOAT_EQ(boxitems[c].rgba[2], 0.3f);
    const int k = boxtextmidstr(0, 2, "kind");
    EXPECT_EQ(boxitems[k].nr, 2);
}

TEST_F(Text, ScaledAndPlacedTexts)
{
    // The first number after the colour is the scale and lands in param1. Blue is given as 0,
    // which counts as a colour, unlike -1.
    const int s = boxtextscaledcol(0, -1, -1, 0, -1, 0.5f, 0.25f, "%s", "scaled");
    EXPECT_EQ(boxitems[s].type, item_textscaled);
    EXPECT_FLOAT_EQ(boxitems[s].param1, 0.5f);
    EXPECT_FLOAT_EQ(boxitems[s].rgba[2], 0);
    const int t = boxtextat(0, 1, 100, 20, 30, -1, -1, -1, -1, "%s", "abcd");  // 20 wide at 15
    EXPECT_EQ(boxitems[t].type, item_textat);
    EXPECT_FLOAT_EQ(boxitems[t].h, 30);
    // The text is 20 wide at 15 and so 40 at size 30; it starts at 60 to end at x = 100.
    EXPECT_FLOAT_EQ(boxitems[t].param1, 100 - 30 * 20 / 15.0f);
    EXPECT_FLOAT_EQ(boxitems[t].param2, 20);
    const int u = boxtextitem(9, 77, 1, "as given");
    // The width is taken from the caller and not measured; the text itself would be 40 wide.
    EXPECT_FLOAT_EQ(boxitems[u].w, 77);
    EXPECT_EQ(boxitems[u].nr, 1);
}

TEST_F(Text, ATextBarIsATabABarAnOverlayAndTheText)
{
    setwrapwidth(300);
    // The answer is the slot of the text, the fourth item, which carries the id.
    const int s = boxtextbar(6, 0.2f, 0.2f, 0.2f, 0.5f, "%s", "Header");
    ASSERT_EQ(s, 3);
    EXPECT_EQ(boxitems[0].type, item_tab);
    EXPECT_EQ(boxitems[1].type, item_rect);
    EXPECT_FLOAT_EQ(boxitems[1].w, 300);
    // The bar must not end its line, or the text would land below it instead of on it.
    EXPECT_EQ(boxitems[1].nl, 0);
    EXPECT_EQ(boxitems[2].type, item_overlay);
    EXPECT_EQ(boxitems[3].id, 6);
}

TEST_F(Text, FormatCharactersInNamesStayText)
{
    // Handed over as a format, this name would read arguments that are not there, and %n would
    // write through one. It has to go in as an argument of "%s" or through boxtextstr.
    const char *name = "%s%n%d";
    const int s = boxtext(0, "%s", name);
    EXPECT_EQ(itemtext(s), name);
    const int t = boxtextstr(0, name);
    EXPECT_EQ(itemtext(t), name);
}

}  // namespace
