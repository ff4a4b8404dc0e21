// Reading a mod's text: cleaning, command matching and argument readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "map/cmdread.h"
#include "mods/core/modcmd.h"
#include "mods/core/modtext.h"

namespace {

std::string clean(const std::string &in, int *removed = nullptr)
{
    std::string buf = in;
    buf.push_back('\0');  // room for the terminator
    const int r = preparemodtext(buf.data(), static_cast<int>(in.size()));
    if (removed) *removed = r;
    return std::string(buf.c_str());
}

TEST(ModText, CleaningTable)
{
    struct row {
        const char *in, *want;
        int removed;
    };
    const row rows[] = {
        {"#hp 10\n", "#hp 10", 0},                       // the last line end only
        {"#hp 10\r\n#end\r\n", "#hp 10\n#end", 2},       // CR before LF goes
        {"#hp 10\r#end\n", "#hp 10\r#end", 0},           // a lone CR stays
        {"#name\t\"a\"\n", "#name \"a\"", 0},            // tabs become blanks
        {"#hp 10 -- strong\n#end\n", "#hp 10 \n#end", 9},  // comment to the line end
        {"-- all comment", "", 14},                      // to the end of the text
        {"#name \"Gold$Horn\"\n", "#name \"GoldHorn\"", 1},  // '$' vanishes
        {"#att -5\n", "#att -5", 0},                     // a single '-' is no comment
        {"#end", "#end", 0},                             // no last line end: whole text
        {"", "", 0},
    };
    for (const row &r : rows) {
        int removed = -1;
        EXPECT_EQ(clean(r.in, &removed), r.want) << r.in;
        EXPECT_EQ(removed, r.removed) << r.in;
    }
}

TEST(ModText, LoadedLengthMatchesTheCleanedText)
{
    modsource src;
    const char text[] = "#selectsound 3\r\n#loop 5 -- chain\r\n#end";
    modloadtext(text, static_cast<int>(std::strlen(text)), "t", src);
    EXPECT_STREQ(src.text, "#selectsound 3\n#loop 5 \n#end");
    EXPECT_EQ(src.len, static_cast<int>(std::strlen(src.text)));
    modrelease(src);
    EXPECT_EQ(src.text, nullptr);
}

TEST(ModText, CommandMatchingTable)
{
    struct row {
        const char *text, *word;
        int match, len;
    };
    const row rows[] = {
        {"end", "end", 1, 3},       {"end 5", "end", 1, 3},     {"end\n", "end", 1, 3},
        {"end_1", "end", 1, 3},     {"endx", "end", 0, 0},      {"end2", "end", 0, 0},
        {"End", "end", 0, 0},       {"en", "end", 0, 0},        {"end", "end  ", 1, 3},
        {"hp_x", "hp", 1, 2},       {"hpx", "hp", 0, 0},        {"end\xc3", "end", 1, 3},
        {"end", "", 0, 0},          {"end", "   ", 0, 0},       {"", "end", 0, 0},
    };
    for (const row &r : rows) {
        EXPECT_EQ(modcmd(r.text, r.word), r.match) << r.text << " / " << r.word;
        EXPECT_EQ(modcmdlen, r.len) << r.text;
    }
    EXPECT_EQ(modcmd(nullptr, "end"), 0);
}

TEST(ModText, OpeningCommandsArePrefixes)
{
    EXPECT_EQ(isnewselect("newmonsters 5"), 1);
    EXPECT_EQ(isnewselect("selectsite2"), 1);
    EXPECT_EQ(isnewselect("newtemplate"), 1);
    EXPECT_EQ(isnewselect("newevent"), 0);
    EXPECT_EQ(isnewselect("selectsound 4"), 0);
    EXPECT_EQ(isnewselect("selectbless 4"), 0);
    EXPECT_EQ(isnewselect("newmerc"), 0);
}

TEST(ModText, ArgumentReaders)
{
    char buf[restoflinecap];
    EXPECT_EQ(getrestofline("  12 apples \t\nnext", buf), 9);
    EXPECT_STREQ(buf, "12 apples");
    EXPECT_EQ(getrestofline(" \r\n", buf), 0);
    EXPECT_EQ(getquoted(" \"Iron Helm\" x\n\"no\"", buf, 100), 9);
    EXPECT_STREQ(buf, "Iron Helm");
    EXPECT_EQ(getquoted(" no quote\n\"later\"", buf, 100), 0);
    EXPECT_EQ(getquoted(" \"cut\"", buf, 3), 2);
    EXPECT_STREQ(buf, "cu");
    EXPECT_EQ(getdescr("\n\"two\nlines \n\"", buf, 100), 9);
    EXPECT_STREQ(buf, "two\nlines");
    EXPECT_EQ(getdescr(" \"never closed", buf, 100), 0);

    struct row {
        const char *arg;
        int64_t want;
    };
    const row nums[] = {{" 42", 42}, {" -7x", -7}, {" +3", 3}, {" abc", 0}, {"", 0}, {" 5000000000", 5000000000}};
    for (const row &r : nums) EXPECT_EQ(modnum64(r.arg), r.want) << r.arg;
    EXPECT_EQ(modnum(" 5000000000"), INT32_MAX);
    EXPECT_EQ(modnum(" -5000000000"), INT32_MIN);

    int64_t n = -1;
    EXPECT_EQ(modnameornum(" \"Wolf\"", buf, 100, &n), 1);
    EXPECT_STREQ(buf, "Wolf");
    EXPECT_EQ(modnameornum(" 17", buf, 100, &n), 0);
    EXPECT_EQ(n, 17);
    EXPECT_STREQ(buf, "");
}

TEST(ModText, CutlineQuotesOneLine)
{
    EXPECT_STREQ(cutline("newmonster 5\r\n#end"), "newmonster 5");
    std::string longline(2000, 'a');
    EXPECT_EQ(std::strlen(cutline(longline.c_str())), 999u);
}

}  // namespace
