// The one door through which the program takes anything that differs from
// run to run: the calendar clock used to seed the game generator, the seed of
// the cosmetic generator, and the cosmetic generator itself. A test (or a
// repeat run of the host) fixes the door, and from then on two runs over the
// same files draw exactly the same numbers and write the same bytes.
#pragma once

#include <cstdint>
#include <cstdlib>

// Highest value seamrand answers: 31-bit draws on every platform.
inline constexpr int SEAMRAND_MAX = 0x7fffffff;

// Calendar time in seconds, low 32 bits (0xffffffff when the clock fails);
// the fixed seed while the door is fixed.
uint32_t seamclock();
// A fresh seed for the cosmetic generator: /dev/urandom, else the clock's
// seconds and milliseconds; the fixed seed while the door is fixed.
uint32_t seamentropy();
// The cosmetic generator: 0..SEAMRAND_MAX.
int seamrand();
void seamsrand(uint32_t seed);

// The step of the fixed door's generator.
inline uint32_t seamstep(uint32_t x)
{
    return (x * 1103515245u + 12345u) & 0x7fffffffu;
}

// A run of cosmetic draws taken together, for loops that draw millions of
// numbers: the run holds a copy of the generator and hands it on once, at
// seamrunend. Its numbers are those of as many seamrand calls in a row.
// While the door is fixed another thread may draw in between; seamrunend
// then answers 0, the run's numbers are void and the caller draws them again
// from a fresh seamrunbegin, so a run must change nothing the numbers decide
// before seamrunend answers 1. With the door open each number is the C
// library's, as seamrand's, and seamrunend answers 1.
struct seamrun {
    uint32_t from, x;
    int fixed;
};
seamrun seamrunbegin();
int seamrunend(const seamrun &r);
inline int seamrunnext(seamrun &r)
{
    if (!r.fixed) return rand() & SEAMRAND_MAX;
    r.x = seamstep(r.x);
    return static_cast<int>(r.x);
}
// Two numbers of the run, the first into *a; the second is stepped from the
// run's state directly, so the two steps do not wait on each other.
inline void seamrunpair(seamrun &r, int *a, int *b)
{
    if (!r.fixed) {
        *a = rand() & SEAMRAND_MAX;
        *b = rand() & SEAMRAND_MAX;
        return;
    }
    constexpr uint32_t mul = 1103515245u, add = 12345u;
    const uint32_t x = r.x;
    *a = static_cast<int>(seamstep(x));
    r.x = (x * (mul * mul) + (mul * add + add)) & 0x7fffffffu;
    *b = static_cast<int>(r.x);
}

// k steps of the fixed door's generator at once: x -> (mul * x + add),
// kept to 31 bits. seamjumpafter gives the jump of k steps, seamjumpthen the
// jump of a followed by b.
struct seamjump {
    uint32_t mul, add;
};
seamjump seamjumpafter(long long k);
inline seamjump seamjumpthen(const seamjump &a, const seamjump &b)
{
    return {b.mul * a.mul, b.mul * a.add + b.add};
}
// Passes over k numbers of the run, as k seamrunnext calls would; j is the
// jump of k steps (seamjumpafter(k)), used while the door is fixed.
inline void seamrunskip(seamrun &r, const seamjump &j, long long k)
{
    if (!r.fixed) {
        for (long long n = 0; n < k; n++) rand();
        return;
    }
    r.x = (j.mul * r.x + j.add) & 0x7fffffffu;
}

// Fix the door for repeatable runs: the clock and the entropy answer `seed`
// and the cosmetic generator restarts from `seed` with a private state that
// no library code calling rand() can disturb.
void seamfix(uint32_t seed);
void seamunfix();
int seamfixed();

// The test clock: while it runs, ticks answers a simulated millisecond count
// that only mysleep (and testclockadvance) moves forward, so loops that pace
// themselves by sleeping run whole frames in fixed simulated time, as fast as
// the machine allows.
void testclockstart(int now);
void testclockstop();
int testclockon();
int testclocknow();
void testclockadvance(int ms);

// Fixes the door from the environment, for whole-program runs that must
// repeat: VRN6_SEAM=<seed> fixes the clock, entropy and cosmetic generator;
// VRN6_TESTCLOCK=<start ms> starts the test clock. Called first at start.
void seamfromenv();

// A named point of a step that must survive being stopped there (between
// two renames of a turn's files, say). When VRN6_STOPAT names the point the
// process is killed on the spot, with no clean-up, as a power cut or a kill
// from outside would stop it; otherwise nothing happens.
void seamstop(const char *point);
