/*
 * Changes the live battlefield directly, through the height field, the terrain grid, the square
 * flags and the unit table. Two kinds of coordinates are in use: heights and tiles go by world
 * cell, flags and objects by battlefield square, and cursorsquare turns a ground point into a
 * square. The calls that take a square answer 0 and change nothing when it is off the field.
 */
#include "battle/view/editfield.h"

#include <cmath>

#include "battle/setup/deploy.h"
#include "battle/view/batterrain.h"
#include "runtime/log.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/groundcolor.h"
#include "scene3d/terrain/terrgrid.h"
#include "units/create.h"
#include "units/remove.h"
#include "world/battle/battlefield.h"
#include "world/battle/sqflags.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/unit.h"

editchoicerec editchoice = {-1, -1};

void choosetile(int tile)
{
    editchoice.tile = tile;
    // Clearing with -1 leaves the other choice alone, so both may be -1 but these two calls never
    // leave both set.
    if (tile >= 0) editchoice.mon = -1;
}

void choosemon(int mnr)
{
    editchoice.mon = mnr;
    if (mnr >= 0) editchoice.tile = -1;
}

float editraise(float wx, float wz, float step)
{
    const int cx = static_cast<int>(wx + 0.5f), cy = static_cast<int>(wz + 0.5f);
    const float h = getheightint(cx, cy) + step;
    setheight(cx, cy, h);
    dirtychunks(cx, cy);
    // Read back rather than returning h, so the caller sees what the height field now holds.
    return getheightint(cx, cy);
}

int edittoggle(int x, int y, int bits)
{
    if (!onfield(x, y)) return 0;
    togglesqflags(x, y, bits);
    return 1;
}

int editrole(int x, int y, int role)
{
    if (!onfield(x, y) || role < 0 || role > 15) return 0;
    // The old role must be masked out first: or-ing role 5 onto role 2 would give 7.
    setsqflags(x, y, (getsqflags(x, y) & ~SQF_ROLE) | (role << SQF_ROLESHIFT));
    return 1;
}

int editclearsquare(int x, int y)
{
    if (!onfield(x, y)) return 0;
    setsqflags(x, y, 0);
    // -1 ends the square's list, while other invalid entries are passed over. One call kills at
    // most one object.
    for (int i = 0; i < BFSQUNITS; i++) {
        const int u = battlefield.unit[x][y][i];
        if (u == -1) break;
        if (u < 0 || u >= MAXUNITS) continue;
        if (unit[u].owner == OBJECTNATION && unit[u].hp > 0) {
            killunit(u);
            break;
        }
    }
    return 1;
}

int editplaceobject(int mnr, int x, int y)
{
    // The type is checked before the log line below reads its name from the table.
    if (mnr < 1 || mnr >= monstercap || !onfield(x, y)) return 0;
    dbg("Putting %.35s at %d,%d\n", monster[mnr].name, x, y);
    const int u = newunitd(mnr, OBJECTNATION, batland);
    if (u < 0) return 0;
    const int r = deploy(u, x, y, 0);
    if (r != 1) {
        dbg("deploy failed %d\n", r);
        // An object that found no room would stand nowhere: it goes again.
        killunit(u);
        return 0;
    }
    // Spreads the square's objects anew, those already standing there included, so it has to
    // follow the deploy.
    randterrlocsquare(x, y);
    return 1;
}

void editlaytile(int wx, int wy, int tile)
{
    if (tile < 0) return;
    setterraintile(wx, wy, tile);
    // Without a battle province (batland below 0) there is no land entry to read, so the mask is
    // 0.
    const uint64_t mask = batland >= 0 ? landmap[batland].terrain : 0;
    colorizerect(wx - 1, wy - 1, 3, 3, battlefield.snow > 0 ? 1 : 0, mask);
    dirtychunks(wx, wy);
    // The objects drawn on the cell come from its tile: their lists go.
    flushtreelists();
}

void killallunits()
{
    // Owner does not matter here: terrain objects go along with the armies.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0) killunit(u);
}

int cursorsquare(float wx, float wz, int *x, int *y)
{
    *x = *y = -1;
    if (wx < 0 || wz < 0 || bforiginx == -1) return 0;
    // Squares are centred on whole offsets: with the origin at 100, 107.6 gives square 8, and 99.6
    // still gives square 0.
    const int bx = static_cast<int>(std::lround(wx - bforiginx)), by = static_cast<int>(std::lround(wz - bforiginy));
    if (!onfield(bx, by)) return 0;
    *x = bx;
    *y = by;
    return 1;
}
