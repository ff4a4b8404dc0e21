// Integer and table arithmetic for the rules: results that must come out the
// same on every machine use these instead of the floating-point library.
#pragma once

#include <array>
#include <cstdint>

namespace arithdetail {

constexpr std::array<int16_t, 2500> buildsqrttab()
{
    std::array<int16_t, 2500> t{};
    int k = 1;
    for (int j = 1; j < 2500; j++) {
        while (k * k <= j)
            k++;
        t[j] = (int16_t)(k - 1);
    }
    return t;
}

}  // namespace arithdetail

// Integer square roots of 0..2499: battlefield distances and small sums of
// squares answer with one read. Built by the compiler, so it is right even
// before mathinit has run.
inline constexpr std::array<int16_t, 2500> sqrttab = arithdetail::buildsqrttab();

// Arctangent of i * 0.1 for i = 0..199, filled by mathinit.
extern float atantab[200];

int iabs(int a);               // the most negative value comes back unchanged
int imin(int a, int b);        // b when equal
int imax(int a, int b);        // b when equal
int imax3(int a, int b, int c);
int iclamp(int a, int low, int high);
int irem(int a, int b);        // sign of a; 0 for b == 0 or b == -1
float fmaxf2(float x, float y);
float fabsf1(float x);

// Smallest k with 2^k >= n: 0 for n <= 1, 32 above 2^30.
int ceillog2(int n);
// Integer square root, exact below 39999 * 39999; 40000 from there on.
int isqrt(int n);
// Arctangent from the table, interpolated in steps of 0.1 and flat beyond
// 19.9 (it never reaches pi/2).
float tabatan(float x);
// Angle of the direction from point 1 to point 2.
float tabatan2(float x1, float y1, float x2, float y2);

// Start-up: checks that the C library reads 64-bit numbers, sets the origin
// of the millisecond clock and fills the arctangent table.
void mathinit();
