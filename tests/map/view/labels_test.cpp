// Floating labels on the map: adding, drifting, fading and the table's ends.
#include <gtest/gtest.h>

#include <cstring>

#include "viewfx.h"

namespace {

// Labels are added to a fixed table, moved and faded by tickmaplabels(), and checked directly in
// maplabels. An entry with an empty text is free, and highest is the last one in use, -1 when
// there is none. The base fixture empties the table before each test, so the first label gets
// index 0.
class Labels : public viewfx::viewworld {};

TEST_F(Labels, FadesOutAndItsEntryIsReused)
{
    // Life 1 fading by 0.5 leaves 0.5 after one tick and nothing after two, while y drifts from 20
    // by 4 to 24.
    ASSERT_EQ(AddMapText(0, 10, 20, 8, 4, 1, 1, 1, 1, 0.5f, "first"), 0);
    ASSERT_EQ(AddMapText(0, 10, 20, 8, 0, 1, 1, 1, 10, 0, "stays"), 1);
    tickmaplabels(1);
    EXPECT_FLOAT_EQ(maplabels.l[0].life, 0.5f);
    EXPECT_FLOAT_EQ(maplabels.l[0].y, 24);
    tickmaplabels(1);
    EXPECT_EQ(maplabels.l[0].text[0], 0);
    EXPECT_EQ(maplabels.highest, 1);
    EXPECT_EQ(AddMapText(0, 1, 1, 8, 0, 1, 1, 1, 1, 1, "next"), 0);
    // The last ones gone, the table shrinks.
    tickmaplabels(2);
    EXPECT_EQ(maplabels.highest, 1);
    // Entry 0 is already free, so once this one fades highest must drop past both, from 1 to -1.
    maplabels.l[1].fade = 100;
    tickmaplabels(1);
    EXPECT_EQ(maplabels.highest, -1);
}

TEST_F(Labels, RefusedWhereNothingCanShow)
{
    viewfx::makeplane(1, 50, 50, 0, 1, 3, [](int, int) { return 1; });
    viewfx::marker(2, 30, 40);
    EXPECT_EQ(AddMapText(-1, 0, 0, 8, 0, 1, 1, 1, 1, 1, "x"), -1);
    EXPECT_EQ(AddProvMapText(0, 8, 0, 1, 1, 1, 1, 1, "x"), -1);
    EXPECT_EQ(AddProvMapText(1990, 8, 0, 1, 1, 1, 1, 1, "x"), -1);
    EXPECT_EQ(AddProvMapText(5, 8, 0, 1, 1, 1, 1, 1, "x"), -1);  // on no plane
    EXPECT_EQ(maplabels.highest, -1);
    ASSERT_EQ(AddProvMapText(2, 8, 0, 1, 1, 1, 1, 1, "x"), 0);
    EXPECT_EQ(maplabels.l[0].plane, 1);
    EXPECT_FLOAT_EQ(maplabels.l[0].x, 30);
    EXPECT_FLOAT_EQ(maplabels.l[0].y, 40);
}

TEST_F(Labels, FifteenCharactersKept)
{
    ASSERT_EQ(AddMapText(0, 0, 0, 8, 0, 1, 1, 1, 1, 1, "abcdefghijklmnopqrst"), 0);
    EXPECT_STREQ(maplabels.l[0].text, "abcdefghijklmno");
}

TEST_F(Labels, TheThousandAndFirstIsRefused)
{
    for (int i = 0; i < MAXLABELS; i++) ASSERT_EQ(AddMapText(0, 0, 0, 8, 0, 1, 1, 1, 1, 1, "n"), i);
    EXPECT_EQ(AddMapText(0, 0, 0, 8, 0, 1, 1, 1, 1, 1, "n"), -1);
    // A free entry inside the table is taken again.
    maplabels.l[500].text[0] = 0;
    EXPECT_EQ(AddMapText(0, 0, 0, 8, 0, 1, 1, 1, 1, 1, "n"), 500);
}

}  // namespace
