/*
 * Checks the C string helpers of runtime/strutil.h, which compare, trim, extract, search and edit
 * text in buffers the caller owns. Tables pair inputs and sizes with exact results, and small
 * sizes force cuts at the bound. Several tests call helpers one after another on the same buffer,
 * so each step there depends on the one before. Where bytes behind the bound matter, fenced fills
 * the array with a sentinel and untouchedfrom() looks for changes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/strutil.h"

namespace {

// A buffer with a sentinel after the n bytes the call may touch, so a write
// past the bound shows up.
struct fenced {
    char b[64];
    explicit fenced(const char *init = "")
    {
        // The fill comes first, so the bytes behind the terminator of the copied text keep the
        // sentinel.
        memset(b, '#', sizeof b);
        strcpy(b, init);
    }
    // Nothing written from byte `from` on.
    bool untouchedfrom(int from) const
    {
        // The caller passes the first index that neither the initial text nor the tested call may
        // write.
        for (int i = from; i < (int)sizeof b; i++)
            if (b[i] != '#') return false;
        return true;
    }
};

}  // namespace

TEST(StrUtil, ComparisonsBySignedBytes)
{
    // Bytes compare as signed values: 0x80 is -128 and lies below the terminator's 0, so "a\x80"
    // orders before "a" although it is longer.
    struct row {
        const char *a, *b;
        int cmp, casecmp;
    } rows[] = {
        {"abc", "abc", 0, 0},
        {"abcd", "abc", 1, 1},    // the longer compares greater
        {"abc", "abcd", -1, -1},
        {"ABC", "abc", -1, 0},
        {"abc", "abd", -1, -1},
        {"a\x80", "a", -1, -1},   // high bytes order before the terminator
        {"\xff", "A", -1, -1},
        {"", "", 0, 0},
    };
    for (const row &r : rows) {
        EXPECT_EQ(strcmp2(r.a, r.b), r.cmp) << r.a << " / " << r.b;
        EXPECT_EQ(strcasecmp2(r.a, r.b), r.casecmp) << r.a << " / " << r.b;
    }
}

TEST(StrUtil, CharacterClasses)
{
    EXPECT_EQ(endswithnocase("map.TGA", ".tga"), 1);
    EXPECT_EQ(endswithnocase("map", ""), 1);
    EXPECT_EQ(endswithnocase("", ".tga"), 0);
    // The suffix is longer than the text; a comparison starting at the difference of the lengths
    // would begin at index -1.
    EXPECT_EQ(endswithnocase("a", "ba"), 0);
    // The sums rely on a hit being 1 and a miss 0.
    EXPECT_EQ(isletter('z') + isletter('Q') + isletter('5') + isletter(0xE9), 2);
    EXPECT_EQ(isdigitchar('0') + isdigitchar('9') + isdigitchar('a'), 2);
    EXPECT_EQ(isspacechar(' ') + isspacechar('\v') + isspacechar('\r') + isspacechar('x'), 3);
    EXPECT_EQ(hasletter("12-3"), 0);
    EXPECT_EQ(hasletter("12b"), 1);
    EXPECT_EQ(lowerchar('A'), 'a');
    EXPECT_EQ(upperchar('z'), 'Z');
    // '{' directly follows 'z' in ASCII, so this checks the upper end of the range.
    EXPECT_EQ(upperchar('{'), '{');
    EXPECT_EQ(countchar("a,b,,c", ','), 3);
}

TEST(StrUtil, Trimming)
{
    // chomp takes line ends only and leaves the space that rtrim would remove. dropfirstword also
    // takes the blanks after the word and those at the end of the text.
    struct row {
        void (*fn)(char *);
        const char *in, *out;
    } rows[] = {
        {rtrim, "a b \t\r\n", "a b"},
        {rtrim, "a\v", "a\v"},  // only space, tab, LF and CR count
        {chomp, "line \r\n\n", "line "},
        {trim, " \t a b \n", "a b"},
        {trim, " \t\r\n ", ""},
        {dropfirstword, "give  the sword ", "the sword"},
        {dropfirstword, "word", ""},
        {dropfirstchar, "xab", "ab"},
        {dropfirstchar, "", ""},
    };
    for (const row &r : rows) {
        char buf[64];
        strcpy(buf, r.in);
        r.fn(buf);
        EXPECT_STREQ(buf, r.out) << "input: '" << r.in << "'";
    }
    char s[8] = "abc";
    // The answer is the length before the drop, so 0 means there was nothing to drop.
    EXPECT_EQ(droplastchar(s), 3);
    EXPECT_STREQ(s, "ab");
    char e[4] = "";
    EXPECT_EQ(droplastchar(e), 0);
}

TEST(StrUtil, BoundedExtraction)
{
    char out[6];
    // copyorterm: a bounded copy, or a forced terminator on the same buffer.
    copyorterm(out, "abcdefgh", 6);
    EXPECT_STREQ(out, "abcde");
    // Source and destination are the same and no byte is zero, so the last one is made the
    // terminator.
    char self[4] = {'x', 'y', 'z', 'w'};
    copyorterm(self, self, 4);
    EXPECT_EQ(self[3], 0);
    // This text already ends at index 1, within the size, so the last byte is left alone.
    char self2[4] = {'x', 0, 'z', 'w'};
    copyorterm(self2, self2, 4);
    EXPECT_EQ(self2[3], 'w');

    EXPECT_EQ(copyquoted(out, "say \"hello world\" now", 6), 1);
    EXPECT_STREQ(out, "hello");
    // Without a closing quote the output is emptied, so "hello" from the call before does not
    // linger.
    EXPECT_EQ(copyquoted(out, "say \"hello", 6), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(copyquoted(out, nullptr, 6), 0);

    char text[32] = "army (12) left";
    // The last argument says whether the field and its marks are cut out of the text. With 1 the
    // spaces on both sides remain, hence two in "army  left".
    EXPECT_EQ(copyfield(out, text, 6, '(', ')', 0), 1);
    EXPECT_STREQ(out, "12");
    EXPECT_STREQ(text, "army (12) left");
    EXPECT_EQ(copyfield(out, text, 6, '(', ')', 1), 1);
    EXPECT_STREQ(text, "army  left");
    char open[32] = "army (12 left";
    EXPECT_EQ(copyfield(out, open, 6, '(', ')', 1), 0);
    EXPECT_STREQ(open, "army (12 left");
    char same[32] = "a|bc|d";
    // With one mark for both ends, the search for the closing one has to start behind the opening
    // one, or the first bar would close itself.
    EXPECT_EQ(copyfield(out, same, 6, '|', '|', 0), 1);
    EXPECT_STREQ(out, "bc");
}

TEST(StrUtil, CopyBetweenCountsWholeOccurrences)
{
    char out[16];
    // k counts from 0. In "aaaXb" the opening "aa" matches at index 0, so the third a is content.
    // In "xyzyw" the opening marker uses up the second y and only "w" is left, so nothing is
    // found; "xyzyyw" leaves "yw", which is found with empty content.
    struct row {
        const char *text, *open, *close;
        int k, found;
        const char *out;
    } rows[] = {
        {"<a>1</a><a>22</a>", "<a>", "</a>", 0, 1, "1"},
        {"<a>1</a><a>22</a>", "<a>", "</a>", 1, 1, "22"},
        {"<a>1</a><a>22</a>", "<a>", "</a>", 2, 0, ""},
        {"<a>1", "<a>", "</a>", 0, 0, ""},
        {"<a>1</a>", "", "</a>", 0, 0, ""},
        {"aaaXb", "aa", "b", 0, 1, "aX"},
        // Markers sharing characters: the closing one is looked for after
        // the whole opening marker.
        {"xyzyw", "yzy", "yw", 0, 0, ""},
        {"xyzyyw", "yzy", "yw", 0, 1, ""},
    };
    for (const row &r : rows) {
        EXPECT_EQ(copybetween(out, r.text, sizeof out, r.open, r.close, r.k), r.found) << r.text << " k=" << r.k;
        EXPECT_STREQ(out, r.out) << r.text << " k=" << r.k;
    }
    EXPECT_EQ(copybetween(out, nullptr, sizeof out, "a", "b", 0), 0);
}

TEST(StrUtil, FieldsAndSplits)
{
    char out[8];
    // Fields count from 0. An empty field answers 1 and a missing one 0; both give an empty
    // output, so only the answer tells them apart.
    EXPECT_EQ(getfield("a,bb,ccc", ',', 2, out, sizeof out), 1);
    EXPECT_STREQ(out, "ccc");
    EXPECT_EQ(getfield("a,bb", ',', 0, out, sizeof out), 1);
    EXPECT_STREQ(out, "a");
    EXPECT_EQ(getfield("a,bb", ',', 2, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(getfield("a,,c", ',', 1, out, sizeof out), 1);
    EXPECT_STREQ(out, "");

    char a[8], b[8];
    EXPECT_EQ(splitstr("key = value", " = ", a, sizeof a, b, sizeof b), 1);
    EXPECT_STREQ(a, "key");
    EXPECT_STREQ(b, "value");
    // Without a separator the whole text goes to the first output, here cut to seven characters by
    // its 8 bytes, and the second is emptied.
    EXPECT_EQ(splitstr("novalues", "=", a, sizeof a, b, sizeof b), 0);
    EXPECT_STREQ(a, "novalue");
    EXPECT_STREQ(b, "");
    EXPECT_EQ(splitstr("whole", "", a, sizeof a, b, sizeof b), 1);
    EXPECT_STREQ(a, "");
    EXPECT_STREQ(b, "whole");
    // The text may be one of the outputs.
    char t[16] = "left:right";
    // The left part has to be taken out first, because writing "right" to the start of t
    // overwrites it.
    EXPECT_EQ(splitstr(t, ":", a, sizeof a, t, sizeof t), 1);
    EXPECT_STREQ(a, "left");
    EXPECT_STREQ(t, "right");
}

TEST(StrUtil, FindPattern)
{
    // In a pattern # matches a digit and ? one character, but not the terminator. The result is an
    // index into the whole text, or -1. From start 3, "##" fails at 3 because 2 is followed by c,
    // and matches at 6. A negative start counts as 0, and an empty pattern matches at the start.
    struct row {
        const char *text;
        int end, start, limit;
        const char *pat;
        int found;
    } rows[] = {
        {"ab12cd34", 8, 0, 100, "##", 2},
        {"ab12cd34", 8, 3, 100, "##", 6},
        {"ab12cd34", 8, -5, 100, "c?3", 4},
        {"ab12cd34", 8, 0, 5, "##", 2},
        {"ab12cd34", 8, 3, 5, "##", -1},   // limit stops the scan
        {"ab12cd34", 6, 3, 100, "##", -1},  // end stops it too
        {"ab12", 4, 0, 100, "12?", -1},     // longer than the rest
        {"ab12", 0, 0, 100, "a", -1},
        {"ab12", 4, 2, 100, "", 2},
        {"ab", 100, 0, 100, "b?", -1},      // never past the terminator
    };
    for (const row &r : rows)
        EXPECT_EQ(findpattern(r.text, r.end, r.start, r.limit, r.pat), r.found) << r.text << " " << r.pat;
}

TEST(StrUtil, DeleteAndInsert)
{
    char s[16] = "abcdef";
    // The arguments are size, then position. A size of -1 sets no bound, as the later call at
    // position 0 shows.
    delchar(s, -1, 6);  // the terminator
    EXPECT_STREQ(s, "abcdef");
    delchar(s, 4, 4);   // at the size
    EXPECT_STREQ(s, "abcdef");
    delchar(s, -1, 0);
    EXPECT_STREQ(s, "bcdef");
    // Position, then count: two characters from index 1 of "bcdef" leave "bef". A count beyond the
    // end removes just what is there.
    delchars(s, sizeof s, 1, 2);
    EXPECT_STREQ(s, "bef");
    delchars(s, sizeof s, 1, 50);
    EXPECT_STREQ(s, "b");

    // A position past the end appends and a negative one does nothing. When the result is too long
    // its tail is lost: "aXYbcd" in 6 bytes becomes "aXYbc".
    struct row {
        const char *in, *text;
        int size, pos;
        const char *out;
    } rows[] = {
        {"abcd", "XY", 16, 2, "abXYcd"},
        {"abcd", "XY", 16, 0, "XYabcd"},
        {"abcd", "XY", 16, 9, "abcdXY"},
        {"abcd", "XY", 16, -1, "abcd"},
        {"abcd", "", 16, 1, "abcd"},
        {"abcd", "XY", 6, 1, "aXYbc"},   // cut to size - 1
        {"abcd", "XYZW", 4, 1, "aXY"},
        {"abcd", "XY", 5, 4, "abcd"},
        {"abc", "XY", 5, 3, "abcX"},
    };
    for (const row &r : rows) {
        fenced f(r.in);
        insertstr(f.b, r.size, r.text, r.pos);
        EXPECT_STREQ(f.b, r.out) << r.in << " + " << r.text << " @" << r.pos;
        // The initial text can reach past the size, as "abcd" does with size 4, so the check
        // starts behind whichever ends later.
        int in = (int)strlen(r.in) + 1;
        EXPECT_TRUE(f.untouchedfrom(r.size > in ? r.size : in)) << r.in << " + " << r.text;
    }
    // Inserting a piece of the same buffer.
    char self[16] = "abcd";
    // Making room moves "ab" to self + 2, so the piece has to be saved before the shift; read
    // afterwards it would give "ababcd".
    insertstr(self, sizeof self, self + 2, 0);
    EXPECT_STREQ(self, "cdabcd");
}

TEST(StrUtil, ReplaceNeverSearchesWhatItInserted)
{
    // The search goes on behind each replacement, so the a in an inserted "ab" is not replaced
    // again. Removing "ab" from "aabb" joins a new "ab", which stays for the same reason. In 7
    // bytes "axyzaxyz" is cut to six characters.
    struct row {
        const char *in, *old, *nw;
        int size;
        const char *out;
    } rows[] = {
        {"aaa", "a", "ab", 32, "ababab"},
        {"aabb", "ab", "", 32, "ab"},
        {"map.tga.tga", ".tga", ".png", 32, "map.png.png"},
        {"abc", "", "x", 32, "abc"},
        {"abc", "b", "x", 1, "abc"},
        {"abab", "b", "xyz", 7, "axyzax"},
    };
    for (const row &r : rows) {
        char buf[32];
        strcpy(buf, r.in);
        replacestr(buf, r.size, r.old, r.nw);
        EXPECT_STREQ(buf, r.out) << r.in;
    }
}

TEST(StrUtil, SmallEdits)
{
    char s[32] = "a-b-c";
    EXPECT_EQ(removechar(s, '-'), 2);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(replacechar(s, 'b', 'x'), 1);
    EXPECT_STREQ(s, "axc");
    // Zero as the character to find stands for every character; the terminator stays.
    EXPECT_EQ(replacechar(s, 0, '*'), 3);
    EXPECT_STREQ(s, "***");

    char c[16] = "path/to/file";
    // Removes the text up to and including the first mark.
    EXPECT_EQ(cutthrough(c, sizeof c, '/'), 1);
    EXPECT_STREQ(c, "to/file");
    EXPECT_EQ(cutthrough(c, sizeof c, '#'), 0);
    EXPECT_EQ(cutthrough(c, 0, '/'), 0);
    char u[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(cutthrough(u, 4, 'd'), 0);  // the forced terminator hides it
    EXPECT_STREQ(u, "abc");

    char d[16] = "turn 17";
    EXPECT_EQ(fromdigit(d, sizeof d), 1);
    EXPECT_STREQ(d, "17");
    char nd[16] = "none";
    EXPECT_EQ(fromdigit(nd, sizeof nd), 0);
    EXPECT_STREQ(nd, "none");

    char k[16] = "name=value";
    EXPECT_EQ(cutat(k, sizeof k, '='), 1);
    EXPECT_STREQ(k, "name");
    // The text does contain an a; the size of 0 alone makes the answer 0.
    EXPECT_EQ(cutat(k, 0, 'a'), 0);

    char l[32] = "a, b, c, ";
    // Removes one separator from the end. The second call finds separators only inside the text
    // and changes nothing.
    strcatpos(l, ", ");
    EXPECT_STREQ(l, "a, b, c");
    strcatpos(l, ", ");
    EXPECT_STREQ(l, "a, b, c");
    // This text is shorter than the separator, so there is no room for a match at its end.
    char shortl[4] = ",";
    strcatpos(shortl, ", ");
    EXPECT_STREQ(shortl, ",");
}

TEST(StrUtil, FormattedBuilding)
{
    fenced f("world");
    // spf puts the new text in front, and the size covers the whole buffer: "hello world" is cut
    // to eight characters plus the terminator at index 8.
    spf(f.b, "hello ", 9);
    EXPECT_STREQ(f.b, "hello wo");
    EXPECT_TRUE(f.untouchedfrom(9));

    fenced g("gold ");
    // spfn appends instead: "gold 150 and gems" is cut to nine characters, the last of them a
    // space.
    spfn(g.b, 10, "%d and %s", 150, "gems");
    EXPECT_STREQ(g.b, "gold 150 ");
    EXPECT_TRUE(g.untouchedfrom(10));

    // A full buffer stays as it was, terminated.
    fenced full("abcdefghi");
    spfn(full.b, 10, "%s", "more");
    EXPECT_STREQ(full.b, "abcdefghi");
    fenced nul;
    // Overwrites the terminator, so the size is full of text without an end. Appending nothing
    // still has to set the last byte to 0.
    memset(nul.b, 'x', 10);
    spfn(nul.b, 10, "%s", "");
    EXPECT_EQ(nul.b[9], 0);

    // An argument may be the buffer itself.
    char self[32] = "ab";
    // Writing directly behind the old text would overwrite the terminator at which %s stops, so
    // the argument has to be read in full before the buffer changes.
    spfn(self, sizeof self, "%s", self);
    EXPECT_STREQ(self, "abab");
}
