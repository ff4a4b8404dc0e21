#include "runtime/arith.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "runtime/platform.h"
#include "runtime/exit.h"

float atantab[200];

int iabs(int a)
{
    // Through unsigned so the most negative value wraps to itself instead of
    // overflowing.
    return a >= 0 ? a : (int)(0u - (unsigned)a);
}

int imin(int a, int b)
{
    return a < b ? a : b;
}

int imax(int a, int b)
{
    return a > b ? a : b;
}

int imax3(int a, int b, int c)
{
    return imax(imax(a, b), c);
}

int iclamp(int a, int low, int high)
{
    if (a < low)
        return low;
    if (a > high)
        return high;
    return a;
}

// A remainder by 0 or of the most negative value by -1 would end the
// program on most machines; a rule fed such a divisor gets 0 instead.
int irem(int a, int b)
{
    if (b == 0 || b == -1)
        return 0;
    return a % b;
}

float fmaxf2(float x, float y)
{
    return x > y ? x : y;
}

float fabsf1(float x)
{
    return x >= 0 ? x : -x;
}

int ceillog2(int n)
{
    if (n <= 1)
        return 0;
    int k = 1;
    int p = 2;
    while (n > p) {
        if (p == (1 << 30))
            return 32;  // the next power does not fit in 32 signed bits
        k++;
        p <<= 1;
    }
    return k;
}

int isqrt(int n)
{
    if (n <= 0)
        return 0;
    if (n < 2500)
        return sqrttab[n];
    int64_t i = 50;
    if (n >= 100 * 100) {
        i = 100;
        for (int64_t p = 150; p < 40050 && p * p <= n; p += 50)
            i = p;
    }
    for (; i < 40000; i++)
        if (i * i > n)
            return (int)(i - 1);
    return 40000;
}

float tabatan(float x)
{
    float ax = x >= 0 ? x : -x;
    float sign = x >= 0 ? 1.0f : -1.0f;
    if (std::isnan(x))
        return 0.0f;
    // Tested on the float before truncating, so an enormous x never becomes
    // an out-of-range integer.
    if (ax * 10 >= 199)
        return sign * atantab[199];
    int a = (int)(ax * 10);
    float f = ax * 10 - (float)a;
    return sign * ((1 - f) * atantab[a] + f * atantab[a + 1]);
}

float tabatan2(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    if (dy > 0 && dx > 0)
        return tabatan(dy / dx);
    if (dy > 0 && dx == 0)
        return tabatan(1000);
    if (dy > 0 && dx < 0)
        return (float)(3.141593 - (double)tabatan(dy / -dx));
    return atan2f(dy, dx);
}

void mathinit()
{
    long long v = 0;
    if (sscanf("69864805717", "%lld", &v) != 1 || v != 69864805717LL)
        fatal("scanf 64 bit failed (%x %x)", (unsigned)((unsigned long long)v >> 32), (unsigned)v);
    settickorigin();
    for (int i = 0; i < 200; i++)
        atantab[i] = atanf((float)(i * 0.1));
}
