/*
 * Keeps commanders and squads within the part of the field they may stand on by clamping their
 * stored coordinates in place; a larger squad gets a smaller range.
 */
#include "orders/batpos.h"

#include <algorithm>

#include "runtime/arith.h"
#include "runtime/exit.h"
#include "world/armies/squad.h"
#include "world/units/unit.h"

namespace {

constexpr int reach = 12;
constexpr int SKIRMISH = 3;

int8_t held(int v, int lo, int hi)
{
    return static_cast<int8_t>(std::clamp(v, lo, hi));
}

}  // namespace

int squadhalfwidth(int size)
{
    // 20 units give isqrt(4) = 2, and the cap of 4 is reached at 80.
    return std::clamp(isqrt(std::max(0, size) / 5), 1, 4);
}

void enfpos(int cnr, int slot)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || slot < -1 || slot >= COMSQUADS, "enfpos");
    comrec &c = com[cnr];
    if (slot < 0) {
        c.comx = held(c.comx, -reach, reach);
        c.comy = held(c.comy, -reach, reach);
        return;
    }
    const int key = c.squad[slot];
    const int half = squadhalfwidth(key >= 0 ? squadsize(key) : 0);
    if (key >= 0 && squadundisciplined(key)) c.squadflag[slot] = SKIRMISH;
    // Half width 1 allows -12..12 and half width 4 allows -9..9; an empty slot counts as size 0.
    c.squady[slot] = held(c.squady[slot], half - 13, 13 - half);
    c.squadx[slot] = held(c.squadx[slot], half - 13, 13 - half);
}
