// Text without a GL context: fonts opened, texts measured and wrapped, text
// textures made with counted names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "media/gl/glcaps.h"
#include "media/gl/glseam.h"
#include "media/text/print.h"

namespace {

const std::string sans = std::string(VRN_BUILD_DATA) + "/guifont.ttf";
const std::string serifbold = std::string(VRN_BUILD_DATA) + "/guifont_fancy.ttf";
const std::string serif = std::string(VRN_BUILD_DATA) + "/guifont_texty.ttf";

// Starts a test with the real font metrics, textures of any size allowed and no texts cached.
// These settings are globals, so TearDown puts them back. Fonts opened by earlier tests may still
// hold their slots.
class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        glusecontext(0);
        glcaps.npot = 1;
        InitPrint();
        forcep2 = 0;
        settextmetric(textmetric::fonts);
        flushtextcache();
    }
    void TearDown() override
    {
        settextmetric(textmetric::fonts);
        forcep2 = 0;
        flushtextcache();
    }
    // A slot is in use exactly when its text is not null.
    static int usedslots()
    {
        int n = 0;
        for (const textslot &s : textslots) n += s.text != nullptr;
        return n;
    }
};

TEST_F(Text, SizesOpenTheirRoundedFont)
{
    // Large sizes share a font: 129 opens the one of 130, and 257 to 260 open a single one, while
    // 128 keeps its own.
    EXPECT_EQ(loadfont(sans.c_str(), 129, 0), loadfont(sans.c_str(), 130, 0));
    const int f260 = loadfont(sans.c_str(), 260, 0);
    for (int s = 257; s <= 260; s++) EXPECT_EQ(loadfont(sans.c_str(), s, 0), f260) << s;
    EXPECT_NE(loadfont(sans.c_str(), 128, 0), loadfont(sans.c_str(), 130, 0));
    EXPECT_NE(loadfont(sans.c_str(), 20, 0), loadfont(sans.c_str(), 20, 1));  // flags are part of the key
}

TEST_F(Text, MeasuredWidthIsTheRenderedWidth)
{
    const char *texts[] = {"Varnholde", "The river keep, 1204 gold", "äöå ÄÖÅ"};
    for (const std::string &path : {sans, serifbold, serif})
        for (int size : {8, 13, 20, 32, 64})
            for (const char *t : texts) {
                // The font opened first: once every font slot is taken (as a
                // long game or an earlier test leaves them) opening one
                // empties another with its texts, and that is no rendering.
                const int font = loadfont(path.c_str(), size, 0);
                const int before = usedslots();
                const float w = gettextsize(path.c_str(), static_cast<float>(size), 0, t);
                EXPECT_EQ(usedslots(), before);  // measuring renders nothing
                // The font must still sit in the same slot; otherwise the texture made next would
                // belong to another font.
                EXPECT_EQ(loadfont(path.c_str(), size, 0), font);
                maketexttex(font, t, 0);
                int tw = 0, th = 0;
                ASSERT_GE(lookuptexttex(font, t, &tw, &th), 0);
                EXPECT_EQ(static_cast<int>(w), tw) << path << " " << size << " " << t;
            }
}

TEST_F(Text, AnEmptyTextMeasuresZeroAndMakesNothing)
{
    EXPECT_EQ(gettextsize(sans.c_str(), 20, 0, ""), 0.0f);
    EXPECT_EQ(gettextsize(sans.c_str(), 20, 0, nullptr), 0.0f);
    printtext(sans.c_str(), 0, 0, 20, 0, 1, 1, 1, 1, "");
    EXPECT_EQ(usedslots(), 0);
    // The same call with a real text fills one slot, which shows that the 0 above comes from the
    // empty text.
    printtext(sans.c_str(), 0, 0, 20, 0, 1, 1, 1, 1, "drawn");
    EXPECT_EQ(usedslots(), 1);
}

TEST_F(Text, TheTextHashAsWorkedByHand)
{
    EXPECT_EQ(texthash(1, ""), 0x40004u);
    EXPECT_EQ(texthash(0, "A"), 0x1082128Au);
    // A byte above 127 differs between signed and unsigned char, so this value pins which of them
    // the hash reads.
    EXPECT_EQ(texthash(0, "\xC3"), 0xEB86E9A5u);
}

TEST_F(Text, PowerOfTwoTexturesAreDoubled)
{
    settextmetric(textmetric::fixed);
    forcep2 = 1;
    int tw = 0, th = 0;
    // Each side goes up to the next power of two: 100 to 128 and 20 to 32.
    texttexsize(100, 20, &tw, &th);
    EXPECT_EQ(tw, 128);
    EXPECT_EQ(th, 32);
    // A 100 x 20 text: ten characters at size 20 of the fixed metric.
    const int f20 = loadfont("fixed", 20, 0);
    maketexttex(f20, "0123456789", 0);
    int w = 0, h = 0;
    // The lookup gives the size of the text, not that of the larger texture around it.
    ASSERT_GE(lookuptexttex(f20, "0123456789", &w, &h), 0);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 20);
    // Sides that are already powers of two stay as they are.
    texttexsize(128, 32, &tw, &th);
    EXPECT_EQ(tw, 128);
    EXPECT_EQ(th, 32);
}

TEST_F(Text, NineTextsSharingAHomeSlotEmptyTheSevenAfterIt)
{
    settextmetric(textmetric::fixed);
    const int f = loadfont("fixed", 10, 0);
    // Find nine short texts of one home slot.
    std::vector<std::string> same;
    // The low 15 bits of the hash are the home slot, one of 32768. With an even spread two million
    // numbers give about 61 matches, so finding nine is no matter of luck.
    const uint32_t want = texthash(f, "aa") & 0x7FFF;
    // Seven digits and the closing zero fit exactly, as i stays below 2000000.
    char buf[8];
    for (int i = 0; i < 2000000 && same.size() < 9; i++) {
        std::snprintf(buf, sizeof buf, "%d", i);
        if ((texthash(f, buf) & 0x7FFF) == want) same.push_back(buf);
    }
    ASSERT_EQ(same.size(), 9u);
    int w, h;
    // The eight texts fill the home slot and the seven after it, and can still be found there.
    for (int i = 0; i < 8; i++) maketexttex(f, same[i].c_str(), 0);
    for (int i = 0; i < 8; i++) EXPECT_GE(lookuptexttex(f, same[i].c_str(), &w, &h), 0);
    // The ninth finds no free slot in that run. It takes the home slot itself, and the eight
    // earlier texts are gone.
    maketexttex(f, same[8].c_str(), 0);
    EXPECT_EQ(lookuptexttex(f, same[8].c_str(), &w, &h), static_cast<int>(want));
    int kept = 0;
    for (int i = 0; i < 8; i++) kept += lookuptexttex(f, same[i].c_str(), &w, &h) >= 0;
    EXPECT_EQ(kept, 0);
}

TEST_F(Text, AFileThatIsNotAFontAnswersMinusTwo)
{
    const std::string bad = std::string(VRN_BUILD_DATA) + "/vrn6icon.bmp";
    EXPECT_EQ(loadfont(bad.c_str(), 20, 0), -2);
    EXPECT_EQ(loadfont(bad.c_str(), 20, 0), -2);  // the failed slot never matches
    // Printing with a font that failed to open must simply return; measuring and wrapping answer
    // 0.
    printtext(bad.c_str(), 0, 0, 20, 0, 1, 1, 1, 1, "x");
    EXPECT_EQ(gettextsize(bad.c_str(), 20, 0, "x"), 0.0f);
    EXPECT_EQ(wraptext(bad.c_str(), 20, 0, "x", 100), 0);
    // A missing font file ends the program, unlike one that exists but is no font.
    EXPECT_EXIT(loadfont("/nonexistent/font.ttf", 20, 0), testing::ExitedWithCode(1),
                "font '/nonexistent/font.ttf' not found");
}

TEST_F(Text, The65thFontEvictsASlotWithItsTextures)
{
    settextmetric(textmetric::fixed);
    // Seventy sizes are more than there are font slots, so later ones must push out earlier ones.
    for (int s = 1; s <= 70; s++) {
        const int f = loadfont("fixed", s, 0);
        ASSERT_GE(f, 0);
        maketexttex(f, "word", 0);
    }
    EXPECT_EQ(fontslotcount(), FONTSLOTS);
    // Each evicted slot took its texts along: no font slot holds two.
    EXPECT_LE(usedslots(), FONTSLOTS);
    std::vector<int> perfont(FONTSLOTS, 0);
    for (const textslot &t : textslots)
        if (t.text) {
            // If an evicted font left its "word" behind, the slot's next font would add a second
            // one and the count would reach 2.
            EXPECT_EQ(++perfont[static_cast<size_t>(t.font)], 1);
        }
    int w = 0, h = 0;
    EXPECT_GE(lookuptexttex(loadfont("fixed", 70, 0), "word", &w, &h), 0);
}

// One wrapping case: the lines expected from text at this size and greatest width. The name
// appears in failure messages.
struct wraprow {
    const char *name, *text;
    float size, max;
    std::vector<std::string> lines;
};

TEST_F(Text, WrapsAsTheLineBreakerAsks)
{
    settextmetric(textmetric::fixed);  // 5 pixels a character at size 10
    const std::string longfit(201, 'a');
    // A width of 20 holds four characters, so "abcdefghij" is cut into 4, 4 and 2. Blanks shrink
    // to one when a text has to be wrapped, as in "ab cd", but a text that fits keeps its double
    // blank.
    const wraprow rows[] = {
        {"two words at a width between", "abc def", 10, 20, {"abc", "def"}},
        {"a trailing newline", "abc\n", 10, 100, {"abc", ""}},
        {"201 characters that fit", longfit.c_str(), 10, 2000, {std::string(201, 'a')}},
        {"a word wider than the line", "abcdefghij", 10, 20, {"abcd", "efgh", "ij"}},
        {"a character wider than the line", "ab", 10, 3, {"", "", ""}},
        {"runs of spaces and carriage returns", "ab \r\r  cd ef", 10, 25, {"ab cd", "ef"}},
        {"newlines keep empty lines", "a\n\nb", 10, 100, {"a", "", "b"}},
        {"a fitting text stays whole", "ab  cd", 10, 100, {"ab  cd"}},
        {"a long word after two blanks", "see  /home/player/x", 10, 20, {"see", "/hom", "e/pl", "ayer", "/x"}},
        {"a long word after blanks and a return", "ab \r  abcdefghij", 10, 20, {"ab", "abcd", "efgh", "ij"}},
    };
    for (const wraprow &r : rows) {
        // The lines and their widths are left in the shared wrapline and wrapwidth, so they are
        // checked before the next call.
        const int n = wraptext("fixed", r.size, 0, r.text, r.max);
        ASSERT_EQ(n, static_cast<int>(r.lines.size())) << r.name;
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(std::string(wrapline[i]), r.lines[static_cast<size_t>(i)]) << r.name << " line " << i;
            EXPECT_EQ(wrapwidth[i], 5.0f * static_cast<float>(r.lines[static_cast<size_t>(i)].size()))
                << r.name << " line " << i;
        }
    }
    EXPECT_EQ(wraptext("fixed", 10, 0, "", 100), 0);
    EXPECT_EQ(wraptext("fixed", 10, 0, nullptr, 100), 0);
}

TEST_F(Text, LongTextsStopAtTwoHundredLines)
{
    settextmetric(textmetric::fixed);
    std::string t;
    while (t.size() < 100000) t += "word ";
    // A width of 100 holds 20 characters. Four words with their blanks take 19 and a fifth would
    // need 24, so the text would fill about 5000 lines.
    EXPECT_EQ(wraptext("fixed", 10, 0, t.c_str(), 100), WRAPLINES);
    EXPECT_EQ(std::string(wrapline[199]), "word word word word");
    const std::string word(5000, 'x');
    // Cut into pieces of 20, the word would need 250 lines, again more than are kept.
    EXPECT_EQ(wraptext("fixed", 10, 0, word.c_str(), 100), WRAPLINES);
    EXPECT_EQ(std::string(wrapline[0]), std::string(20, 'x'));
    // Bytes that are not UTF-8 are word characters like any other.
    EXPECT_EQ(wraptext(sans.c_str(), 20, 0, "\xff\xfe\x80 abc", 1000), 1);
}

}  // namespace
