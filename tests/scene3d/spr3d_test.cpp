/*
 * Checks that the global sprite list refuses bad numbers and additions beyond MAX3DSPR, and that
 * hspr3d is the index of the last entry, -1 when empty.
 */
#include <gtest/gtest.h>

#include "scene3d/view/spr3d.h"

TEST(SpriteList, FullListAndNegativeNumbersAddNothing)
{
    clear3dsprites();
    EXPECT_EQ(add3dsprite(3, -1, 4, 0, 0, 0, 1, 1), -1);
    EXPECT_EQ(hspr3d, -1);
    for (int i = 0; i < MAX3DSPR; i++)
        ASSERT_EQ(add3dsprite(3, i % 100, 4, 0, 0, 0, 1, 1), i);
    EXPECT_EQ(add3dsprite(3, 5, 4, 0, 0, 0, 1, 1), -1);
    EXPECT_EQ(hspr3d, MAX3DSPR - 1);
    clear3dsprites();
    EXPECT_EQ(hspr3d, -1);
}

TEST(SpriteList, EachEntryKeepsTheColourOfItsAddition)
{
    clear3dsprites();
    set3dspritecolor(1, 0, 0, 1);
    add3dsprite(3, 1, 4, 1, 2, 3, 0.5f, 0.75f);
    // The current colour is copied into an entry when it is added, so this change leaves entry 0
    // red.
    set3dspritecolor(0, 0, 1, 0.5f);
    add3dsprite(33, 2, 102, 4, 5, 6, -1, 1);
    EXPECT_FLOAT_EQ(spr3dlist[0].r, 1);
    EXPECT_FLOAT_EQ(spr3dlist[0].b, 0);
    EXPECT_FLOAT_EQ(spr3dlist[1].b, 1);
    EXPECT_FLOAT_EQ(spr3dlist[1].a, 0.5f);
    EXPECT_EQ(spr3dlist[1].variant, 102);
    EXPECT_FLOAT_EQ(spr3dlist[0].height, 0.75f);
    set3dspritecolor(1, 1, 1, 1);
    clear3dsprites();
}
