// A nation taken as a whole: the abilities of its units, its monthly
// income, research spent, dominion total and forts held.
#pragma once

#include <cstdint>

// OR of the flag words of the nation's living units on the map.
uint64_t getkinben(int nation);
// Living units on the map whose flags hold every bit of mask.
int kinflagcount(int nation, uint64_t mask);
// Total monthly income; *provinces and *units (either may be null) get the
// province and unit parts.
int getkinc(int nation, int *provinces, int *units);
int getkinc0(int nation);
// Research points spent on schools 0..6.
int grs(int nation);
// Research points for level 9 in all seven schools.
int fullresearch();
int domsum(int nation);
int fortheldcount(int nation);
