// The commander line the Nation and Magic Item overviews share, and the
// Nation Overview's commanders gathered by province.
#pragma once

#include <cstdint>
#include <string>

#include "world/provinces/land.h"
#include "world/units/unit.h"

// Where the line's second column goes.
enum class comcolumn {
    troops,    // "commanding %d units" at x 320
    province,  // the province's name as the nation knows it, at x 350
};

// A commander of the nation on one line: icon and name (100000 +
// commander), status icons, order text (200000 + commander) at x 180, the
// second column, worn items from x 460 (itembase + item), carried gems
// (400000 + commander) and the magic path levels from x 535.
void comline(int cnr, int nation, int itembase, comcolumn column);

// What a commander's line shows of the world: the order's text, the units
// led, the experience stars and the level in each path.
struct comfacts {
    std::string order;
    int led = 0, stars = 0;
    int levels[NPATHS] = {};
};
comfacts comfactsof(int cnr);
// The same line from the facts found before (a screen built again while
// the world stands still asks it nothing).
void comlinewith(int cnr, int nation, int itembase, comcolumn column, const comfacts &f);

// The nation's commanders standing in each province as the Nation Overview
// lists them under the province (alive, the nation's own, not led by
// another), in the order of the commander table: first[lnr] and then next[]
// until -1. Gathered in one walk of the table for the whole screen.
struct provincecoms {
    int32_t first[MAXLAND];
    int32_t next[MAXCOMS];
};
void gatherprovincecoms(int nation, provincecoms &out);
