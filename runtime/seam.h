// The one door through which the program takes anything that differs from
// run to run: the calendar clock used to seed the game generator, the seed of
// the cosmetic generator, and the cosmetic generator itself. A test (or a
// repeat run of the host) fixes the door, and from then on two runs over the
// same files draw exactly the same numbers and write the same bytes.
#pragma once

#include <cstdint>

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
