// A count of changes per square of the field: whatever puts a unit on a
// square or takes one off it bumps that square's count, beside the field's
// own counts (fieldchanged). A whole field cleared, laid out or listed
// anew moves fieldallgen only. The counts never go back, from battle to
// battle: an answer read off a square holds while its count stays.
#pragma once

#include <cstdint>

#include "world/battle/battlefield.h"

struct fieldsqrec {
    uint32_t gen;  // the square's count
    // A reader's answer about the square kept right beside its count, so
    // that one read brings both: the melee look keeps there what the
    // square's units say, with the count and the epoch it was taken at.
    uint32_t lookgen;
    uint32_t lookepoch;
    int32_t lookowner;
};
extern fieldsqrec fieldsq[BFMAX][BFMAX];

inline void squarechanged(int x, int y)
{
    if (x >= 0 && y >= 0 && x < BFMAX && y < BFMAX) fieldsq[x][y].gen++;
}
