#include "runtime/rng.h"

#include "runtime/seam.h"

gamerndstate gamernd = {0, 0, 0};

namespace {

struct gamerndstack {
    gamerndstate saved[4];
    int32_t count;
};
gamerndstack rndstack;

// The value of the next draw from a given state. The left shift drops bits
// past bit 31, so this is not a true rotation of the 31-bit entry; replays
// depend on this exact expression.
inline uint32_t peekvalue(const gamerndstate &g)
{
    uint32_t t = randtab[g.i];
    return ((t << (30 - g.s)) | (t >> g.s)) ^ g.x;
}

inline void advance(gamerndstate &g)
{
    g.i++;
    if (g.i < 500)
        return;
    g.i = 0;
    g.s++;
    if (g.s < 30)
        return;
    g.s = 0;
    g.x += 4129;
}

inline uint32_t step()
{
    uint32_t v = peekvalue(gamernd);
    advance(gamernd);
    return v;
}

}  // namespace

int rndn(int n)
{
    if (n <= 1)
        return 0;
    return (int)(step() % (uint32_t)n);
}

int rndnpeek(int n)
{
    if (n <= 1)
        return 0;
    return (int)(peekvalue(gamernd) % (uint32_t)n);
}

int dn(int n)
{
    return rndn(n) + 1;
}

int dnsum(int n, int count)
{
    int sum = 0;
    for (int k = 0; k < count; k++)
        sum += rndn(n) + 1;
    return sum;
}

namespace {

// An open-ended die of n sides: a roll at its top rolls again, each reroll
// adding 0..n-1 (divided by `share` at the end) and rolling on at n-1.
int openroll(int n, int share)
{
    if (n < 1)
        return 0;
    if (n == 1)
        return 1;
    int r = rndn(n) + 1;
    if (r < n)
        return r;
    int extra = 0, d;
    do {
        d = rndn(n);
        extra += d;
    } while (d == n - 1);
    return n + extra / share;
}

}  // namespace

int drn(int n)
{
    return openroll(n, 1);
}

int drnsum(int n, int count)
{
    int sum = 0;
    for (int k = 0; k < count; k++)
        sum += drn(n);
    return sum;
}

int drnhalf(int n)
{
    return openroll(n, 2);
}

int drnhalfsum(int n, int count)
{
    int sum = 0;
    for (int k = 0; k < count; k++)
        sum += drnhalf(n);
    return sum;
}

float frnd()
{
    uint32_t v = step();
    return (float)((double)(v % 50001u) * 0.00002);
}

gamerndstate gamerndafter(gamerndstate g, long long k)
{
    if (k <= 0) return g;
    // 500 draws a shift, 30 shifts a step of the seed.
    const long long pos = g.i + 500LL * g.s + k;
    const long long rounds = pos / 15000, within = pos % 15000;
    g.x += static_cast<uint32_t>(4129ULL * static_cast<unsigned long long>(rounds));
    g.s = static_cast<int32_t>(within / 500);
    g.i = static_cast<int32_t>(within % 500);
    return g;
}

float frndfrom(gamerndstate &g)
{
    const uint32_t v = peekvalue(g);
    advance(g);
    return (float)((double)(v % 50001u) * 0.00002);
}

int rndnfrom(gamerndstate &g, int n)
{
    if (n <= 1)
        return 0;
    const uint32_t v = peekvalue(g);
    advance(g);
    return (int)(v % (uint32_t)n);
}

void setgamernd(int seed)
{
    gamernd.x = (uint32_t)seed;
    gamernd.i = seed & 511;
    if (gamernd.i >= 500)
        gamernd.i -= 500;
    gamernd.s = (seed >> 10) & 15;
}

void initgamernd()
{
    setgamernd((int)seamclock());
}

void pushgamernd()
{
    if (rndstack.count >= 4)
        return;
    rndstack.saved[rndstack.count++] = gamernd;
}

void popgamernd()
{
    if (rndstack.count <= 0)
        return;
    gamernd = rndstack.saved[--rndstack.count];
}

int rnd(int n)
{
    if (n <= 0)
        return 0;
    return seamrand() % n;
}

// Scaled by the generator's own maximum so the fraction stays within
// 0.0..1.0 whatever range the platform's generator has.
float frand()
{
    return (float)((double)seamrand() * (1.0 / SEAMRAND_MAX));
}

void initrnd()
{
    seamsrand(seamentropy());
}

void setrnd(uint32_t seed)
{
    seamsrand(seed);
}

int rolldicecode(int code)
{
    if (code == 0)
        return 1;
    if (code < 0)
        return 0;
    // The six-sided dice are rolled before the three-sided ones: in one
    // expression their order would be the compiler's choice.
    const int sixes = dnsum(6, code / 100);
    const int threes = dnsum(3, code / 10 % 10);
    return sixes + threes + code % 10;
}
