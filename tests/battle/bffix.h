// What the battle tests build on: a cleared field of a chosen size, a few
// creature types of known sizes, and units standing on squares.
#pragma once

#include <cstring>

#include "world/battle/battlefield.h"
#include "world/battle/sqflags.h"
#include "runtime/exit.h"
#include "scene3d/battlefx/movingspr.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace bffix {

// Creature types 1..6 of size 1..6; type 10 + n has formation-fighter
// value n at size 2.
constexpr int MONSIZE = 0;
constexpr int MONFF = 10;
constexpr int BFLAND = 5;

inline void sizemon(int mnr, int size, int ff = 0)
{
    clearmon(mnr);
    setmonname(mnr, "Fixture creature");
    monstats s;
    s.size = size;
    setmonstats(mnr, s);
    if (ff != 0) setmonattr(mnr, ukey::formationfighter, ff);
}

inline void maketypes()
{
    for (int s = 1; s <= 6; s++) sizemon(MONSIZE + s, s);
    for (int f = -2; f <= 4; f++)
        if (f != 0) sizemon(MONFF + 4 + f, 2, f);
}

// The formation fighter type of value f (-2..4, not 0).
inline int fftype(int f) { return MONFF + 4 + f; }

// An empty battle of w x h squares in province lnr: every slot of every
// square free, the cell grid cleared to grid x grid.
inline void emptyfield(int lnr, int w, int h, int grid)
{
    batland = lnr;
    battlefield.width = static_cast<int16_t>(w);
    battlefield.height = static_cast<int16_t>(h);
    for (int x = 0; x < BFMAX; x++)
        for (int y = 0; y < BFMAX; y++)
            for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
    clearcellgrid(grid, grid);
}

// A wiped battle of w x h squares in province BFLAND, every slot empty.
inline void field(int w, int h)
{
    nocrashbox = 1;
    // Every row a fixture may use, not only those below the high marks: a
    // row never cleared since the program started is all zeros, where a
    // cleared one holds its -1 marks, and a battle's checksum sees it.
    for (int i = 0; i < 2000; i++) clearunit(i);
    highestunit = -1;
    for (int i = 0; i < 200; i++) clearcom(i);
    highestcom = -1;
    clearbattleglobals();
    // No roster of an earlier battle's units is kept for this one: a battle
    // takes its own at its first tick.
    rosterstop();
    // No missile of an earlier battle still flies: a battle's start clears
    // them, and their table enters the battle's checksum.
    clearms();
    emptyfield(BFLAND, w, h, 300);
    maketypes();
}

// A living unit of the type, owned by nation, in the battle's province.
inline int mkunit(int unr, int mnr, int nation)
{
    clearunit(unr);
    unitrec &u = unit[unr];
    u.mnr = static_cast<int16_t>(mnr);
    u.hp = 10;
    u.lnr = BFLAND;
    u.owner = static_cast<int16_t>(nation);
    u.squad = -1;
    u.master = -1;
    u.cnr = -1;
    u.batx = u.baty = -1;
    for (int32_t &m : u.mount) m = -1;
    if (unr > highestunit) highestunit = unr;
    return unr;
}

// Writes the unit straight into the square's next slot. A square whose ten
// slots are taken refuses it, as deployment does: the unit stays off the
// field.
inline void put(int unr, int x, int y)
{
    int i = 0;
    while (i < BFSQUNITS && battlefield.unit[x][y][i] >= 0) i++;
    if (i == BFSQUNITS) return;
    battlefield.unit[x][y][i] = unr;
    unit[unr].batx = x;
    unit[unr].baty = y;
}

}  // namespace bffix
