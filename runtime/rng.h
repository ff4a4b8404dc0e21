// The game generator and the dice of the rules, and the two cosmetic helpers
// over the C library's generator.
//
// Every rule draws from the game generator only: its whole state is three
// integers, so the host, a battle and a replay on another machine can seed
// it, save it, restore it and repeat a sequence exactly. Sounds, particles,
// map pictures and file names draw from the cosmetic generator (rnd, frand)
// so they never move the game's sequence.
#pragma once

#include <array>
#include <cstdint>

namespace rngdetail {

// The table is the first 500 outputs of the classic additive feedback
// generator of degree 31 started from seed 1. It is built by the compiler, so
// the numbers are the same on every machine and never depend on the C library
// the program happens to be linked with.
constexpr std::array<uint32_t, 500> buildrandtab()
{
    std::array<uint32_t, 844> r{};
    r[0] = 1;
    for (int i = 1; i < 31; i++)
        r[i] = (uint32_t)((16807ull * r[i - 1]) % 2147483647ull);
    for (int i = 31; i < 34; i++)
        r[i] = r[i - 31];
    for (int i = 34; i < 844; i++)
        r[i] = r[i - 31] + r[i - 3];  // wraps modulo 2^32 on purpose
    std::array<uint32_t, 500> t{};
    for (int k = 0; k < 500; k++)
        t[k] = r[k + 344] >> 1;
    return t;
}

}  // namespace rngdetail

// The 500 numbers of the game generator; the game-file checksum reads them
// too, and start-up refuses to run when the first one is 0.
inline constexpr std::array<uint32_t, 500> randtab = rngdetail::buildrandtab();
static_assert(randtab[0] == 1804289383u && randtab[1] == 846930886u && randtab[2] == 1681692777u);

// The whole state of the game generator: table index 0..499, shift 0..29 that
// grows every 500 draws, and the exclusive-or seed that grows by 4129 every
// 15000 draws.
struct gamerndstate {
    int32_t i;
    int32_t s;
    uint32_t x;
    bool operator==(const gamerndstate &) const = default;
};
extern gamerndstate gamernd;

// 0..n-1; 0 without a draw when n <= 1.
int rndn(int n);
// What the next rndn(n) will answer, without drawing.
int rndnpeek(int n);
// Plain die 1..n (1 when n <= 1) and the sum of `count` of them.
int dn(int n);
int dnsum(int n, int count);
// Open-ended die: the highest face rolls again and each further roll adds its
// face minus one. 0 when n < 1, 1 when n == 1.
int drn(int n);
int drnsum(int n, int count);
// Hundreds of six-sided dice, tens of three-sided dice, plus the ones; 1
// for 0, 0 for a negative code.
int rolldicecode(int code);
// As drn, but the further rolls count half.
int drnhalf(int n);
int drnhalfsum(int n, int count);
// 0.0 .. 1.0 inclusive in steps of 0.00002.
float frnd();
// The state after k more draws from g, found without drawing them: loops
// that fill a grid with draws hand each band of rows its own starting
// state and give the same numbers as drawing them one after another.
gamerndstate gamerndafter(gamerndstate g, long long k);
// frnd and rndn drawn from (and advancing) a private state.
float frndfrom(gamerndstate &g);
int rndnfrom(gamerndstate &g, int n);

void setgamernd(int seed);
// Seeds from the calendar clock (through the seam, so tests can fix it).
void initgamernd();
// Up to four saved states; a fifth push and a pop of nothing are ignored.
void pushgamernd();
void popgamernd();

// Cosmetic generator (through the seam): 0..n-1, 0 when n <= 0.
int rnd(int n);
// Cosmetic fraction 0.0 .. 1.0.
float frand();
void initrnd();
void setrnd(uint32_t seed);
