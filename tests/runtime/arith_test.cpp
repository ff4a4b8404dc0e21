/*
 * Pins the results of the integer helpers and of the table-based square root and arctangent,
 * including where they differ from the true mathematical value. mathinit runs once before the
 * suite's first test. Most checks ask for exact equality, floats included, so a change of table
 * size, rounding or cut-off shows up here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "runtime/arith.h"

namespace {

class Arith : public testing::Test {
protected:
    static void SetUpTestSuite() { mathinit(); }
};

}  // namespace

TEST_F(Arith, SquareRootBoundaries)
{
    // The rows sit on both sides of a step. From 39999 squared, 1599920001, the answer is a flat
    // 40000, so 39999 never comes out.
    struct row { int n; int want; };
    const row rows[] = {
        {-7, 0}, {INT_MIN, 0}, {0, 0}, {1, 1}, {3, 1}, {4, 2}, {2499, 49}, {2500, 50},
        {2600, 50}, {2601, 51}, {9999, 99}, {10000, 100}, {10200, 100}, {10201, 101},
        {22499, 149}, {22500, 150}, {1596002500, 39950}, {1599920000, 39998},
        {1599920001, 40000}, {INT_MAX, 40000},
    };
    for (const row &r : rows)
        EXPECT_EQ(isqrt(r.n), r.want) << r.n;
}

TEST_F(Arith, SquareRootIsExactBelowTheCap)
{
    for (int64_t k = 1; k < 39999; k += 7) {
        // The largest square stays under 1.6 billion, so the cast to int loses nothing. Testing sq
        // - 1 as well catches rounding up.
        const int sq = (int)(k * k);
        ASSERT_EQ(isqrt(sq), k);
        ASSERT_EQ(isqrt(sq - 1), k - 1);
    }
}

TEST_F(Arith, CeilLog2)
{
    // Zero and negative numbers give 0, and past 1 << 30 the answer goes from 30 straight to 32.
    struct row { int n; int want; };
    const row rows[] = {
        {INT_MIN, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {1024, 10},
        {1025, 11}, {1 << 30, 30}, {(1 << 30) + 1, 32}, {INT_MAX, 32},
    };
    for (const row &r : rows)
        EXPECT_EQ(ceillog2(r.n), r.want) << r.n;
}

TEST_F(Arith, ArctangentTable)
{
    EXPECT_EQ(atantab[0], 0.0f);
    // Entry 10 is the arctangent of 1, so entries lie 0.1 apart and the last, 199, stands for
    // 19.9.
    EXPECT_EQ(atantab[10], atanf(1.0f));
    EXPECT_NEAR(atantab[199], 1.5206f, 0.0001f);
    // Halfway between two entries the result is their average.
    EXPECT_FLOAT_EQ(tabatan(0.05f), (atantab[0] + atantab[1]) / 2);
    EXPECT_EQ(tabatan(-0.05f), -tabatan(0.05f));
    EXPECT_EQ(tabatan(1.0f), atantab[10]);
    EXPECT_EQ(tabatan(100.0f), atantab[199]);
    EXPECT_EQ(tabatan(-100.0f), -atantab[199]);
    EXPECT_EQ(tabatan(19.9f), atantab[199]);
    // Infinite and huge inputs must be cut off before becoming an index, as converting them to int
    // is undefined.
    EXPECT_EQ(tabatan(INFINITY), atantab[199]);
    EXPECT_EQ(tabatan(-1e30f), -atantab[199]);
    EXPECT_EQ(tabatan(NAN), 0.0f);
}

TEST_F(Arith, DirectionAngles)
{
    // Wanted values come from the same table entries or library calls, so exact comparison works.
    struct row { float x1, y1, x2, y2; float want; };
    const row rows[] = {
        {0, 0, 0, 5, atantab[199]},                       // straight up: the table's end
        {0, 0, 0, -5, atan2f(-5.0f, 0.0f)},               // down: the library's -pi/2
        {1, 1, 2, 2, atantab[10]},                        // 45 degrees
        {0, 0, -1, 1, (float)(3.141593 - (double)atantab[10])},
        {0, 0, -3, 0, atan2f(0.0f, -3.0f)},               // flat left: pi
        {0, 0, 2, -2, atan2f(-2.0f, 2.0f)},
        {5, 5, 5, 5, 0.0f},
    };
    for (const row &r : rows)
        EXPECT_EQ(tabatan2(r.x1, r.y1, r.x2, r.y2), r.want) << r.x1 << "," << r.y1 << " -> " << r.x2 << "," << r.y2;
    EXPECT_NEAR(tabatan2(0, 0, 0, -5), -1.5707963f, 1e-6f);
}

TEST_F(Arith, SmallIntegerHelpers)
{
    EXPECT_EQ(iabs(-5), 5);
    EXPECT_EQ(iabs(5), 5);
    // The positive counterpart of INT_MIN doesn't fit in an int, so it stays as it is.
    EXPECT_EQ(iabs(INT_MIN), INT_MIN);
    EXPECT_EQ(imin(3, -2), -2);
    EXPECT_EQ(imax(3, -2), 3);
    EXPECT_EQ(imax3(3, 3, 7), 7);
    EXPECT_EQ(imax3(9, 3, 7), 9);
    EXPECT_EQ(iclamp(5, 10, 20), 10);
    EXPECT_EQ(iclamp(25, 10, 20), 20);
    EXPECT_EQ(iclamp(15, 10, 20), 15);
    EXPECT_EQ(irem(-7, 3), -1);
    EXPECT_EQ(irem(7, -3), 1);
    // The plain % operator is undefined for a zero divisor and for INT_MIN by -1; both must give
    // 0.
    EXPECT_EQ(irem(7, 0), 0);
    EXPECT_EQ(irem(INT_MIN, -1), 0);
    EXPECT_EQ(fmaxf2(1.5f, -2.0f), 1.5f);
    EXPECT_EQ(fmaxf2(-2.0f, 1.5f), 1.5f);
    EXPECT_EQ(fabsf1(-2.5f), 2.5f);
    EXPECT_EQ(fabsf1(2.5f), 2.5f);
}

TEST_F(Arith, SquareRootTableBeforeStartUp)
{
    // Built by the compiler: never zeros, whatever the start-up order.
    static_assert(sqrttab[2499] == 49 && sqrttab[4] == 2 && sqrttab[0] == 0);
    EXPECT_EQ(isqrt(48), 6);
}
