// The box style's values and setters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/boxes/boxstyle.h"

namespace {

// Checks the setters that write the one global boxstyle, whose fields the tests read directly. The
// fixture resets it before and after each test, because the expected values of untouched
// components are the reset defaults.
struct BoxStyle : testing::Test {
    void SetUp() override { resetboxstyle(); }
    void TearDown() override { resetboxstyle(); }
};

TEST_F(BoxStyle, ANegativeComponentKeepsItsValue)
{
    setboxbg(-1, -1, -1, 0.5f);
    EXPECT_FLOAT_EQ(boxstyle.bg[0], 1);
    EXPECT_FLOAT_EQ(boxstyle.bg[3], 0.5f);
    // Zero is a real value and only a negative component is skipped. The setter writes both the
    // current and the default text colour, hence the loop over both.
    setboxtextcolor(0, -1, -1, -1);
    for (const float *c : {boxstyle.text, boxstyle.textdefault}) {
        EXPECT_FLOAT_EQ(c[0], 0);
        EXPECT_FLOAT_EQ(c[1], 1);
        EXPECT_FLOAT_EQ(c[3], 1);
    }
}

TEST_F(BoxStyle, PushASubBoxColourAndPop)
{
    setboxtextcolor(0.2f, 0.3f, 0.4f, 1);
    pushtextcolor();
    boxstyle.text[0] = 0.9f;  // a sub-box changes the current colour
    // This changes green in the default colour too, so the pop has to bring back both colours: 0.8
    // returns to 0.3 in each.
    setboxtextcolor(-1, 0.8f, -1, -1);
    poptextcolor();
    EXPECT_FLOAT_EQ(boxstyle.text[0], 0.2f);
    EXPECT_FLOAT_EQ(boxstyle.text[1], 0.3f);
    EXPECT_FLOAT_EQ(boxstyle.textdefault[1], 0.3f);
}

TEST_F(BoxStyle, NamesAreCutAndSlicesAreInFiveHundredTwelfths)
{
    const std::string longname(3000, 'x');
    setborderdefault(longname.c_str());
    EXPECT_EQ(std::strlen(boxstyle.framedefault), 2499u);
    // Slices are given in pixels of a 512 wide picture; 497 is 512 - 15, the same margin from the
    // far edge.
    setborderslice(15, 15, 497, 497);
    EXPECT_FLOAT_EQ(boxstyle.slice[0], 15 / 512.0f);
    EXPECT_FLOAT_EQ(boxstyle.slice[2], 497 / 512.0f);
    settitletexture("plate.tga", 9);
    EXPECT_STREQ(boxstyle.title, "plate.tga");
    EXPECT_EQ(boxstyle.plateoffset, 9);
    EXPECT_STREQ(boxstyle.sub[10], "guiborder3.tga");
    clearsubborders();
    for (int s : {1, 2, 3, 5, 9, 10}) EXPECT_STREQ(boxstyle.sub[s], "") << s;
    EXPECT_STREQ(boxstyle.bardark, "guibardark.tga");
}

TEST_F(BoxStyle, ANewBoxPutsTheTitleColourBack)
{
    settitlecolor(1, 1, 1, -1);
    boxstyle.title4[0] = 0.5f;
    clearbox();
    // The title colour returns to what settitlecolor last set. Its alpha was passed as -1 and so
    // kept the default 0.8.
    EXPECT_FLOAT_EQ(boxstyle.title4[0], 1);
    EXPECT_FLOAT_EQ(boxstyle.title4[3], 0.8f);
}

}  // namespace
