// The list of squares in use that the battle tick walks: squares are kept
// while a living unit stands there, and come back when one steps in.
#include <gtest/gtest.h>

#include <vector>

#include "world/battle/battlefield.h"
#include "battle/setup/deploy.h"
#include "tests/battle/bffix.h"

using namespace bffix;

namespace {

std::vector<int> listedcols(int y)
{
    int k = 0;
    const uint8_t *cols = fieldsquares(y, &k);
    return std::vector<int>(cols, cols + k);
}

class FieldSquares : public ::testing::Test {
protected:
    void SetUp() override { field(20, 10); }
};

TEST_F(FieldSquares, OnlySquaresWithALivingUnitStayListed)
{
    // An object planted from a type without hit points, a living soldier,
    // both together, a freed place before a soldier, a freed place only.
    const int object = mkunit(1, MONSIZE + 1, OBJECTNATION);
    unit[object].hp = 0;
    put(object, 2, 3);
    put(mkunit(2, MONSIZE + 2, 7), 4, 3);
    const int object2 = mkunit(3, MONSIZE + 1, OBJECTNATION);
    unit[object2].hp = 0;
    put(object2, 6, 3);
    put(mkunit(4, MONSIZE + 2, 8), 6, 3);
    battlefield.unit[8][3][0] = -2;
    put(mkunit(5, MONSIZE + 2, 8), 8, 3);
    battlefield.unit[10][3][0] = -2;
    battlefield.unit[10][3][1] = -1;

    rebuildfieldsquares();
    EXPECT_EQ(listedcols(3), (std::vector<int>{2, 4, 6, 8, 10}));
    dropemptysquares();
    EXPECT_EQ(listedcols(3), (std::vector<int>{4, 6, 8}));
    EXPECT_TRUE(listedcols(2).empty());

    // A soldier stepping in beside the lifeless object lists its square
    // again, in column order.
    const int s = mkunit(6, MONSIZE + 1, 7);
    ASSERT_EQ(deploy(s, 2, 3, 0), 1);
    EXPECT_EQ(listedcols(3), (std::vector<int>{2, 4, 6, 8}));
    dropemptysquares();
    EXPECT_EQ(listedcols(3), (std::vector<int>{2, 4, 6, 8}));
}

}  // namespace
