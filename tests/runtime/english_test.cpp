#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/english.h"

namespace {

struct fixcase {
    const char *in;
    int capitalise;
    const char *out;
};

std::string fixed(const char *in, int capitalise, int size = 500)
{
    char buf[500];
    strcpy(buf, in);
    fixtext(buf, size, capitalise);
    return buf;
}

}  // namespace

TEST(EnglishFixup, RulesInTheirOrder)
{
    const fixcase cases[] = {
        // The worked example: trim, capitalise, singular, gem pair, comma.
        {"you find 1 swords and 1 fire gems, ", 1, "You find 1 sword and 1 fire gem"},
        {"", 0, ""},
        {"   ", 1, ""},
        // Capitalisation comes after trimming and touches only a-z at 0.
        {"  hello", 1, "Hello"},
        {"hello", 0, "hello"},
        {"1 swords", 1, "1 sword"},
        {"Éa", 1, "Éa"},
        // A count that only ends in 1 is not singular.
        {"21 swords", 0, "21 swords"},
        {"11 gems", 0, "11 gems"},
        {"x1 swords", 0, "x1 swords"},
        {"(1 swords)", 0, "(1 swords)"},
        {"(1 swords now", 0, "(1 sword now"},
        // The word list and the letter rule keep some final s.
        {"1 Cyclops", 0, "1 Cyclops"},
        {"1 Orders", 0, "1 Orders"},
        {"1 Maladies", 0, "1 Maladies"},
        {"1 glass", 0, "1 glass"},
        {"1 bus", 0, "1 bus"},
        {"1 lens", 0, "1 len"},
        {"1 Swords", 0, "1 Sword"},
        {"1 SWORDS", 0, "1 SWORDS"},
        {"1 sWORDS", 0, "1 sWORDS"},
        {"1 swords, 2 axes", 0, "1 swords, 2 axes"},
        {"1 s", 0, "1 s"},
        {"1 swords 1 shields", 0, "1 sword 1 shield"},
        {"1 ", 0, "1"},
        // Articles: case ignored in the test, the first article keeps its case.
        {"see a The sword", 0, "see a sword"},
        {"see A the sword", 0, "see A sword"},
        {"see the The sword", 0, "see the sword"},
        {"see the the the sword", 0, "see the the sword"},
        {"The He waits", 0, "The He waits"},
        {"ask the He of the hills", 0, "ask He of the hills"},
        {"ask the She ", 0, "ask the She"},
        {"ask the She now", 0, "ask She now"},
        {"ask the he now", 0, "ask the he now"},
        {"wear a boots now", 0, "wear boots now"},
        {"wear A Boots now", 0, "wear Boots now"},
        // Plus before minus.
        {"+-3", 0, "-3"},
        {"+", 0, "+"},
        {"++-3", 0, "+-3"},
        {"attack +-2, defence +1", 0, "attack -2, defence +1"},
        // Phrase pairs, whole phrases only.
        {"1 fire gemstones", 0, "1 fire gemstones"},
        {"11 fire gems", 0, "11 fire gems"},
        {"1 astral gems and 1 blood slaves", 0, "1 astral gem and 1 blood slave"},
        {"1 Celestial Lions have come", 0, "1 Celestial Lion has come"},
        {"1 commanders have fled", 0, "1 commander has fled"},
        {"1 lives left", 0, "1 life left"},
        {"1 lived", 0, "1 lived"},
        {"1 Gurus and 1 Shedus", 0, "1 Guru and 1 Shedu"},
        {"1 exotic troops", 0, "1 exotic troop"},
        // Leading and trailing commas.
        {", and more", 0, "and more"},
        {",x", 0, "x"},
        {"list, ", 0, "list"},
        {"list ,", 0, "list "},
        {"list,,", 0, "list,"},
    };
    for (const fixcase &c : cases) EXPECT_EQ(fixed(c.in, c.capitalise), c.out) << "input: '" << c.in << "'";
}

TEST(EnglishFixup, SizeOneSkipsThePhrasePass)
{
    char one[1] = {0};
    fixtext(one, 1, 1);
    EXPECT_STREQ(one, "");
    // With size 1 no phrase is rewritten even when the caller lies about the
    // text's length; the text is cut at the buffer's end instead of overrun.
    char buf[32] = "1 fire gems";
    fixtext(buf, 1, 0);
    EXPECT_STREQ(buf, "");
}

TEST(EnglishFixup, UnterminatedBufferIsCutNotOverrun)
{
    char buf[12];
    memcpy(buf, "abcdefghijkl", 12);
    fixtext(buf, 12, 1);
    EXPECT_STREQ(buf, "Abcdefghijk");
}

TEST(EnglishFixup, Fixtext2UsesTheTextsOwnLength)
{
    char buf[64] = " 1 nature gems, ";
    fixtext2(buf, 0);
    EXPECT_STREQ(buf, "1 nature gem");
    char plus[8] = "+-1";
    fixtext2(plus, 1);
    EXPECT_STREQ(plus, "-1");
}
