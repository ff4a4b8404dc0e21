// Labelled unit pictures. A monster type's `spr` of 1000 or more reads
// label * 1000 + offset: the offset-th sprite of a named block of the unit
// sprite file, so the data tables need not know where each block lies.
#pragma once

#include <array>

inline constexpr int maxsprlabels = 150;
inline constexpr int maxsprnbr = 0x5fff;   // the sprite number space
inline constexpr int unitsprfile = 33;     // the unit sprite file of the sprite store

struct sprlabelstate {
    std::array<int, maxsprlabels> first{};  // first sprite of each label, 0 past the last
    int done = 0;  // table built and monster table converted: never again
};
extern sprlabelstate sprlabels;

// Turns every labelled `spr` of the monster table, up to its end row, into a
// plain sprite number with the label table as it stands. A label above 149
// or a result past the sprite number space stops the program.
void convertmonsprs();

// The plain sprite number of a `spr` value: below 1000 unchanged, else the
// label's first sprite plus the offset. A label above 149 or a result past
// the sprite number space stops the program.
int monsprnbr(int value);
