// Level counters in the squares' cloud words and the scratch map field.
#include <gtest/gtest.h>

#include "battle/orders/sqlevels.h"
#include "runtime/heap.h"
#include "runtime/rng.h"
#include "tests/battle/bffix.h"

using namespace bffix;

namespace {

// The scratch map field is one shared object that newmapfield replaces, so TearDown frees it and
// no test inherits the field of another.
class SqLevels : public ::testing::Test {
protected:
    void SetUp() override { field(10, 10); }
    void TearDown() override { freemapfield(); }
};

TEST_F(SqLevels, CountersStayWithinTheirThreeBits)
{
    // Each value is the lowest bit of a three-bit group, so kind 64 uses bits 6 to 8 and level 3
    // of it is stored as 192.
    const int32_t kinds[] = {1, 8, 64, 512, 4096, 0x8000, 0x200000, 0x1000000};
    for (int32_t b : kinds) {
        SCOPED_TRACE(b);
        battlefield.cloud[2][3] = 0;
        // Goes past 7 on purpose: for kind 1, an eighth step without the stop would carry into 8,
        // the first level of the next kind.
        for (int i = 1; i <= 9; i++) {
            sqflaginc(2, 3, b);
            EXPECT_EQ(sqflaglevel(2, 3, b), i < 7 ? i : 7);
        }
        EXPECT_EQ(battlefield.cloud[2][3], b * 7) << "no other kind is touched";
        // Going below 0 would borrow from the higher groups, so the counter has to stay at 0.
        for (int i = 6; i >= -2; i--) {
            sqflagdec(2, 3, b);
            EXPECT_EQ(sqflaglevel(2, 3, b), i > 0 ? i : 0);
        }
        EXPECT_EQ(battlefield.cloud[2][3], 0);
    }
}

TEST_F(SqLevels, LevelFourLoweredIsThree)
{
    // Level 4 is the single bit 256. Lowering it must clear that bit and set both lower ones, 64
    // and 128, leaving kind 1 alone.
    battlefield.cloud[1][1] = 64 * 4 | 1;
    sqflagdec(1, 1, 64);
    EXPECT_EQ(battlefield.cloud[1][1], 64 | 128 | 1);
    EXPECT_EQ(sqflaglevel(1, 1, 64), 3);
    EXPECT_EQ(sqflaglevel(1, 1, 1), 1);
}

TEST_F(SqLevels, OffTheFieldNothingHappens)
{
    sqflaginc(10, 0, 1);
    sqflaginc(-1, 0, 1);
    EXPECT_EQ(sqflaglevel(10, 0, 1), 0);
    // Reads the array itself, because sqflaglevel answers 0 off the field and would hide a stray
    // write.
    EXPECT_EQ(battlefield.cloud[10][0], 0);
}

TEST_F(SqLevels, MapFieldEdgesReadZeroAndIgnoreWrites)
{
    newmapfield(4, 3);
    // (3, 2) is the last square of a 4 by 3 field, and 5 | 8 gives 13.
    setmapfield(3, 2, 5);
    ormapfield(3, 2, 8);
    setmapfield(4, 0, 9);
    setmapfield(-1, 0, 9);
    EXPECT_EQ(getmapfield(3, 2), 13);
    EXPECT_EQ(getmapfield(4, 0), 0);
    EXPECT_EQ(getmapfield(0, 3), 0);
    // Blocks still held. Replacing a field keeps the number equal, and a field of no width frees
    // the old one and holds none.
    const int blocks = heapallocs() - heapfrees();
    newmapfield(2, 2);
    EXPECT_EQ(getmapfield(1, 1), 0) << "a new field starts empty";
    EXPECT_EQ(heapallocs() - heapfrees(), blocks) << "the old field is freed";
    newmapfield(0, 5);
    EXPECT_EQ(mapfieldwidth(), 0);
    EXPECT_EQ(heapallocs() - heapfrees(), blocks - 1);
}

TEST_F(SqLevels, BlobGrowsToItsSize)
{
    newmapfield(20, 20);
    setgamernd(11);
    mapfieldblob(10, 10, 25, 4);
    int n = 0;
    for (int x = 0; x < 20; x++)
        for (int y = 0; y < 20; y++) n += (getmapfield(x, y) & 4) ? 1 : 0;
    EXPECT_EQ(n, 25);
    EXPECT_EQ(getmapfield(10, 10) & 4, 4);
}

// Twelve squares are asked of a field of nine, so the growth has to end once all are marked.
TEST_F(SqLevels, BlobLargerThanTheFieldGivesUp)
{
    newmapfield(3, 3);
    setgamernd(5);
    mapfieldblob(1, 1, 12, 1);
    for (int x = 0; x < 3; x++)
        for (int y = 0; y < 3; y++) EXPECT_EQ(getmapfield(x, y), 1);
}

// The planted marks depend only on the seed.
uint32_t plantedhash(int seed)
{
    // The new field clears earlier marks. The hash depends on order, so it changes with where the
    // marks lie and not just with how many there are.
    newmapfield(60, 40);
    setgamernd(seed);
    plantmapfield(2, 6, 200, 1);
    plantmapfield(8, 4, 400, 0);
    uint32_t h = 2166136261u;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 60; x++) h = (h ^ static_cast<uint32_t>(getmapfield(x, y))) * 16777619u;
    return h;
}

TEST_F(SqLevels, PlantingRepeatsForASeed)
{
    uint32_t a = plantedhash(77);
    EXPECT_EQ(plantedhash(77), a);
    EXPECT_NE(plantedhash(78), a);
    // Reads the field left by the last plantedhash call, the one for seed 78.
    int marked = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 60; x++) marked += getmapfield(x, y) != 0;
    EXPECT_GT(marked, 0);
}

}  // namespace
