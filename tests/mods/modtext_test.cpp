// Reading a mod's text: cleaning, command matching and argument readers.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/cmdread.h"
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

// The cleaning rules applied one at a time, each over the whole text: what
// the one-pass cleaning must give.
std::string cleanstepbystep(std::string t, int *removed)
{
    std::string bytes = t;
    for (size_t i = 0; i + 1 < t.size(); i++)
        if (t[i] == '\r' && t[i + 1] == '\n') t[i] = '$';
    size_t n = t.size();
    if (n > 0 && t[n - 1] == '\n') n--;
    t.resize(n);
    for (char &c : t)
        if (c == '\t') c = ' ';
    for (size_t i = 0; i + 1 < n; i++) {
        if (t[i] != '-' || t[i + 1] != '-') continue;
        size_t j = i;
        while (j < n && t[j] != '\n') t[j++] = '$';
        i = j;
    }
    std::string out;
    for (char c : t)
        if (c != '$') out.push_back(c);
    *removed = static_cast<int>(n - out.size());
    return out;
}

TEST(ModText, CleaningMatchesTheRulesOneByOne)
{
    // Texts made of the characters the rules look at, at a fixed seed, with
    // the cases where one rule meets another written out.
    using namespace std::string_literals;
    std::vector<std::string> texts = {
        "a-\r\n-b",   "--\r\n",   "-\r\n-",  "$-$-",   "-$-",   "\t--\t\n\t", "x\r",      "x\r\n",
        "x\r\r\n",   "--",       "-",      "\r\n",   "\n",    "\n\n",        "a--b\r\nc", "-\t-",
        "--$\n$--\n", "\r\n\r\n", "a-",     "\0--\n"s, "a\0b\r\n"s,
    };
    std::mt19937 rng(15);
    const char alphabet[] = "-$\r\n\t#a ";
    for (int k = 0; k < 3000; k++) {
        std::string t(rng() % 40, ' ');
        for (char &c : t) c = alphabet[rng() % (sizeof alphabet - 1)];
        texts.push_back(t);
    }
    for (const std::string &t : texts) {
        std::string buf = t;
        buf.push_back('x');  // the room for the terminator holds something
        int removed = -1;
        const int got = preparemodtext(buf.data(), static_cast<int>(t.size()));
        const std::string want = cleanstepbystep(t, &removed);
        // Compared as bytes up to the cleaned length: a stray zero byte stays.
        ASSERT_EQ(got, removed) << testing::PrintToString(t);
        ASSERT_EQ(std::string(buf.data(), want.size()), want) << testing::PrintToString(t);
        ASSERT_EQ(buf[want.size()], '\0') << testing::PrintToString(t);
    }
}

// The walk through a loaded text's list of '#'s finds what a search of the
// text finds, from every position: in order, with jumps over several, and
// back again.
TEST(ModText, HashWalkFindsWhatASearchFinds)
{
    const std::string texts[] = {"#a ##b \"#q\" c#", "no marks at all", "#", "##", "x -- #gone\n#kept", ""};
    for (const std::string &t : texts) {
        modsource src;
        modloadtext(t.c_str(), static_cast<int>(t.size()), "walk", src);
        auto search = [&](int i) {
            const char *p = i < src.len ? std::strchr(src.text + i, '#') : nullptr;
            return p ? static_cast<int>(p - src.text) : src.len;
        };
        modhashwalk step(src);
        for (int i = 0; i <= src.len + 1; i++) ASSERT_EQ(step.next(i), search(i)) << t << " at " << i;
        modhashwalk jump(src);
        for (int i = 0; i <= src.len; i += 3) ASSERT_EQ(jump.next(i), search(i)) << t << " at " << i;
        for (int i = src.len; i >= 0; i--) ASSERT_EQ(jump.next(i), search(i)) << t << " back at " << i;
        modrelease(src);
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

// The word test as first written, with the library's string functions.
int plainmodcmd(const char *text, const char *word)
{
    if (!word[0] || text[0] != word[0]) return 0;
    int n = static_cast<int>(std::strlen(word));
    while (n > 0 && word[n - 1] == ' ') n--;
    if (n == 0 || std::strncmp(text, word, static_cast<size_t>(n)) != 0) return 0;
    return std::isalnum(static_cast<unsigned char>(text[n])) ? 0 : n;
}

TEST(ModText, CommandMatchingAgreesWithThePlainTest)
{
    // Short words and texts of a few letters, blanks and signs, at a fixed
    // seed: blanks inside and behind words, texts that end early.
    std::mt19937 rng(151);
    const char letters[] = "ab 1_";
    auto make = [&](int maxlen) {
        std::string s(rng() % (maxlen + 1), ' ');
        for (char &c : s) c = letters[rng() % (sizeof letters - 1)];
        return s;
    };
    for (int k = 0; k < 20000; k++) {
        const std::string word = make(4), text = make(6);
        const int want = plainmodcmd(text.c_str(), word.c_str());
        ASSERT_EQ(modcmd(text.c_str(), word.c_str()), want ? 1 : 0) << '"' << text << "\" / \"" << word << '"';
        ASSERT_EQ(modcmdlen, want) << '"' << text << "\" / \"" << word << '"';
    }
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
    EXPECT_EQ(getdescription("\n\"two\nlines \n\"", buf, 100), 9);
    EXPECT_STREQ(buf, "two\nlines");
    EXPECT_EQ(getdescription(" \"never closed", buf, 100), 0);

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


// The tokenisers' edge cases, one row each: which reader, the text behind
// the command word, the buffer size, what it answers and keeps.
TEST(ModText, TokeniserEdgeCases)
{
    enum { rest, quoted, qname, descr };
    const std::string long3000(3000, 'x');
    const std::string long600 = " \"" + std::string(600, 'n') + "\"";
    const std::string bigdescr = " \"" + std::string(8000, 'd') + "\"";
    struct row {
        const char *name;
        int reader;
        std::string text;
        int size;
        int want;
        std::string keeps;
    };
    const row rows[] = {
        {"blanks around a file name", rest, "   map.tga   \n", restoflinecap, 7, "map.tga"},
        {"word at the very end", rest, "", restoflinecap, 0, ""},
        {"word before a line end", rest, "\n#next", restoflinecap, 0, ""},
        {"3000 characters keep 2499", rest, long3000, restoflinecap, 2499, std::string(2499, 'x')},
        {"a lone CR ends the line", rest, " left\rright\n", restoflinecap, 4, "left"},
        {"two quoted texts give the first", quoted, " \"one\" \"two\"\n", 100, 3, "one"},
        {"an empty pair", quoted, " \"\" x\n", 100, 0, ""},
        {"no closing quote runs to the end", quoted, " \"open\nmore", 100, 9, "open\nmore"},
        {"no closing quote, bounded", quoted, " \"open\nmore", 5, 4, "open"},
        {"no quote on the line", quoted, " none\n\"later\"", 100, 0, ""},
        {"a lone CR before the quote", quoted, " \r\"after\"", 100, 5, "after"},
        {"a name keeps 495", qname, long600, quotednamecap, 495, std::string(495, 'n')},
        {"description keeps the inner line end", descr, " \"first\nsecond  \n\"", 7500, 12, "first\nsecond"},
        {"description cut at the size", descr, bigdescr, 7500, 7499, std::string(7499, 'd')},
        {"description never closed", descr, " \"open", 7500, 0, ""},
    };
    for (const row &r : rows) {
        std::vector<char> buf(static_cast<size_t>(r.size) + 1, '?');
        int got = -1;
        switch (r.reader) {
        case rest: got = getrestofline(r.text.c_str(), buf.data()); break;
        case quoted: got = getquoted(r.text.c_str(), buf.data(), r.size); break;
        case qname: got = getquotedname(r.text.c_str(), buf.data()); break;
        case descr: got = getdescription(r.text.c_str(), buf.data(), r.size); break;
        }
        EXPECT_EQ(got, r.want) << r.name;
        EXPECT_EQ(std::string(buf.data()), r.keeps) << r.name;
    }
}

// The reader that remembers what it found along a text answers every
// command of the text as a fresh search would, in any layout of quotes.
TEST(ModText, DescriptionMemoAnswersAsAFreshSearch)
{
    const std::string far(3000, 'x');
    const std::string texts[] = {
        "#d\n#d\n#d\n\"",                                  // one quote, never closed
        "#d\n#d \"a\"\n#d\n#d \"b\n#d\nc\" #d\n",          // texts over lines, '#' inside
        "#d\n#d\n\"" + far + "\"\n#d\n",                     // a text longer than the buffer
        "#d \"\n#d \"\n#d \"\n#d\n",                          // each line opens, the next closes
        "#d\n#d\n",                                          // no quote at all
        "#d \"\" #d \" \t\n\" #d\"\"",                           // empty and blank texts
    };
    for (const std::string &t : texts) {
        descrmemo memo;
        // Forwards over every '#', then again from the start with the same
        // memo, as the next parser walks the same text.
        for (int round = 0; round < 2; round++) {
            for (size_t i = t.find('#'); i != std::string::npos; i = t.find('#', i + 1)) {
                char fresh[100], memoed[100];
                const int a = getdescription(t.c_str() + i + 2, fresh, sizeof fresh);
                const int b = getdescription(t.c_str() + i + 2, memoed, sizeof memoed, &memo);
                EXPECT_EQ(a, b) << t << " at " << i;
                EXPECT_STREQ(fresh, memoed) << t << " at " << i;
                EXPECT_EQ(descropen(t.c_str() + i), std::strchr(t.c_str() + i, '"')) << t << " at " << i;
            }
        }
    }
}

TEST(ModText, CutlineQuotesOneLine)
{
    EXPECT_STREQ(cutline("newmonster 5\r\n#end"), "newmonster 5");
    std::string longline(2000, 'a');
    EXPECT_EQ(std::strlen(cutline(longline.c_str())), 999u);
}

}  // namespace
