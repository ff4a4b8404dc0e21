/*
 * Pins down string, byte order, clock, folder and process helpers by comparing their results with
 * fixed values, many at the edge of a limit. Most tests stand alone on local buffers. The folder
 * tests share a fixture that makes a new temporary folder of three files before each test and
 * removes it afterwards. The process tests run real commands such as echo and seq, and fork the
 * test program itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "runtime/platform.h"

namespace {

TEST(Strings, BoundedCopyAndAppendAlwaysTerminate)
{
    char buf[16];
    // The limit counts the terminator, so 4 leaves room for three characters.
    mystrcpy(buf, "abcdef", 4);
    EXPECT_STREQ(buf, "abc");
    std::strcpy(buf, "ab");
    // Here the limit is for the whole result, not the added part: "ab", one more character and the
    // terminator make 4.
    mystrcat(buf, "xyz", 4);
    EXPECT_STREQ(buf, "abx");
    std::strcpy(buf, "keep");
    // A limit of 0 writes nothing, not even a terminator, so the old text survives.
    mystrcpy(buf, "other", 0);
    EXPECT_STREQ(buf, "keep");
    mystrcat(buf, "", 16);
    mystrcat(buf, "more", 0);
    EXPECT_STREQ(buf, "keep");
}

// A result of 1 means only "different": "abc" against "abd" gives 1 although it sorts first. With
// n at 2 the same pair is equal, since the third letter is not reached.
struct casecmp {
    const char *a, *b;
    int n;
    int expected;
};

TEST(Strings, CaseInsensitiveComparison)
{
    const casecmp cases[] = {
        {"Hello", "hELLO", 500000, 0},
        {"abc", "abd", 500000, 1},
        {"abc", "ab", 500000, 1},
        {"abc", "abd", 2, 0},
        {"", "", 10, 0},
        {"\xc4ra", "\xe4ra", 10, 1},  // only A..Z fold
    };
    for (const auto &c : cases) EXPECT_EQ(mystrncasecmp(c.a, c.b, c.n), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(mystrcasecmp("Hello", "hELLO"), 0);
    EXPECT_EQ(mystrcasecmp("abc", "ab"), 1);
}

TEST(Strings, FindIgnoresCase)
{
    const char *text = "The Fire Lord";
    EXPECT_EQ(strfind(text, "fire"), text + 4);
    EXPECT_EQ(strfind(text, "lord"), text + 9);
    // Unlike strstr, an empty pattern finds nothing.
    EXPECT_EQ(strfind(text, ""), nullptr);
    EXPECT_EQ(strfind("", "a"), nullptr);
    EXPECT_EQ(strfind(nullptr, "a"), nullptr);
    EXPECT_EQ(strfind(text, "water"), nullptr);
    // The match starts at the second letter, so the search must step back after "aa" fails to
    // continue at the first.
    EXPECT_STREQ(strfind("aaab", "aab"), "aab");
}

struct wildcase {
    const char *text;
    int len;
    const char *pat;
    int expected;
};

TEST(Strings, WildcardMatchesTheStartOfTheText)
{
    const wildcase cases[] = {
        {"ab12", 4, "a?##", 1},
        {"ab1x", 4, "a?##", 0},
        {"ab", 2, "ab?", 0},
        {"abcdef", 6, "abc", 1},
        {"x9", 2, "##", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(wildmatch(c.text, c.len, c.pat), c.expected) << c.text << " " << c.pat;
}

TEST(ByteOrder, ReadAndWrite)
{
    const unsigned char b[] = {0x01, 0x02, 0x03, 0x04};
    // 1 * 65536 + 2 * 256 + 3 = 66051; the fourth byte is not read.
    EXPECT_EQ(getbe24(b), 66051u);
    EXPECT_EQ(getbe16(b), 0x0102u);
    EXPECT_EQ(getbe32(b), 0x01020304u);
    EXPECT_EQ(getle16(b), 0x0201u);
    EXPECT_EQ(getle32(b), 0x04030201u);

    unsigned char out[4] = {};
    putle32(out, 0x11223344);
    const unsigned char le[] = {0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(std::memcmp(out, le, 4), 0);
    putbe32(out, 0x11223344);
    const unsigned char be[] = {0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(std::memcmp(out, be, 4), 0);
    putbe24(out, 0xa0b0c0);
    EXPECT_EQ(getbe24(out), 0xa0b0c0u);
    putle16(out, 0xbeef);
    EXPECT_EQ(getle16(out), 0xbeefu);
    putbe16(out, 0xbeef);
    EXPECT_EQ(getbe16(out), 0xbeefu);
    EXPECT_EQ(getle32(le), 0x11223344u);
}

TEST(ByteOrder, SwapsRotationsAndBits)
{
    EXPECT_EQ(swap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(swap16(0x1122), 0x2211);
    EXPECT_EQ(swap16b(0x1122), 0x2211);
    EXPECT_EQ(le16(0x12345678u), 0x5678);
    // The rotation is within ten bits: 512 is bit 9, which wraps round to bit 0.
    EXPECT_EQ(rol10(512), 1);
    EXPECT_EQ(rol16(0x8001), 3);
    EXPECT_EQ(rol32(0x80000001u), 3u);
    EXPECT_EQ(bittest(4, 2), 1);
    // A negative index answers 1, while an index past the top bit answers 0 even for -1, which has
    // all its bits set.
    EXPECT_EQ(bittest(5, -1), 1);
    EXPECT_EQ(bittest(5, 1), 0);
    EXPECT_EQ(bittest(-1, 40), 0);
}

TEST(Small, FillAndSwap)
{
    short s[4] = {};
    fillshorts(s, 7, 3);
    EXPECT_EQ(s[2], 7);
    EXPECT_EQ(s[3], 0);
    swapshort(&s[0], &s[3]);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[3], 7);
    int a = 1, b = 2;
    swapint(&a, &b);
    EXPECT_EQ(a * 10 + b, 21);
    float x = 1.5f, y = 2.5f;
    swapfloat(&x, &y);
    EXPECT_EQ(x, 2.5f);
}

TEST(Clock, SleepAndTicks)
{
    mysleep(-5);
    mysleep(0);
    settickorigin();
    int t = ticks();
    EXPECT_GE(t, 0);
    mysleep(10);
    EXPECT_GE(ticks() - t, 10);
    EXPECT_GE(ticks5(), 2);
    EXPECT_GE(clockms(), 0);
}

class Listing : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/vrndirXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        for (const char *n : {"a.map", "b.map", "c.txt"}) std::ofstream(dir / n) << "x";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(Listing, NamesOfAFolder)
{
    int h = opendirh(dir.c_str());
    // Handles run from 10 to 109, a hundred in all, which keeps 0 free to mean failure.
    ASSERT_GE(h, 10);
    ASSERT_LE(h, 109);
    EXPECT_EQ(return1(h), 1);
    // A set, because a folder lists its names in no fixed order.
    std::set<std::string> names;
    while (const char *n = readdirh(h)) names.insert(n);
    EXPECT_EQ(names, (std::set<std::string>{"a.map", "b.map", "c.txt"}));
    // Rewinding lists the folder again.
    return1(h);
    EXPECT_NE(readdirh(h), nullptr);
    EXPECT_EQ(closedirh(h), 0);
    EXPECT_EQ(readdirh(h), nullptr);
}

TEST_F(Listing, BadHandlesAndMissingFolders)
{
    EXPECT_EQ(opendirh((dir / "missing").c_str()), 0);
    // 9 and 110 lie just outside the handle range.
    for (int h : {0, 9, 110, -1}) {
        EXPECT_EQ(readdirh(h), nullptr) << h;
        EXPECT_EQ(closedirh(h), -1) << h;
    }
}

TEST_F(Listing, HundredOpenListingsAtMost)
{
    int handles[100];
    for (int &h : handles) {
        h = opendirh(dir.c_str());
        ASSERT_NE(h, 0);
    }
    EXPECT_EQ(opendirh(dir.c_str()), 0);
    EXPECT_EQ(closedirh(handles[42]), 0);
    // Only the slot just closed is free, so the same handle comes back and the closing loop below
    // still holds valid ones.
    EXPECT_EQ(opendirh(dir.c_str()), handles[42]);
    for (int h : handles) closedirh(h);
}

TEST(Processes, CommandOutputWholeOrByLine)
{
    char buf[64];
    EXPECT_EQ(popenread("echo one two", buf, sizeof buf, -1), 1);
    EXPECT_STREQ(buf, "one two\n");
    // The last argument picks a line counted from 0, so 1 gives "2"; -1 takes the whole output.
    EXPECT_EQ(popenread("seq 5", buf, sizeof buf, 1), 1);
    EXPECT_STREQ(buf, "2\n");
    // Output cut to fit still counts as success: three characters and the terminator fill the 4
    // bytes.
    EXPECT_EQ(popenread("seq 5", buf, 4, -1), 1);
    EXPECT_STREQ(buf, "1\n2");
    EXPECT_EQ(popenread("seq 2", buf, sizeof buf, 5), 0);
    // Words are never read by a shell: the semicolon is just text for echo.
    EXPECT_EQ(popenread("echo a;false", buf, sizeof buf, -1), 1);
    EXPECT_STREQ(buf, "a;false\n");
    EXPECT_EQ(popenread("no-such-program-here", buf, sizeof buf, -1), 0);
    EXPECT_STREQ(buf, "");
}

TEST(Processes, ForkAndWaitForAChild)
{
    int pid = myfork();
    // _exit ends the child at once, without running the remaining tests or flushing output buffers
    // copied from the parent.
    if (pid == 0) _exit(7);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(mywait(pid), 7);
    EXPECT_EQ(mywait(-1), -1);
}

}  // namespace
