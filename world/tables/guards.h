// Guard words: five 32-bit words that sit right after large world tables
// (units, commanders, provinces, province geography, nations). Start-up sets
// each to GUARDVALUE and nothing ever writes them again, so a changed word
// tells the host's consistency check that a write ran past a table's end.
#pragma once

#include <cstdint>

constexpr int32_t GUARDVALUE = 12345;
constexpr int NGUARDS = 5;

extern int32_t guardword1;
extern int32_t guardword2;
extern int32_t guardword3;
extern int32_t guardword4;
extern int32_t guardword5;

// Guard word n, 1..5; another number stops the program ("guardword: bad n").
int32_t &guardword(int n);
// Every guard word to GUARDVALUE; the program's general initialisation.
void setguardwords();
