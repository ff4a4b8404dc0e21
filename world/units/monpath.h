// The magic paths of monster types.
#pragma once

#include <cstdint>

constexpr int MONPATHROWS = 25000;

// Path codes of the list: 0..9 a fixed path, 51 a random elemental path,
// 52 a random sorcery path, 53 any path but Glamour and Holy, 128 and above
// a mask of allowed paths (bit 7 + p for path p) whose level is a chance.
constexpr int pathcode_mask = 128;

struct monpathrow {
    int16_t mnr;     // negative ends the list
    int32_t code;
    int16_t level;   // a chance in percent for a mask
};

// Rows sorted by monster type, rows of one type together.
extern monpathrow monpathlist[MONPATHROWS];

// Empties the list.
void resetmonpaths();
// Appends a row at the end of the list (fixtures and the data loader);
// 0 when the list is full.
int addmonpath(int mnr, int code, int level);

// Code 53: total of the plain paths but Holy (the random picks 50..52
// included) plus one level per 100 percent of mask chance. 55: the same
// with Holy. 57: total of the mask chances. Any other code: the level of
// the type's first row with exactly that code. 0 for a negative type.
int monpath(int mnr, int code);
// What monpath(mnr, code) answers for every type 0..count-1, from one walk
// of the list: for checks that ask about every type in turn.
void monpathlevels(int code, int *levels, int count);
// Forgets the type the last question was about; the data loader and mods
// call it whenever they change the list.
void resetmonpathcache();
