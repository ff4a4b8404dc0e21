/*
 * Checks the text cleaners, display-copy helpers, number and direction words and integer sorts of
 * runtime/sanitize.h. The cleaning table goes through cleaned(), which copies the input to a local
 * array, lets one cleaner edit it in place and returns the result; the other tests call the
 * functions directly. Expected results are exact, so the rows also pin down buffer ends, band
 * edges and ties. The display helpers reuse their storage, so the order of calls matters in their
 * test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/sanitize.h"

namespace {

// Picks the cleaner and its fixed flags for a row. A failing row prints this value as its kind
// number, so the order here gives the numbers: NAME0 is 0, NOPCT is 8.
enum which { NAME0, NAME1, NAME2, FILE1, FILE2, FILE3SP, FILE3DOT, RELPATH, NOPCT };

// The input with its terminator must fit the 64 bytes, since strcpy has no bound, and n must not
// exceed 64 either.
std::string cleaned(which w, const char *in, int n = 64)
{
    char buf[64];
    strcpy(buf, in);
    switch (w) {
    case NAME0: safename(buf, n, 0); break;
    case NAME1: safename(buf, n, 1); break;
    case NAME2: safename(buf, n, 2); break;
    case FILE1: safefilename(buf, n); break;
    case FILE2: safefilename2(buf, n); break;
    case FILE3SP: safefilename3(buf, n, 1, 0); break;
    case FILE3DOT: safefilename3(buf, n, 0, 1); break;
    case RELPATH: saferelpath(buf, n); break;
    case NOPCT: nopercent(buf, n); break;
    }
    // The conversion to std::string copies the text before the local array goes away.
    return buf;
}

}  // namespace

TEST(Sanitize, HostileNames)
{
    // Rows with the same input show what a flag changes: "my save.v6" becomes "my_save.v6" with
    // flags 1, 0 and "my save_v6" with 0, 1. In a relative path each pair of dots is replaced but
    // a single dot stays, so "..." becomes "__.".
    struct row {
        which w;
        const char *in, *out;
    } rows[] = {
        {NAME0, "My Game (2).v1,x", "My_Game__2_.v1,x"},
        {NAME0, "caf\xe9", "caf_"},
        {NAME0, "a/b\\c\n", "a_b_c_"},
        {NAME1, "My Game [b]", "My Game _b_"},
        {NAME2, "My Game [b](c)", "My_Game_[b](c)"},
        {NAME0, "..", "__"},
        {FILE1, "../../etc/passwd", ".._.._etc_passwd"},
        {FILE1, "a b%s&*:;?|~\\", "a_b_s________"},
        {FILE1, "tab\there\x1b[0m", "tab_here_[0m"},
        {FILE1, "..", "__"},
        {FILE1, ".", "_"},
        {FILE1, "...", "..."},
        {FILE1, "save.v6", "save.v6"},
        {FILE2, "my save/2", "my save_2"},
        {FILE3SP, "my save.v6", "my_save.v6"},
        {FILE3DOT, "my save.v6", "my save_v6"},
        {FILE3DOT, "..", "__"},
        {RELPATH, "../maps/x.map", "__/maps/x.map"},
        {RELPATH, "/etc/passwd", "_etc/passwd"},
        {RELPATH, "\\windows", "_windows"},
        {RELPATH, "mods/a/../../b", "mods/a/__/__/b"},
        {RELPATH, "C:/x|y%n", "C_/x_y_n"},
        {RELPATH, "...", "__."},
        {RELPATH, "a\nb", "a_b"},
        {NOPCT, "100%s done", "100_s done"},
    };
    for (const row &r : rows) EXPECT_EQ(cleaned(r.w, r.in), r.out) << "input: '" << r.in << "' kind " << r.w;
}

TEST(Sanitize, StopsAtTheBufferEnd)
{
    // No terminator within n: one goes at n - 1 and nothing past it changes.
    char buf[8];
    // Fills all eight bytes without a terminator. With n = 5 the call puts one at index 4, over
    // the c, which leaves "a_b_".
    memcpy(buf, "a b c d ", 8);
    safefilename(buf, 5);
    EXPECT_STREQ(buf, "a_b_");
    // A space within n would have become an underscore, so an unchanged one shows that the call
    // stopped in time.
    EXPECT_EQ(buf[5], ' ');
    // saferelpath looks at positions 0 .. n - 2 only.
    char p[8] = "ab..";
    // The second dot sits at index 3, outside the scan, and gives way to the terminator; the first
    // one then has no partner and stays.
    saferelpath(p, 4);
    EXPECT_STREQ(p, "ab.");
    safename(nullptr, 5, 0);  // ignored
    char z[2] = "x";
    safename(z, 0, 0);
    EXPECT_STREQ(z, "x");
}

TEST(Sanitize, Underscores)
{
    char s[32] = "a b\tc";
    spacestounderscores(s);
    EXPECT_STREQ(s, "a_b_c");
    char p[32] = "my dir/my file";
    // Only the part after the last slash changes; without a slash that is the whole string.
    lastcompunderscores(p);
    EXPECT_STREQ(p, "my dir/my_file");
    char q[32] = "no slash here";
    lastcompunderscores(q);
    EXPECT_STREQ(q, "no_slash_here");
}

TEST(Sanitize, DisplayCopiesShareTheirBuffers)
{
    EXPECT_STREQ(capitalized("gorm the bold"), "Gorm the bold");
    EXPECT_STREQ(capitalized("1st"), "1st");
    EXPECT_STREQ(capitalized(nullptr), "");
    EXPECT_STREQ(lowercased("HeLLo World"), "hello world");
    EXPECT_STREQ(underscorestospaces("a_b__c"), "a b  c");
    EXPECT_STREQ(maskedtext("secret"), "******");
    EXPECT_EQ(maskedtext(nullptr), nullptr);
    // One buffer for capitalized and lowercased: the later call wins.
    const char *a = capitalized("first");
    const char *b = lowercased("SECOND");
    // This compares addresses, not text.
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a, "second");
    // Long sources keep 249 characters.
    std::string big(400, 'x');
    EXPECT_EQ(strlen(capitalized(big.c_str())), 249u);
    EXPECT_EQ(strlen(maskedtext(big.c_str())), 249u);
}

TEST(Sanitize, OrdinalWords)
{
    EXPECT_STREQ(ordinalword(0), "zeroth");
    EXPECT_STREQ(ordinalword(3), "third");
    EXPECT_STREQ(ordinalword(12), "twelfth");
    EXPECT_STREQ(ordinalword(13), "high numbered");
    EXPECT_STREQ(ordinalword(-1), "high numbered");
}

TEST(Sanitize, CompassBands)
{
    // The rows sit on both sides of each band edge. The edge itself belongs to the band nearer to
    // 0: 22.5 is still east and 22.6 is north east, with the same rule for negative angles.
    struct row {
        float deg;
        const char *word;
    } rows[] = {
        {0, "east"},        {22.5f, "east"},        {-22.5f, "east"},
        {22.6f, "north east"}, {67.5f, "north east"}, {67.6f, "north"},
        {90, "north"},      {112.5f, "north"},      {112.6f, "north west"},
        {147.5f, "north west"}, {147.6f, "west"},   {150, "west"},
        {180, "west"},      {-180, "west"},         {-147.6f, "west"},
        {-147.5f, "south west"}, {-112.6f, "south west"}, {-112.5f, "south"},
        {-70, "south"},     {-67.6f, "south"},      {-67.5f, "south east"},
        {-22.6f, "south east"},
    };
    for (const row &r : rows) EXPECT_STREQ(compassname(r.deg), r.word) << r.deg;
}

TEST(Sanitize, SortsAreStable)
{
    int keys[] = {3, 5, 5, 1};
    int vals[] = {'a', 'b', 'c', 'd'};
    // The two fives carry b and c and must keep that order. Swapping them would leave the keys
    // correct and show only in vals.
    sortints_desc(keys, vals, 4);
    EXPECT_EQ(std::vector<int>(keys, keys + 4), (std::vector<int>{5, 5, 3, 1}));
    EXPECT_EQ(std::vector<int>(vals, vals + 4), (std::vector<int>{'b', 'c', 'a', 'd'}));

    int k2[] = {4, 2, 4, 2, 1};
    int v2[] = {0, 1, 2, 3, 4};
    int w2[] = {10, 11, 12, 13, 14};
    // v2 starts as the original indexes, so it shows where each key came from: the twos from 1 and
    // 3, the fours from 0 and 2. w2 is the same plus 10 and proves that both companions move with
    // their key.
    sortints_asc2(k2, v2, w2, 5);
    EXPECT_EQ(std::vector<int>(k2, k2 + 5), (std::vector<int>{1, 2, 2, 4, 4}));
    EXPECT_EQ(std::vector<int>(v2, v2 + 5), (std::vector<int>{4, 1, 3, 0, 2}));
    EXPECT_EQ(std::vector<int>(w2, w2 + 5), (std::vector<int>{14, 11, 13, 10, 12}));

    int k3[] = {2, -1, 2};
    sortints_asc(k3, nullptr, 3);
    EXPECT_EQ(std::vector<int>(k3, k3 + 3), (std::vector<int>{-1, 2, 2}));
    int one[] = {7};
    sortints_desc(one, nullptr, 1);
    sortints_desc(one, nullptr, -3);
    EXPECT_EQ(one[0], 7);
}
