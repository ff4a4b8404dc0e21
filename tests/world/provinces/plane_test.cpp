// Where a place lies: the Void, under the earth or under the open sky.
#include <gtest/gtest.h>

#include "world/provinces/plane.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/provinces/terrain.h"

namespace {

// Checks three yes/no questions about a place number: whether it is void, whether it lies under
// the earth and whether it lies on the surface. The fixture builds two planes, the second flagged
// as underground, and gives a few provinces telling terrain. One table then puts ordinary,
// negative and out-of-range numbers to the functions, and the surface answer must be the exact
// opposite of the underground one.
class PlaceKind : public testing::Test {
protected:
    void SetUp() override
    {
        clearworld(1);
        highestland = 40;
        highestplane = 1;
        plane[0].first = 1;
        plane[0].last = 20;
        plane[0].pflags = 0;
        plane[1].first = 21;
        plane[1].last = 30;
        plane[1].pflags = 0x100;  // underground
        landmap[3].terrain = tmask(tb_void);
        landmap[4].terrain = tmask(tb_cave);
        landmap[5].terrain = uint64_t{1} << 40;
        landmap[35].terrain = tmask(tb_void);  // on no plane
    }
};

TEST_F(PlaceKind, VoidUndergroundAndSurface)
{
    struct row {
        int place, isvoid, under;
    };
    // Place 35 has void terrain yet answers 0, because it lies past both planes. Place 22 is plain
    // land and is underground through its plane's flag alone.
    const row rows[] = {
        {1, 0, 0},   {3, 1, 0},   {4, 0, 1},   {5, 0, 1},  {22, 0, 1}, {35, 0, 0},
        {-11, 1, 1}, {-12, 0, 1}, {-14, 0, 1}, {-25, 0, 1}, {-15, 0, 0}, {-1, 0, 0},
        {0, 0, 0},   {MAXLAND, 0, 0},
    };
    for (const row &r : rows) {
        EXPECT_EQ(isvoid(r.place), r.isvoid) << r.place;
        EXPECT_EQ(isunderground(r.place), r.under) << r.place;
        EXPECT_EQ(issurface(r.place), 1 - r.under) << r.place;
    }
}

}  // namespace
